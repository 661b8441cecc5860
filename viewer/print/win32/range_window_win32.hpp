#pragma once
// The range window "Druckauswahl ...": two fields for the first and last line, "Fertig"
// and "Abbrechen", run modally over its owner.
#include <windows.h>

#include <functional>

#include "viewer/about/help.hpp"
#include "viewer/print/print_range.hpp"

namespace karvelo::print {

class Win32RangeWindow final : public RangeWindow {
  public:
    // F1 opens `help` at its contents page; without one, F1 does nothing.
    Win32RangeWindow(HWND owner, HFONT font, HelpSystem* help = nullptr)
        : owner_(owner), font_(font), help_(help) {}
    std::optional<TypedRange> run() override;

    // Control numbers, for tests that drive the window.
    enum : int { kIdFrom = 201, kIdTo, kIdDone, kIdCancel };
    // Called with the window once it is shown; tests type and press keys there.
    std::function<void(HWND)> onShown;

  private:
    HWND owner_;
    HFONT font_;
    HelpSystem* help_;
};

}  // namespace karvelo::print
