#pragma once
// Window operations shared by the viewer's windows.
#include <windows.h>

namespace karvelo {

// Hides `hideWindow` and then shows `showWindow`, each with an animation effect 0 (fade)
// to 5; another effect means no animation. The duration is held to 100 ... 2000 ms. A null
// window or control means "none"; a control is hidden while its window animates.
void animateWindows(HWND showWindow, HWND hideWindow, int showEffect, int hideEffect,
                    int durationMs, HWND showControl, HWND hideControl);

// Invalidates the whole window without erasing and repaints it at once.
void redrawWindow(HWND window);

// Text alignment of one list-view column: 0 left, 1 centred, 2 right, anything else left.
bool setColumnAlignment(HWND table, int column, int alignment);

// Takes "Move" out of the window's system menu, so it cannot be moved by its title bar
// or from that menu.
bool removeMoveCommand(HWND window);

// The outer frame of a window whose client area is `clientWidth` x `clientHeight`, in the
// middle of the screen.
struct WindowFrame {
    int x, y, width, height;
};
WindowFrame centredFrame(int clientWidth, int clientHeight, DWORD style, DWORD exStyle);

}  // namespace karvelo
