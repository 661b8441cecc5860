#pragma once
// The intro before the setup dialog: an 800 x 600 window in which the three pictures and
// two red title bands move into place, each frame composed off screen and copied into the
// window in one step. Esc and closing the window end it at once.
#include <windows.h>

#include <functional>
#include <string_view>

#include "setup/intro.hpp"

namespace karvelo::setup {

enum class IntroEnd {
    NotPlayed,  // a picture file is missing or the window could not be made
    Completed,  // all frames were shown
    Cancelled,  // Esc, the close button, Alt+F4 or WM_CLOSE
};

struct IntroOptions {
    HWND owner = nullptr;
    unsigned firstFrameMs = intro::kFirstFrameMs;
    unsigned frameIntervalMs = intro::kFrameIntervalMs;
    // For GUI tests and screenshots: called once the window is shown, and after each frame
    // has been copied into the window.
    std::function<void(HWND)> onShown;
    std::function<void(HWND, int frame)> onFrame;
};

// `logoBmp` is the logo as .bmp bytes (the intro plays without it when it is missing).
IntroEnd playIntro(std::string_view temporaryFolder, std::string_view logoBmp,
                   const IntroOptions& options = {});

// Control numbers of the buttons shown when the intro has ended.
enum : int { kIdIntroNext = 1501, kIdIntroCancel };

}  // namespace karvelo::setup
