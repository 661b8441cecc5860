#pragma once
// What the setup program's windows share: windows of a client size centred on the screen,
// line breaks for text fields, and the keys that end a window.
#include <windows.h>

#include <string>
#include <string_view>

#include "common/win32/window.hpp"

namespace karvelo::setup {

// Creates `window` hidden with the given client size, centred on the screen, or at
// `x`, `y` (screen position of the outer window) when they are given.
bool createWindow(win32::Window& window, const win32::WindowClass& cls, const std::string& title,
                  DWORD style, int clientWidth, int clientHeight, HWND owner, int x = -1,
                  int y = -1);

// "\r" line breaks as a multi-line text field needs them ("\r\n").
std::string fieldLineBreaks(std::string_view text);

// True for Esc, and for Alt+F4, which a window without a close command would not see.
bool isCancelKey(const MSG& msg);

// Handles every message waiting for this thread, so that a window updated from a long
// operation on the UI thread paints itself.
void pumpWaitingMessages();

}  // namespace karvelo::setup
