#pragma once
// The page preview "Seitenansicht": the pages of the whole list as they will print, drawn
// at screen scale, with paging, "Drucken" and "Schließen"; run modally over its owner.
#include <windows.h>

#include <functional>

#include "common/clock.hpp"
#include "viewer/print/print_table.hpp"

namespace karvelo::print {

class Win32PreviewWindow {
  public:
    Win32PreviewWindow(HWND owner, HFONT font) : owner_(owner), font_(font) {}

    enum class Outcome { Closed, Print };
    // Shows the pages of every line of `table` until "Schließen" (Escape, Alt+F4, WM_CLOSE)
    // or "Drucken", which asks the caller to print the whole list.
    Outcome run(PrintTable& table, Clock& clock);

    // Control numbers, for tests that drive the window.
    enum : int { kIdBack = 301, kIdForward, kIdPage, kIdPrint, kIdClose };
    // Called with the window once it is shown; tests press buttons and keys there.
    std::function<void(HWND)> onShown;

  private:
    HWND owner_;
    HFONT font_;
};

}  // namespace karvelo::print
