#pragma once
// Window operations shared by the programs' windows: frames from a client size, the keys
// that cancel a window, waiting while the thread's messages are handled, animation.
#include <windows.h>

#include <climits>
#include <functional>
#include <optional>

#include "common/win32/window.hpp"

namespace karvelo::win32 {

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

// The outer size of a window with these styles whose client area is `clientWidth` x
// `clientHeight` (a menu bar, when there is one, counts as client area).
SIZE frameSize(int clientWidth, int clientHeight, DWORD style, DWORD exStyle = 0);

// A window of the given client size in the middle of the screen; a window larger than the
// screen keeps its top-left corner on it, so that its caption can still be reached.
WindowDef centredWindow(const char* title, DWORD style, DWORD exStyle, int clientWidth,
                        int clientHeight, HWND owner = nullptr);

// Esc, and Alt+F4, which a window without a close command would not see: the keys that
// cancel a window of ours.
bool isCancelKey(const MSG& msg);

// True when `target` is `window` or one of its children.
bool belongsTo(HWND window, HWND target);

// Where a scroll bar with `info` (SIF_ALL) goes for a scroll request (WM_VSCROLL or WM_HSCROLL
// code): lines of `lineStep` pixels, pages, the thumb at `thumb`, top and bottom; kept within
// the bar's range. Nothing for a request that does not move it (SB_ENDSCROLL).
std::optional<int> scrollPosition(const SCROLLINFO& info, int request, int thumb, int lineStep);

// Sees a message before it is dispatched; true when it handled the message itself.
using MessageFilter = std::function<bool(MSG&)>;

// Waits up to `waitMs` for a message to arrive, then handles those waiting for this thread,
// at most `most` of them, so that a flood cannot hold the caller. False when WM_QUIT came:
// it is posted again, so that the outer loop ends as well.
bool pumpMessages(DWORD waitMs = 0, const MessageFilter& filter = nullptr, int most = INT_MAX);

// The same for a wait that must go on until its own end although the program is asked to
// end: a WM_QUIT is taken out and its code kept in `quit`, for the caller to post again
// (PostQuitMessage) once its wait is over.
void pumpMessagesKeepingQuit(DWORD waitMs, std::optional<int>& quit,
                             const MessageFilter& filter = nullptr);

// Handles the thread's messages for `ms` milliseconds, or until `over()` is true (checked
// after each round). False when WM_QUIT came (posted again).
bool pumpFor(DWORD ms, const MessageFilter& filter = nullptr,
             const std::function<bool()>& over = nullptr);

}  // namespace karvelo::win32
