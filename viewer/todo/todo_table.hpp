#pragma once
// The to-do window's table as its logic sees it: rows of six texts (id, created, done,
// version, text, priority) with colours. The Win32 list view implements it later;
// MemoryToDoTable keeps the rows in memory (tests, or as the list's backing store).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/todo/colours.hpp"

namespace karvelo {

enum ToDoColumn : int { kColId = 0, kColCreated, kColDone, kColVersion, kColText, kColPriority };
using ToDoRow = std::array<std::string, 6>;

class ToDoTable {
  public:
    virtual ~ToDoTable() = default;
    virtual int rowCount() = 0;
    // Empty for a row or column out of range.
    virtual std::string cell(int row, int column) = 0;
    virtual void setCell(int row, int column, std::string_view text) = 0;
    // Inserts before `row` (rowCount() appends); a new row has the table's colours.
    virtual void insertRow(int row, const ToDoRow& cells) = 0;
    virtual void removeRow(int row) = 0;
    // Parts left empty in `colours` stay as they are.
    virtual void setRowColours(int row, const RowColours& colours) = 0;
};

class MemoryToDoTable final : public ToDoTable {
  public:
    struct Row {
        ToDoRow cells;
        RowColours colours;  // empty parts: the table's own colours
    };
    std::vector<Row> rows;

    int rowCount() override { return static_cast<int>(rows.size()); }
    std::string cell(int row, int column) override;
    void setCell(int row, int column, std::string_view text) override;
    void insertRow(int row, const ToDoRow& cells) override;
    void removeRow(int row) override;
    void setRowColours(int row, const RowColours& colours) override;

  private:
    bool valid(int row) const { return row >= 0 && row < static_cast<int>(rows.size()); }
};

}  // namespace karvelo
