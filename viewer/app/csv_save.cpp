// "als *.csv speichern": the rows the document shows, as CSV, under a name the user
// chooses in the save dialog, with the checks and messages of the text save.
#include <new>

#include "common/message_boxes.hpp"
#include "viewer/app/loading.hpp"
#include "viewer/core/csv_export.hpp"
#include "viewer/core/log_file_check.hpp"

namespace karvelo {

std::string csvOverwriteQuestion(std::string_view path) {
    return "Die Datei\r" + std::string(path) + "\rgibt es schon.\r\rSoll sie überschrieben werden?";
}

std::string csvSavedText(std::string_view path) {
    return "Die Liste wurde als CSV-Datei gespeichert:\r" + std::string(path);
}

void LogLoader::saveLogAsCsv() {
    // The dialog opens in the log's folder with the log's name; it wants no trailing
    // separator, except on a drive root such as "C:\".
    std::string start = loaded_.folder;
    if (start.size() > 3 && (start.back() == '\\' || start.back() == '/')) start.pop_back();
    const std::string target =
        ctx_.dialogs.saveFile(kCsvSaveDialogTitle, kCsvFilter, start, loaded_.baseName + ".csv");
    if (target.empty()) {
        saveAbort(kMsgNoSaveFolder);
        return;
    }
    if (ctx_.document.rowCount() <= 0) {
        saveAbort(kMsgNoEntries);
        return;
    }
    // "No" (the default button) leaves the older file as it is and writes nothing.
    if (ctx_.files.fileExists(target) &&
        ctx_.messages.question(csvOverwriteQuestion(target), 1) != mb::kIdYes) {
        return;
    }
    if (!writeShownLogAsCsv(target)) {
        saveAbort(kMsgNotCreated);
        return;
    }
    ctx_.messages.information(csvSavedText(target));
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
            // The running number's view lasts until the next running number is read.
            appendAlarmCsvRecord(piece, document.cell(row, 1), document.cell(row, 2),
                                 document.cell(row, 3), document.cell(row, 4),
                                 document.cell(row, 5), document.cell(row, 6));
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
