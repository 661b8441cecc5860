#pragma once
// The window "gehe zu ..." (Ctrl+G): one field for a running number or a date with a time,
// "OK" and "Abbrechen". It runs its own event loop over its owner, which is disabled
// meanwhile.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace karvelo {

class Win32GoToDialog {
  public:
    Win32GoToDialog(HWND owner, HFONT font) : owner_(owner), font_(font) {}
    // The typed text after "OK" or Return; nothing after "Abbrechen", Esc, Alt+F4 or the
    // window closed any other way.
    std::optional<std::string> run();

    enum : int { kIdText = 1101, kIdOk, kIdCancel };
    // For GUI tests: called once the window is shown.
    std::function<void(HWND)> onShown;

  private:
    HWND owner_;
    HFONT font_;
};

}  // namespace karvelo
