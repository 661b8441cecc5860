/*
 * Builds report-style list tables and the helpers their owners use: answers for cell texts, the
 * width of the vertical scroll bar, and a subclass that holds the header's dividers in place.
 * createListTable makes the window and then sets its font, extended styles, row height and
 * columns. When the header does not sort, it installs the guard through guardHeaderDrag.
 * guardedTable then sees each message of the table and lets headerDragGuard decide which
 * notifications are answered with 1 instead of being passed on.
 */
#include "common/win32/list_table.hpp"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

#include "common/win32/window_helpers.hpp"
#include "common/window_rules.hpp"

namespace karvelo::win32 {
namespace {

constexpr UINT_PTR kGuardId = 0x4B48;  // this subclass among others on the same table

LRESULT CALLBACK guardedTable(HWND table, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR) {
    // Removes itself while the window is being destroyed, so the subclass does not outlive the
    // table. The message is still passed on below.
    if (message == WM_NCDESTROY) RemoveWindowSubclass(table, guardedTable, kGuardId);
    const bool notify = message == WM_NOTIFY;
    bool fromOwnHeader = false;
    int code = 0;
    if (notify) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // The decision is told whether the notification comes from this table's own header, so
        // that notifications from other senders can be told apart.
        fromOwnHeader = header->hwndFrom == ListView_GetHeader(table);
        code = static_cast<int>(header->code);
    }
    switch (headerDragGuard(notify, fromOwnHeader, code)) {
        case HeaderGuard::Answer1:
            return 1;
        case HeaderGuard::PassOn:
            break;
    }
    return DefSubclassProc(table, message, wParam, lParam);
}

}  // namespace

void putCellText(LVITEMA& item, std::string_view text) {
    // With no room at all, nothing is written, not even the terminator.
    if (item.cchTextMax <= 0) return;
    // With cchTextMax 4 and the text "Alarm", 3 bytes are copied, "Ala", and the 4th byte gets the
    // terminator.
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(item.cchTextMax - 1));
    std::memcpy(item.pszText, text.data(), n);
    item.pszText[n] = '\0';
}

int verticalScrollBarWidth(HWND table) {
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    // Gives 0 both when the bar's information cannot be read and when the table's style has no
    // vertical scroll bar.
    if (!GetScrollBarInfo(table, OBJID_VSCROLL, &info)) return 0;
    if (!(GetWindowLongA(table, GWL_STYLE) & WS_VSCROLL)) return 0;
    // The bar's own width is the width of its arrow buttons.
    return karvelo::verticalScrollBarWidth(static_cast<std::uint32_t>(info.rgstate[0]),
                                           info.rcScrollBar.right - info.rcScrollBar.left);
}

bool guardHeaderDrag(HWND table) {
    return SetWindowSubclass(table, guardedTable, kGuardId, 0) != FALSE;
}

HWND createListTable(HWND window, int id, RECT place, HFONT font,
                     std::span<const TableColumn> columns, ListTableOptions options) {
    HWND table = CreateWindowExA(
        WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
        WS_CHILD | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS |
            (options.severalRows ? 0 : LVS_SINGLESEL) |
            (options.sortableHeader ? 0 : LVS_NOSORTHEADER) |
            (options.ownerData ? LVS_OWNERDATA : 0),
        place.left, place.top, place.right - place.left, place.bottom - place.top, window,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    // Nothing has been created yet, so a failure needs no cleanup.
    if (!table) return nullptr;
    if (font) SendMessageA(table, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    ListView_SetExtendedListViewStyle(
        table, LVS_EX_FULLROWSELECT | (options.gridLines ? LVS_EX_GRIDLINES : 0));
    if (options.rowHeight > 0) {
        // The rows take the height of the small images.
        HIMAGELIST rowHeight = ImageList_Create(1, options.rowHeight, ILC_COLOR, 1, 0);
        ListView_SetImageList(table, rowHeight, LVSIL_SMALL);  // freed with the table
    }
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        // The const_cast is needed because the column structure takes a non-const pointer.
        column.pszText = const_cast<char*>(columns[i].title);
        column.cx = columns[i].width;
        column.iSubItem = i;
        SendMessageA(table, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
    }
    // Column 0 keeps the alignment it was inserted with; only the later columns go through
    // setColumnAlignment.
    for (int i = 1; i < static_cast<int>(columns.size()); ++i)
        setColumnAlignment(table, i, columns[i].alignment);
    // The guard holds back only the divider drag and the divider double click.
    if (!options.sortableHeader) guardHeaderDrag(table);
    return table;
}

}  // namespace karvelo::win32
