#pragma once
// Reading real windows back in GUI tests: messages, texts, list cells, menu states.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/win32/window.hpp"
#include "common/win32/window_helpers.hpp"

namespace karvelo::testing {

// Handles every message waiting for this thread; a WM_QUIT among them stays for the loop
// that is meant to see it.
inline void pump() {
    win32::pumpMessages();
}

// Keeps the windows on the screen, handling their messages, for the seconds that
// scripts/screenshots.sh names in KARVELO_SHOW_SECONDS (5 when unset).
inline void holdForScreenshot() {
    const char* seconds = std::getenv("KARVELO_SHOW_SECONDS");
    win32::pumpFor(1000 * static_cast<DWORD>(seconds ? std::max(std::atoi(seconds), 0) : 5));
}

// The whole text of a window or control, however long.
inline std::string windowText(HWND window) {
    return win32::windowText(window);
}

inline std::string className(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// A cell of a list view, as the list view itself gives it (virtual lists included).
inline std::string listText(HWND list, int row, int column) {
    char buffer[512] = {};
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = sizeof buffer;
    SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    return buffer;
}

// Where a report list view draws its rows against where its header draws the column titles:
// the row's rectangle (LVM_GETITEMRECT) must span the header's items and every cell
// (LVM_GETSUBITEMRECT) lie under its title. Empty when they agree, else what differs.
inline std::string rowsOffTheHeader(HWND list) {
    HWND header = ListView_GetHeader(list);
    const int columns = Header_GetItemCount(header);
    std::string misfits;
    for (int row = 0; row < ListView_GetItemCount(list); ++row) {
        RECT bounds{};
        bounds.left = LVIR_BOUNDS;
        SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&bounds));
        RECT first{}, last{};
        Header_GetItemRect(header, 0, &first);
        Header_GetItemRect(header, columns - 1, &last);
        if (bounds.left != first.left || bounds.right != last.right) {
            misfits += "row " + std::to_string(row) + ": " + std::to_string(bounds.left) + ".." +
                       std::to_string(bounds.right) + " under header " +
                       std::to_string(first.left) + ".." + std::to_string(last.right) + "\n";
        }
        for (int column = 1; column < columns; ++column) {
            RECT cell{}, title{};
            cell.top = column;
            cell.left = LVIR_BOUNDS;
            SendMessageA(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
            Header_GetItemRect(header, column, &title);
            if (cell.left != title.left || cell.right != title.right) {
                misfits += "row " + std::to_string(row) + " column " + std::to_string(column) +
                           ": " + std::to_string(cell.left) + ".." + std::to_string(cell.right) +
                           " under " + std::to_string(title.left) + ".." +
                           std::to_string(title.right) + "\n";
            }
        }
    }
    return misfits;
}

// Width of a text in the font a control draws with.
inline int drawnTextWidth(HWND control, std::string_view text) {
    HDC dc = GetDC(control);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return size.cx;
}

// Whether a control shows its whole text: the text with `margin` pixels of frame beside it
// is no wider than the control's client area.
inline bool textFits(HWND control, int margin) {
    RECT client{};
    GetClientRect(control, &client);
    return drawnTextWidth(control, windowText(control)) + margin <= client.right;
}

// The column titles of a list view that are cut by their column (title width plus the
// header's margins wider than the item); empty when all fit.
inline std::string cutColumnTitles(HWND list) {
    HWND header = ListView_GetHeader(list);
    std::string cut;
    for (int i = 0; i < Header_GetItemCount(header); ++i) {
        char title[128] = {};
        HDITEMA item{};
        item.mask = HDI_TEXT;
        item.pszText = title;
        item.cchTextMax = sizeof title;
        SendMessageA(header, HDM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
        RECT rect{};
        Header_GetItemRect(header, i, &rect);
        // Headers leave three times the edge width on either side of a title.
        const int margin = 6 * GetSystemMetrics(SM_CXEDGE);
        if (drawnTextWidth(header, title) + margin > rect.right - rect.left)
            cut += std::string(title) + "\n";
    }
    return cut;
}

inline bool menuEnabled(HWND window, int command) {
    return !(GetMenuState(GetMenu(window), command, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
}

// The command of the entry with this text in a menu or one of its submenus; 0 when none.
inline int menuCommand(HMENU menu, std::string_view text) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (HMENU sub = GetSubMenu(menu, i)) {
            if (const int command = menuCommand(sub, text)) return command;
            continue;
        }
        char entry[128] = {};
        GetMenuStringA(menu, i, entry, sizeof entry, MF_BYPOSITION);
        if (text == entry) return static_cast<int>(GetMenuItemID(menu, i));
    }
    return 0;
}

}  // namespace karvelo::testing
