#pragma once
// A table of alarms as the statistics and the comparison give it out: column titles, one row
// of cells per alarm, numbers right-aligned, one column of free text. Written as aligned
// text (the converter's output) or as CSV (the converter's and the windows' "*.csv").
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace karvelo {

struct ColumnTable {
    std::span<const char* const> titles;
    std::size_t rows = 0;
    std::function<std::string(std::size_t row, int column)> cell;
    // Counts, differences and durations: padded on the left in the aligned text.
    std::function<bool(int column)> rightAligned;
    // The free text; in CSV it gets the spreadsheet-safe rule, the other cells stay as they
    // are ("-3" is a number there, not a formula).
    int textColumn = 0;
};

// Every column but the last padded to its widest cell, two spaces apart; trailing spaces
// cut; each line ended by `lineEnd`.
std::string formatAlignedTable(const ColumnTable& table, std::string_view lineEnd);

// The titles, then one line per row, ";" separated, CR LF.
std::string formatCsvTable(const ColumnTable& table);

}  // namespace karvelo
