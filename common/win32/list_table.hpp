#pragma once
// List tables (report-style list views) made from a column table, and what their owners
// answer them.
#include <windows.h>

#include <commctrl.h>

#include <span>
#include <string_view>

namespace karvelo::win32 {

// A column of a list table: its title, its width in pixels and its alignment as
// setColumnAlignment takes it.
struct TableColumn {
    const char* title;
    int width;
    int alignment;
};

struct ListTableOptions {
    // Column titles are buttons (LVN_COLUMNCLICK); the dividers can then be dragged.
    bool sortableHeader = false;
    bool ownerData = false;  // the rows' texts are asked for (LVN_GETDISPINFO)
    bool gridLines = false;
    int rowHeight = 20;        // pixels; 0 leaves the rows as high as the font makes them
    bool severalRows = false;  // more than one row can be selected
};

// Makes a report-style list table, hidden: single selection (unless told otherwise), full-row
// selection, the given columns, the header's dividers guarded (unless the header sorts). Nothing
// when the table cannot be made.
HWND createListTable(HWND window, int id, RECT place, HFONT font,
                     std::span<const TableColumn> columns, ListTableOptions options = {});

// Answers a list table's request for a cell's text (LVN_GETDISPINFO): copies what fits of
// the text into the table's buffer and terminates it there.
void putCellText(LVITEMA& item, std::string_view text);

// The width of the table's vertical scroll bar when it is shown; otherwise 0.
int verticalScrollBarWidth(HWND table);

// Keeps the column dividers of the table's header where the program put them.
bool guardHeaderDrag(HWND table);

}  // namespace karvelo::win32
