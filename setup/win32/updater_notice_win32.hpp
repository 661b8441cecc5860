#pragma once
// The notice the setup program shows for about five seconds when the viewer's updater
// started it, while that viewer ends.
#include <windows.h>

#include <functional>

#include "common/text_measurer.hpp"

namespace karvelo::setup {

struct UpdaterNoticeHooks {
    // Called once the notice is on screen, with its window (for tests).
    std::function<void(HWND)> shown;
};

// Shows the notice centred on the screen and on top of all windows, with its text laid out
// for `dpi`, until five seconds are counted or it is closed. False when the window could
// not be opened.
bool showUpdaterNotice(TextMeasuring& measuring, int dpi, const UpdaterNoticeHooks& hooks = {});

}  // namespace karvelo::setup
