#pragma once
// A print table held in vectors, with the viewer's column titles and file label.
#include <array>
#include <string>
#include <vector>

#include "viewer/print/print_table.hpp"

namespace karvelo::print::testing {

using PrintRow = std::array<std::string, 6>;

class VectorPrintTable final : public PrintTable {
  public:
    std::vector<PrintRow> rows;
    PrintRow titles{"Lfd.-Nr.", "Fehler-Nr.", "Kommen", "Gehen", "Löschen", "Fehlertext"};
    std::string label = "Datei :";
    std::string name = "D:\\Logs\\Alarmlog.com";

    // `count` rows whose running numbers are 1..count and whose alarm text names the line.
    static VectorPrintTable numbered(int count);

    int rowCount() override { return static_cast<int>(rows.size()); }
    std::string_view cell(int row, int column) override {
        if (row < 0 || row >= rowCount() || column < 1 || column > 6) return {};
        return rows[row][column - 1];
    }
    std::string_view columnTitle(int column) override {
        if (column < 1 || column > 6) return {};
        return titles[column - 1];
    }
    std::string_view fileLabel() override { return label; }
    std::string_view fileName() override { return name; }
};

inline VectorPrintTable VectorPrintTable::numbered(int count) {
    VectorPrintTable table;
    for (int i = 1; i <= count; ++i) {
        table.rows.push_back({std::to_string(i), std::to_string(10000 + i), "01.02.12 / 10:00:00",
                              "01.02.12 / 10:05:00", "RESET", "Alarmtext " + std::to_string(i)});
    }
    return table;
}

}  // namespace karvelo::print::testing
