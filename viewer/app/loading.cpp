#include "viewer/app/loading.hpp"

#include <new>
#include <utility>

#include "common/install_record.hpp"
#include "common/text.hpp"
#include "viewer/app/compare_view.hpp"
#include "viewer/core/alarm_log.hpp"
#include "viewer/core/converted_text.hpp"
#include "viewer/core/log_file_check.hpp"

namespace karvelo {
namespace {

constexpr MenuItem kFileMenuItems[] = {
    MenuItem::ContinueSearch, MenuItem::PrintAll,   MenuItem::SaveAsText, MenuItem::PrintRange,
    MenuItem::PrintPreview,   MenuItem::Statistics, MenuItem::SaveAsCsv,  MenuItem::HitsOnly,
    MenuItem::CopyRows,       MenuItem::GoTo,       MenuItem::Compare};

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// Stands for an alarm text in a record block; the block's end after the text holds no such
// byte, so the last one found is the mark.
constexpr std::string_view kTextMark = "\x01";

}  // namespace

std::string outOfMemoryMessage(std::string_view path) {
    return "Nicht gen\xFCgend Arbeitsspeicher, um das File\r" + std::string(path) + "\rzu laden.";
}

LogLoader::LogLoader(LoadingContext context, std::function<void()> resetSearch,
                     ErrorTextRowsFn errorTextRows)
    : ctx_(context),
      resetSearch_(std::move(resetSearch)),
      errorTextRows_(std::move(errorTextRows)) {}

// The window without a file. Stays in force whatever the load does next, so a cancelled
// dialog never leaves an old log in view under a new state.
void LogLoader::resetWindow() {
    MainWindowView& w = ctx_.window;
    ctx_.document.clear();
    logShown_ = false;
    loaded_.lines = LineList();
    w.setFileName(kNoFileLoaded);
    w.setHead("");
    w.setDetailRow(kNoSelection);  // the detail's number and text keep what they showed
    w.setSearchStatus(kSearchInactive);
    w.setSearchText(kNoSearchText);
    for (MenuItem item : kFileMenuItems) w.enableMenuItem(item, false);
    if (resetSearch_) resetSearch_();
}

bool LogLoader::loadLogFile(LoadKind kind) {
    resetWindow();
    std::string_view title, filter;
    switch (kind) {
        case LoadKind::AlarmLog:
            title = kAlarmLogDialogTitle;
            filter = kAlarmLogFilter;
            break;
        case LoadKind::ErrorTexts:
            title = kErrorTextsDialogTitle;
            filter = kErrorTextsFilter;
            break;
        default:
            ctx_.messages.abort(kMsgNoLoadKind);
            return false;
    }
    // An absent value reads as empty: the dialog then opens in its own default folder.
    // The read's error text is taken so that no later caller mistakes it for its own.
    const std::string startFolder =
        ctx_.registry.RegistryReadText(kCurrentUser, record::kProgramKey, kDefaultPathValue);
    ctx_.registry.HelperLastError();
    return loadPath(ctx_.dialogs.openFile(title, filter, startFolder));
}

bool LogLoader::loadLogFileFrom(std::string_view path) {
    resetWindow();
    return loadPath(std::string(path));
}

bool LogLoader::loadPath(std::string path) {
    return readChecked(loaded_, std::move(path), [this] { outOfMemory(); });
}

std::optional<LogToCompare> LogLoader::loadLogToCompare() {
    const std::string startFolder =
        ctx_.registry.RegistryReadText(kCurrentUser, record::kProgramKey, kDefaultPathValue);
    ctx_.registry.HelperLastError();
    LoadedLog other;
    LogStatistics counted;
    std::string path = ctx_.dialogs.openFile(kCompareDialogTitle, kAlarmLogFilter, startFolder);
    // Running out of memory frees only the second log: the shown one stays in view.
    const bool read = readChecked(
        other, std::move(path),
        [&] {
            const std::string failed = other.path;
            other = LoadedLog();
            counted = LogStatistics();
            ctx_.messages.abort(outOfMemoryMessage(failed));
        },
        [&](const LineList& lines) { counted = statisticsOfLines(lines); });
    if (!read) return std::nullopt;
    return LogToCompare{std::move(other.path), std::move(counted)};
}

bool LogLoader::readChecked(LoadedLog& log, std::string path,
                            const std::function<void()>& outOfMemory,
                            const std::function<void(const LineList&)>& alsoRead) {
    log.path = std::move(path);
    log.folder = std::string(folderPart(log.path));
    const std::string_view name = fileNamePart(log.path);
    log.baseName = std::string(name.substr(0, name.size() >= 4 ? name.size() - 4 : 0));

    ViewerMessages& msg = ctx_.messages;
    if (log.path.empty()) {
        msg.abort(kMsgLoadCancelled);
        return false;
    }
    if (!hasComExtension(log.path)) {
        msg.abort(kMsgNotComFile);
        return false;
    }
    try {
        LogLines read;
        ctx_.window.whileBusy(kReadingLog, [&] {
            read = readLogLines(ctx_.files, log.path);
            if (alsoRead && read.opened && read.lines.size() >= kMinLogLines) alsoRead(read.lines);
        });
        if (!read.opened) {
            msg.abort(kMsgNotReadable);
            return false;
        }
        log.lines = std::move(read.lines);
    } catch (const std::bad_alloc&) {
        outOfMemory();
        return false;
    }
    if (log.folder.empty()) {
        msg.abort(kMsgNoFolder);
        return false;
    }
    // The next open dialog starts where this file came from; a failed write only loses
    // that convenience.
    ctx_.registry.RegistryWriteText(kCurrentUser, record::kProgramKey, kDefaultPathValue,
                                    log.folder);
    ctx_.registry.HelperLastError();
    if (log.lines.size() < kMinLogLines) {
        msg.abort(kMsgTooFewLines);
        return false;
    }
    return true;
}

// Frees what the load took and leaves the window without a file, then says why: the
// message box needs memory of its own.
void LogLoader::outOfMemory() {
    resetWindow();
    ctx_.messages.abort(outOfMemoryMessage(loaded_.path));
}

bool LogLoader::showAlarmLog() {
    MainWindowView& w = ctx_.window;
    AlarmDocument& document = ctx_.document;
    document.clear();
    w.setFileName(kNoFileLoaded);
    w.setHead("");
    w.showAlarmTable();
    for (MenuItem item : kFileMenuItems) w.enableMenuItem(item, false);

    try {
        // The rows take the lines over (nothing else reads the lines of an alarm log after
        // it is shown); they are made while the window stays responsive.
        LineList lines = std::move(loaded_.lines);
        loaded_.lines = LineList();
        std::string head = lines.empty() ? std::string() : std::string(lines[0]);
        AlarmTableModel rows;
        RecordRefusal refusal;
        ctx_.window.whileBusy(kReadingLog, [&] {
            rows.load(std::move(lines));
            // The converter's limits: a log it refuses is not shown either, so the viewer
            // never shows or saves what the converter would not write. The records found
            // tell at once that a log stays far below them; only one near them is read
            // through the reader's own check.
            if (!rows.withinReaderLimits()) refusal = RecordParser::check(*rows.lines());
        });
        if (refusal) {
            resetWindow();
            ctx_.messages.abort(loaded_.path + "\r" + refusalText(refusal));
            return false;
        }
        document.load(loaded_.path, std::move(head), std::move(rows));
    } catch (const std::bad_alloc&) {
        outOfMemory();
        return false;
    }
    w.setFileName(document.fileName());
    w.setHead(document.head());
    // "weiter suchen (F3)" stays disabled until a search is made.
    for (MenuItem item : kFileMenuItems) {
        if (item != MenuItem::ContinueSearch) w.enableMenuItem(item, true);
    }
    logShown_ = true;
    return true;
}

bool LogLoader::loadAndShowAlarmLog() {
    return loadLogFile(LoadKind::AlarmLog) && showAlarmLog();
}

bool LogLoader::loadAndShowAlarmLogFrom(std::string_view path) {
    return loadLogFileFrom(path) && showAlarmLog();
}

void LogLoader::saveAbort(std::string_view text) {
    ctx_.messages.abortTitle = kSaveAbortTitle;
    ctx_.messages.abort(text);  // the abort resets the title to "ABBRUCHINFORMATION"
}

void LogLoader::saveShownLog(std::string_view title, std::string_view extension, RowsWriter write) {
    // The folder dialog wants no trailing separator, except on a drive root such as "C:\".
    std::string start = loaded_.folder;
    if (start.size() > 3 && isSeparator(start.back())) start.pop_back();
    std::string folder = ctx_.dialogs.chooseFolder(title, start);
    if (folder.empty()) {
        saveAbort(kMsgNoSaveFolder);
        return;
    }
    if (!isSeparator(folder.back())) folder += '\\';

    if (ctx_.document.rowCount() <= 0) {
        saveAbort(kMsgNoEntries);
        return;
    }
    // A write that stops part-way (full disk) also counts as a failure: the writer leaves
    // no file behind and the user is told, instead of finding a truncated file later.
    if (!(this->*write)(folder + loaded_.baseName + std::string(extension))) {
        saveAbort(kMsgNotCreated);
    }
}

void LogLoader::saveLogAsText() {
    saveShownLog(kSaveDialogTitle, ".txt", &LogLoader::writeShownLog);
}

// Streams the converted text of the shown rows into the file, a piece at a time.
bool LogLoader::writeShownLog(const std::string& target) {
    try {
        const std::unique_ptr<FileWriter> writer = ctx_.files.createFile(target);
        if (!writer) return false;
        const AlarmDocument& document = ctx_.document;
        const int rows = document.rowCount();
        std::string piece;
        piece.reserve(kSaveChunkBytes + kSaveChunkBytes / 8);
        appendConvertedHead(piece, document.fileName());
        for (int row = 0; row < rows; ++row) {
            auto text = [&](int column) { return document.cell(row, column); };
            const std::string_view alarmText = text(6);
            if (alarmText.size() >= kSaveChunkBytes) {
                // A very long alarm text goes to the file straight from the document, not through
                // a copy in the piece: the block is made around a mark that stands for it.
                appendConvertedRecord(piece,
                                      {text(1), text(2), text(3), text(4), text(5), kTextMark});
                const std::size_t mark = piece.rfind(kTextMark);
                const std::string afterText = piece.substr(mark + kTextMark.size());
                piece.resize(mark);
                if (!writer->write(piece) || !writer->write(alarmText)) return false;
                piece = afterText;
                continue;
            }
            appendConvertedRecord(piece, {text(1), text(2), text(3), text(4), text(5), alarmText});
            if (piece.size() >= kSaveChunkBytes) {
                if (!writer->write(piece)) return false;
                piece.clear();
            }
        }
        appendConvertedTrailer(piece, static_cast<std::size_t>(rows), ctx_.clock.localTime());
        return writer->write(piece) && writer->commit();
    } catch (const std::bad_alloc&) {
        return false;  // the writer, gone with the stack, leaves no file behind
    }
}

void LogLoader::viewErrorTexts() {
    loadLogFile(LoadKind::ErrorTexts);  // shows whatever was read, also after a failure
    showErrorTexts();
}

void LogLoader::showErrorTexts() {
    MainWindowView& w = ctx_.window;
    try {
        w.setErrorTexts(errorTextRows_ ? errorTextRows_(loaded_.lines)
                                       : std::vector<ErrorTextRow>{});
    } catch (const std::bad_alloc&) {
        loaded_.lines = LineList();
        w.setErrorTexts({});
        ctx_.messages.abort(outOfMemoryMessage(loaded_.path));
    }
    w.showErrorTextTable();
}

}  // namespace karvelo
