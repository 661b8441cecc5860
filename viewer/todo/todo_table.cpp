/*
 * Keeps the to-do table's rows in a vector. Each operation first checks the row and column, and
 * does nothing or returns an empty text when they are out of range.
 */
#include "viewer/todo/todo_table.hpp"

namespace karvelo {

std::string MemoryToDoTable::cell(int row, int column) {
    if (!valid(row) || column < 0 || column > kColPriority) return {};
    return rows[row].cells[column];
}

void MemoryToDoTable::setCell(int row, int column, std::string_view text) {
    if (valid(row) && column >= 0 && column <= kColPriority) rows[row].cells[column] = text;
}

void MemoryToDoTable::insertRow(int row, const ToDoRow& cells) {
    // rowCount() itself is a valid position; it appends.
    if (row < 0 || row > rowCount()) return;
    rows.insert(rows.begin() + row, Row{cells, {}});
}

void MemoryToDoTable::removeRow(int row) {
    if (valid(row)) rows.erase(rows.begin() + row);
}

void MemoryToDoTable::setRowColours(int row, const RowColours& colours) {
    if (!valid(row)) return;
    // Only the parts that are set overwrite the row's colours; unset parts keep what the row had.
    if (colours.background) rows[row].colours.background = colours.background;
    if (colours.text) rows[row].colours.text = colours.text;
}

}  // namespace karvelo
