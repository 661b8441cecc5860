// "als *.csv speichern": the rows the document shows, as CSV, with the checks and
// messages of the text save.
#include <new>

#include "viewer/app/loading.hpp"
#include "viewer/core/csv_export.hpp"

namespace karvelo {

void LogLoader::saveLogAsCsv() {
    saveShownLog(kCsvSaveDialogTitle, ".csv", &LogLoader::writeShownLogAsCsv);
}

// Streams the rows into the file a piece at a time; the file appears only when complete.
bool LogLoader::writeShownLogAsCsv(const std::string& target) {
    try {
        const std::unique_ptr<FileWriter> writer = ctx_.files.createFile(target);
        if (!writer) return false;
        const AlarmDocument& document = ctx_.document;
        std::string piece;
        piece.reserve(kSaveChunkBytes + kSaveChunkBytes / 8);
        appendAlarmCsvHeader(piece);
        for (int row = 0, rows = document.rowCount(); row < rows; ++row) {
            // The running number's view lasts only until the next one is read; it is
            // appended before any other cell is read.
            appendCsvField(piece, document.cell(row, 1));
            for (int column = 2; column <= 6; ++column) {
                piece += ';';
                appendCsvField(piece, document.cell(row, column));
            }
            piece += "\r\n";
            if (piece.size() >= kSaveChunkBytes) {
                if (!writer->write(piece)) return false;
                piece.clear();
            }
        }
        return writer->write(piece) && writer->commit();
    } catch (const std::bad_alloc&) {
        return false;  // the writer, gone with the stack, leaves no file behind
    }
}

}  // namespace karvelo
