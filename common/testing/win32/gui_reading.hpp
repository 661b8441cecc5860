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
