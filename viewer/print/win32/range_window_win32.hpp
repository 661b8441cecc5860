#pragma once
// The range window "Druckauswahl ...": two fields for the first and last line, "Fertig"
// and "Abbrechen", run modally over its owner.
#include <windows.h>

#include <functional>
#include <utility>

#include "viewer/print/print_range.hpp"

namespace karvelo::print {

class Win32RangeWindow final : public RangeWindow {
  public:
    // F1 calls `help` (the program opens its help there); without one, F1 does nothing.
    Win32RangeWindow(HWND owner, HFONT font, std::function<void()> help = {})
        : owner_(owner), font_(font), help_(std::move(help)) {}
    std::optional<TypedRange> run() override;

    // Control numbers, for tests that drive the window.
    enum : int { kIdFrom = 201, kIdTo, kIdDone, kIdCancel };
    // Called with the window once it is shown; tests type and press keys there.
    std::function<void(HWND)> onShown;

  private:
    HWND owner_;
    HFONT font_;
    std::function<void()> help_;
};

}  // namespace karvelo::print
