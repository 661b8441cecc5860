#pragma once
// The viewer's update on Win32: the network, the update windows, the progress window and the
// signature check, put together once the main window exists.
#include <windows.h>

#include <memory>

#include "viewer/app/win32/main_window_win32.hpp"
#include "viewer/update/update_context.hpp"

namespace karvelo {

class ViewerUpdateWin32 {
  public:
    // `startWindow` is the caption-only start-up window while it still exists; the status
    // window uses it then. Starts the network layer for the object's life and records in
    // the context's flags whether it started.
    ViewerUpdateWin32(UpdateContext context, const MainWindowFonts& fonts, HWND startWindow);
    ~ViewerUpdateWin32();
    ViewerUpdateWin32(const ViewerUpdateWin32&) = delete;
    ViewerUpdateWin32& operator=(const ViewerUpdateWin32&) = delete;

    // The main loop's update (from the menu, or the automatic query when it is due); true when
    // a setup was downloaded and the main loop ends.
    bool run(HWND mainWindow, bool automatic);

  private:
    struct Parts;
    UpdateContext context_;
    std::unique_ptr<Parts> parts_;
};

}  // namespace karvelo
