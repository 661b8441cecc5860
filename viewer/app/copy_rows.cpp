#include "viewer/app/copy_rows.hpp"

namespace karvelo {
namespace {

void appendLine(std::string& out, const AlarmTable& table, int row) {
    for (int column = 1; column < kAlarmColumnCount; ++column) {
        if (column > 1) out += '\t';
        for (const char c : table.cell(row, column))
            out += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
    }
    out += "\r\n";
}

}  // namespace

std::string copiedRowsText(const AlarmTable& table, std::span<const int> rows) {
    std::string out;
    appendLine(out, table, -1);
    for (const int row : rows) {
        if (row >= 0 && row < table.rowCount()) appendLine(out, table, row);
    }
    return out;
}

}  // namespace karvelo
