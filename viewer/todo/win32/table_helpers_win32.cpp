/*
 * Gives a real list view two helpers: a vertical scroll bar width read from the window, and a
 * subclass that routes header notifications through `headerDragGuard` to answer them or pass them
 * on.
 */
#include "viewer/todo/win32/table_helpers_win32.hpp"

#include <commctrl.h>

#include "viewer/todo/table_helpers.hpp"

namespace karvelo {
namespace {

// SetWindowSubclass with the same procedure and id replaces an installed subclass rather than
// stacking a second one.
constexpr UINT_PTR kGuardId = 0x4B48;  // this subclass among others on the same table

LRESULT CALLBACK guardedTable(HWND table, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR) {
    // Removes the subclass as the table is destroyed, then still passes the message on.
    if (message == WM_NCDESTROY) RemoveWindowSubclass(table, guardedTable, kGuardId);
    const bool notify = message == WM_NOTIFY;
    bool fromOwnHeader = false;
    int code = 0;
    if (notify) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        fromOwnHeader = header->hwndFrom == ListView_GetHeader(table);
        code = static_cast<int>(header->code);
    }
    // `headerDragGuard` decides from the notification code whether to answer 1, answer 0 or leave
    // the message to the list view.
    switch (headerDragGuard(notify, fromOwnHeader, code)) {
        case HeaderGuard::Answer1:
            return 1;
        case HeaderGuard::Answer0:
            return 0;
        case HeaderGuard::PassOn:
            break;
    }
    return DefSubclassProc(table, message, wParam, lParam);
}

}  // namespace

int verticalScrollBarWidth(HWND table) {
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    if (!GetScrollBarInfo(table, OBJID_VSCROLL, &info)) return 0;
    // Returns 0 when no bar info is available or the table's style has no vertical bar.
    if (!(GetWindowLongA(table, GWL_STYLE) & WS_VSCROLL)) return 0;
    // The bar's own width is the width of its arrow buttons.
    return verticalScrollBarWidth(static_cast<std::uint32_t>(info.rgstate[0]),
                                  info.rcScrollBar.right - info.rcScrollBar.left);
}

bool guardHeaderDrag(HWND table) {
    return SetWindowSubclass(table, guardedTable, kGuardId, 0) != FALSE;
}

}  // namespace karvelo
