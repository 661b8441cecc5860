/*
 * Implements the shared window helpers directly on Win32 calls; none of them keeps state between
 * calls. animateWindows hides one window and then shows the other, taking its timing and flags
 * from window_rules. The three pump functions share one private round, pumpRound, and differ only
 * in what they do with a WM_QUIT. pumpMessages posts the quit again, pumpMessagesKeepingQuit hands
 * its code to the caller, and pumpFor repeats no-wait rounds until its time is up.
 */
#include "common/win32/window_helpers.hpp"

#include <commctrl.h>

#include <algorithm>

#include "common/window_rules.hpp"

namespace karvelo::win32 {

// These checks tie the program's own animation constants to the AW_ flags, so flags built from
// them can go straight to AnimateWindow.
static_assert(kAnimateHorPositive == AW_HOR_POSITIVE && kAnimateHorNegative == AW_HOR_NEGATIVE &&
              kAnimateVerPositive == AW_VER_POSITIVE && kAnimateVerNegative == AW_VER_NEGATIVE &&
              kAnimateCenter == AW_CENTER && kAnimateHide == AW_HIDE && kAnimateSlide == AW_SLIDE &&
              kAnimateBlend == AW_BLEND);
// These checks let a ColumnAlignment value be cast straight to an LVCFMT_ value in
// setColumnAlignment.
static_assert(static_cast<int>(ColumnAlignment::Left) == LVCFMT_LEFT &&
              static_cast<int>(ColumnAlignment::Right) == LVCFMT_RIGHT &&
              static_cast<int>(ColumnAlignment::Centre) == LVCFMT_CENTER);

void animateWindows(HWND showWindow, HWND hideWindow, int showEffect, int hideEffect,
                    int durationMs, HWND showControl, HWND hideControl) {
    // Computed once and used for both the hide and the show animation.
    const DWORD duration = static_cast<DWORD>(animationDuration(durationMs));
    if (hideWindow) {
        // The control is hidden only while its window animates and is shown again after the window
        // is hidden.
        if (hideControl) ShowWindow(hideControl, SW_HIDE);
        // With no flags for this effect, the window is not animated, and the ShowWindow below
        // hides it at once.
        if (const auto flags = animationFlags(hideEffect, true))
            AnimateWindow(hideWindow, duration, *flags);
        ShowWindow(hideWindow, SW_HIDE);
        if (hideControl) ShowWindow(hideControl, SW_SHOW);
    }
    if (showWindow) {
        if (showControl) ShowWindow(showControl, SW_HIDE);
        // The window is made topmost only for the animation and the repaint, and is set back to
        // not-topmost at the end; the test checks that WS_EX_TOPMOST is cleared afterwards.
        SetWindowPos(showWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        if (const auto flags = animationFlags(showEffect, false)) {
            AnimateWindow(showWindow, duration, *flags);
        }
        // Shown in any case: without an effect, or when the animation could not play.
        if (!IsWindowVisible(showWindow)) ShowWindow(showWindow, SW_SHOW);
        redrawWindow(showWindow);
        SetWindowPos(showWindow, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        if (showControl) ShowWindow(showControl, SW_SHOW);
    }
}

void redrawWindow(HWND window) {
    // FALSE leaves the background unerased, and UpdateWindow then sends WM_PAINT at once instead
    // of leaving it in the queue.
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

bool setColumnAlignment(HWND table, int column, int alignment) {
    LVCOLUMNA format{};
    format.mask = LVCF_FMT;
    // The test shows 1 becoming LVCFMT_CENTER, 2 becoming LVCFMT_RIGHT, and both 0 and 9 becoming
    // LVCFMT_LEFT.
    format.fmt = static_cast<int>(columnAlignment(alignment));
    return SendMessageA(table, LVM_SETCOLUMNA, static_cast<WPARAM>(column),
                        reinterpret_cast<LPARAM>(&format)) != 0;
}

bool removeMoveCommand(HWND window) {
    // By command rather than by position: a second call, or a system menu laid out
    // differently, must not take away another item such as "Size".
    const HMENU menu = GetSystemMenu(window, FALSE);
    // DeleteMenu fails once SC_MOVE is gone, so a second call returns false and leaves the menu as
    // it is.
    return menu && DeleteMenu(menu, SC_MOVE, MF_BYCOMMAND);
}

SIZE frameSize(int clientWidth, int clientHeight, DWORD style, DWORD exStyle) {
    RECT rect{0, 0, clientWidth, clientHeight};
    // bMenu is FALSE, so no menu-bar height is added; a menu bar, if there is one, comes out of
    // the client area.
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

WindowDef centredWindow(const char* title, DWORD style, DWORD exStyle, int clientWidth,
                        int clientHeight, HWND owner) {
    const SIZE size = frameSize(clientWidth, clientHeight, style, exStyle);
    return {title,
            style,
            exStyle,
            std::max(0, (GetSystemMetrics(SM_CXSCREEN) - static_cast<int>(size.cx)) / 2),
            std::max(0, (GetSystemMetrics(SM_CYSCREEN) - static_cast<int>(size.cy)) / 2),
            size.cx,
            size.cy,
            owner};
}

bool isCancelKey(const MSG& msg) {
    // Only key-down messages count, so an Esc key-up, WM_CHAR, or F4 without Alt never cancels.
    return (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) ||
           (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F4);
}

std::optional<int> scrollPosition(const SCROLLINFO& info, int request, int thumb, int lineStep) {
    int pos = info.nPos;
    switch (request) {
        case SB_LINEUP:
            pos -= lineStep;
            break;
        case SB_LINEDOWN:
            pos += lineStep;
            break;
        case SB_PAGEUP:
            pos -= static_cast<int>(info.nPage);
            break;
        case SB_PAGEDOWN:
            pos += static_cast<int>(info.nPage);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            pos = thumb;
            break;
        case SB_TOP:
            pos = 0;
            break;
        case SB_BOTTOM:
            pos = info.nMax;
            break;
        default:
            return std::nullopt;
    }
    // The upper limit is the last position at which a full page still fits: with nMax 999 and
    // nPage 100 it is 900, so SB_BOTTOM lands at 900. The lower limit is 0 whatever nMin is, and a
    // page larger than the range pins the position to 0.
    return std::clamp(pos, 0, std::max(0, info.nMax - static_cast<int>(info.nPage) + 1));
}

bool belongsTo(HWND window, HWND target) {
    // A null window never owns anything; IsChild also accepts descendants deeper than one level.
    return window && (target == window || IsChild(window, target));
}

namespace {

// Handles what waits for this thread, at most `most` messages; a WM_QUIT ends the round and
// is handed to `onQuit`.
void pumpRound(DWORD waitMs, const MessageFilter& filter, int most,
               const std::function<void(int code)>& onQuit) {
    // With MWMO_INPUTAVAILABLE the wait also ends for input that is already queued, so a message
    // that is waiting never costs the full waitMs.
    if (waitMs) MsgWaitForMultipleObjectsEx(0, nullptr, waitMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG msg;
    // `taken` counts every removed message, including those the filter consumes.
    for (int taken = 0; taken < most && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++taken) {
        if (msg.message == WM_QUIT) {
            // The round returns at once, so messages queued behind the quit stay there for a later
            // round.
            onQuit(static_cast<int>(msg.wParam));
            return;
        }
        // A consumed message is neither translated nor dispatched.
        if (filter && filter(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

}  // namespace

bool pumpMessages(DWORD waitMs, const MessageFilter& filter, int most) {
    bool quit = false;
    pumpRound(waitMs, filter, most, [&](int code) {
        // The quit is posted again so that it stays in the queue for the loop that owns it.
        PostQuitMessage(code);
        quit = true;
    });
    return !quit;
}

void pumpMessagesKeepingQuit(DWORD waitMs, std::optional<int>& quit, const MessageFilter& filter) {
    // There is no count limit here, but the round still stops at the quit, so a second call is
    // needed for anything queued behind it.
    pumpRound(waitMs, filter, INT_MAX, [&](int code) { quit = code; });
}

bool pumpFor(DWORD ms, const MessageFilter& filter, const std::function<bool()>& over) {
    // The unsigned subtraction at 230 stays correct when GetTickCount wraps around.
    const DWORD start = GetTickCount();
    for (;;) {
        // Each round takes only the messages already waiting and returns false as soon as a quit
        // comes.
        if (!pumpMessages(0, filter)) return false;
        // `over` is checked after each round and before the time, so it can end the wait early.
        if (over && over()) return true;
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= ms) return true;
        // The wait is for the remaining time only, and it returns early when input arrives.
        MsgWaitForMultipleObjectsEx(0, nullptr, ms - elapsed, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

}  // namespace karvelo::win32
