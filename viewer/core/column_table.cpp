/*
 * Turns a ColumnTable into aligned text or CSV, pulling every cell through the table's cell
 * callback row by row. The aligned form first collects all cells, title row included, to measure
 * column widths; the CSV form writes each row as soon as it is read.
 */
#include "viewer/core/column_table.hpp"

#include <algorithm>
#include <vector>

#include "viewer/core/csv_export.hpp"

namespace karvelo {

std::string formatAlignedTable(const ColumnTable& table, std::string_view lineEnd) {
    const int columns = static_cast<int>(table.titles.size());
    // No titles means no columns, so the result is empty, not even a line end.
    if (columns == 0) return {};
    const int last = columns - 1;
    std::vector<std::vector<std::string>> rows;
    rows.reserve(table.rows + 1);
    rows.emplace_back(table.titles.begin(), table.titles.end());
    for (std::size_t r = 0; r < table.rows; ++r) {
        auto& row = rows.emplace_back();
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) row.push_back(table.cell(r, c));
    }
    std::vector<std::size_t> widths(columns, 0);
    for (const auto& row : rows) {
        // The last column gets no width, so a long free text never widens the columns before it.
        for (int c = 0; c < last; ++c) widths[c] = std::max(widths[c], row[c].size());
    }
    std::string out;
    for (const auto& row : rows) {
        for (int c = 0; c < last; ++c) {
            // Each width is the column's longest cell: width 5 and cell "42" give three spaces, "
            // 42" when right-aligned.
            const std::string pad(widths[c] - row[c].size(), ' ');
            out += table.rightAligned(c) ? pad + row[c] : row[c] + pad;
            out += "  ";
        }
        out += row[last];
        // A row with empty last cells ends where its text ends.
        out.erase(out.find_last_not_of(' ') + 1);
        out += lineEnd;
    }
    return out;
}

std::string formatCsvTable(const ColumnTable& table) {
    const int columns = static_cast<int>(table.titles.size());
    std::vector<std::string_view> fields(table.titles.begin(), table.titles.end());
    std::string out;
    appendCsvLine(out, fields);
    std::vector<CsvColumn> kinds(columns, CsvColumn::number);
    // A textColumn outside [0, columns) leaves every column numeric.
    if (table.textColumn >= 0 && table.textColumn < columns)
        kinds[table.textColumn] = CsvColumn::text;
    std::vector<std::string> cells(columns);
    for (std::size_t r = 0; r < table.rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // fields views the strings in cells, which are overwritten each row, after
            // appendCsvLine has used the previous row.
            cells[c] = table.cell(r, c);
            fields[c] = cells[c];
        }
        appendCsvLine(out, fields, kinds);
    }
    return out;
}

}  // namespace karvelo
