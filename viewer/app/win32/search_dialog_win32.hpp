#pragma once
// The search dialog "Suchtext eingeben ...": a window with its own event loop, owned by
// the main window, which stays usable meanwhile (its table selection feeds the take-over).
#include <windows.h>

#include <functional>

#include "viewer/app/search_dialog.hpp"

namespace karvelo {

class Win32SearchDialog final : public SearchDialog {
  public:
    Win32SearchDialog(HWND owner, AlarmTable& table, HFONT font)
        : owner_(owner), table_(table), font_(font) {}
    // Closing the dialog any other way than with its buttons (Esc, Alt+F4, WM_CLOSE, the
    // window destroyed, the program ending) counts as "Abbrechen".
    std::optional<SearchDialogResult> run(std::string_view preset) override;

    // For GUI tests: called once the dialog is shown, with its window.
    std::function<void(HWND dialog)> onShown;

    enum : int { kIdText = 1001, kIdIgnoreCase, kIdTakeOver, kIdDone, kIdCancel };

  private:
    HWND owner_;
    AlarmTable& table_;
    HFONT font_;
};

}  // namespace karvelo
