/*
 * Builds clipboard text from an AlarmDocument: the title line from row -1, then one line per
 * requested row, each holding cells 1 to kAlarmColumnCount - 1.
 */
#include "viewer/app/copy_rows.hpp"

namespace karvelo {
namespace {

void appendLine(std::string& out, const AlarmDocument& document, int row) {
    for (int column = 1; column < kAlarmColumnCount; ++column) {
        if (column > 1) out += '\t';
        for (const char c : document.cell(row, column))
            out += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
    }
    out += "\r\n";
}

}  // namespace

std::string copiedRowsText(const AlarmDocument& document, std::span<const int> rows) {
    std::string out;
    appendLine(out, document, -1);
    for (const int row : rows) {
        // Row numbers outside the document are skipped without a word.
        if (row >= 0 && row < document.rowCount()) appendLine(out, document, row);
    }
    return out;
}

}  // namespace karvelo
