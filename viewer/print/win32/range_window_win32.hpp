#pragma once
// The range window "Druckauswahl ...": two fields for the first and last line, "Fertig"
// and "Abbrechen", run modally over its owner.
#include <windows.h>

#include <functional>

#include "viewer/print/print_range.hpp"

namespace karvelo::print {

class Win32RangeWindow final : public RangeWindow {
  public:
    Win32RangeWindow(HWND owner, HFONT font) : owner_(owner), font_(font) {}
    std::optional<TypedRange> run() override;

    // Control numbers, for tests that drive the window.
    enum : int { kIdFrom = 201, kIdTo, kIdDone, kIdCancel };
    // Called with the window once it is shown; tests type and press keys there.
    std::function<void(HWND)> onShown;

  private:
    HWND owner_;
    HFONT font_;
};

}  // namespace karvelo::print
