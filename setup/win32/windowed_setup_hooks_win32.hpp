#pragma once
// The windowed run with hooks into each of its windows, for GUI tests and screenshots.
#include <windows.h>

#include <functional>

#include "setup/win32/windowed_setup_win32.hpp"

namespace karvelo::setup {

struct WindowedSetupHooks {
    bool playIntro = true;
    unsigned introFrameIntervalMs = 10;
    std::function<void(HWND)> introShown;
    std::function<void(HWND)> optionsShown;
    std::function<void(HWND)> licenceShown;
    std::function<void(HWND)> pathShown;
    // The progress window once it is open, and the final question beside it.
    std::function<void(HWND)> progressShown;
    std::function<void(HWND)> questionShown;
};

int runWindowedSetupWith(const SetupContext& ctx, PayloadSource& payloads, const WindowedRun& run,
                         const WindowedSetupHooks& hooks);

}  // namespace karvelo::setup
