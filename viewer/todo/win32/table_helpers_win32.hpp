#pragma once
// The table helpers on a real list view.
#include <windows.h>

namespace karvelo {

// The width of the table's vertical scroll bar when it is shown; otherwise 0.
int verticalScrollBarWidth(HWND table);

// Keeps the column dividers of the table's header where the program put them.
bool guardHeaderDrag(HWND table);

}  // namespace karvelo
