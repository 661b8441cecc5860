#pragma once
// What the setup program's windows share: their extended style and line breaks for text
// fields.
#include <windows.h>

#include <string>
#include <string_view>

namespace karvelo::setup {

// Owned by the hidden main window, each setup window still gets its own task-bar button, so
// that the user finds the setup program again behind other windows.
inline constexpr DWORD kSetupWindowExStyle = WS_EX_CONTROLPARENT | WS_EX_APPWINDOW;

// "\r" line breaks as a multi-line text field needs them ("\r\n").
std::string fieldLineBreaks(std::string_view text);

}  // namespace karvelo::setup
