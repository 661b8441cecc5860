#pragma once
// The alarm table as the printed form reads it. The viewer backs it with its alarm table
// and the file-name field of its main window.
#include <string_view>

namespace karvelo::print {

class PrintTable {
  public:
    virtual ~PrintTable() = default;
    virtual int rowCount() = 0;
    // Column 1..6 of table row `row` (counted from 0); empty for a row outside the table.
    // The view stays valid until the table changes.
    virtual std::string_view cell(int row, int column) = 0;
    // Title of column 1..6, as the table's header shows it.
    virtual std::string_view columnTitle(int column) = 0;
    // The main window's file label ("Datei :") and the file-name field (the loaded path).
    virtual std::string_view fileLabel() = 0;
    virtual std::string_view fileName() = 0;
};

}  // namespace karvelo::print
