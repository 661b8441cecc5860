#pragma once
// The table helpers on a real list view.
#include <windows.h>

#include <commctrl.h>

#include <span>
#include <string_view>

namespace karvelo {

// A column of a list table: its title, its width in pixels and its alignment as
// setColumnAlignment takes it.
struct TableColumn {
    const char* title;
    int width;
    int alignment;
};

// What a list table may do beyond the to-do and change-log tables.
struct ListTableOptions {
    // Column titles are buttons (LVN_COLUMNCLICK); the dividers can then be dragged.
    bool sortableHeader = false;
    bool ownerData = false;  // the rows' texts are asked for (LVN_GETDISPINFO)
};

// Makes the report-style list table of the to-do and change-log windows: single selection,
// full-row selection, rows 20 pixels high, the given columns, the header's dividers guarded
// (unless the header sorts).
// Nothing when the table cannot be made.
HWND createListTable(HWND window, int id, RECT place, HFONT font,
                     std::span<const TableColumn> columns, ListTableOptions options = {});

// Answers a list table's request for a cell's text (LVN_GETDISPINFO): copies what fits of
// the text into the table's buffer and terminates it there.
void putCellText(LVITEMA& item, std::string_view text);

// The width of the table's vertical scroll bar when it is shown; otherwise 0.
int verticalScrollBarWidth(HWND table);

// Keeps the column dividers of the table's header where the program put them.
bool guardHeaderDrag(HWND table);

}  // namespace karvelo
