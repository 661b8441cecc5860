#pragma once
// The about window and its Copyright window: each runs its own event loop inside the
// call that opened it, and the window it came from is hidden meanwhile.
#include <windows.h>

#include <functional>

#include "common/registry_helper.hpp"
#include "common/shell.hpp"
#include "common/text_measurer.hpp"

namespace karvelo {

struct AboutWindowPorts {
    RegistryHelper& registry;
    Shell& shell;
    TextMeasuring& measuring;
    int pointSize = 8;         // the viewer's base font size
    HFONT font = nullptr;      // font 1
    HFONT boldFont = nullptr;  // font 2, for the buttons
};

// For GUI tests and screenshots: called once each window is shown, with its handle.
struct AboutWindowHooks {
    std::function<void(HWND about)> aboutShown;
    std::function<void(HWND copyright)> copyrightShown;
};

enum AboutControl : int {
    kIdAboutOk = 1101,
    kIdAboutCopyright,
    kIdMakerLink,
    kIdProgramLink,
    kIdAboutText,
    kIdCopyrightOk,
    kIdCopyrightText,
};

// Returns when the about window has been closed (its OK, Esc, the close command).
void showAboutWindow(HWND parentWindow, const AboutWindowPorts& ports,
                     const AboutWindowHooks& hooks = {});

}  // namespace karvelo
