/*
 * Routes each command id from the main window to the log loader, the search, the hits-only view or
 * a callback set by the platform side. It also keeps the recent-file list and the kept statistics
 * in step with the shown log. The busy_ flag drops any command or opened file that arrives while
 * another one is still running. Each entry point records the document's generation before acting.
 * After clearing busy_, it hands that value to followDocument, which reacts only when the shown
 * log was actually replaced or removed.
 */
#include "viewer/app/commands.hpp"

#include <new>

#include "common/text.hpp"
#include "viewer/app/copy_rows.hpp"
#include "viewer/app/go_to.hpp"
#include "viewer/app/statistics_view.hpp"
#include "viewer/core/error_texts.hpp"

namespace karvelo {
namespace {

// Turns the parsed alarm texts into table rows by moving each alarm number and text out of the
// parsed entries. The loader is given this function as its conversion.
std::vector<ErrorTextRow> errorTextRows(const LineList& lines) {
    std::vector<ErrorTextRow> rows;
    for (auto& entry : parseAlarmTexts(lines))
        rows.push_back({std::move(entry.alarmNo), std::move(entry.text)});
    return rows;
}

// A callback the platform side left empty makes its command do nothing.
void run(const std::function<void()>& action) {
    if (action) action();
}

}  // namespace

// Members are built in declaration order. So document_ exists before search_, hitsOnly_ and
// loader_ take references to it, and search_ exists before hitsOnly_ uses it.
ViewerCommands::ViewerCommands(MainWindowView& window, FileDialogs& dialogs,
                               SearchDialog& searchDialog, ViewerMessages& messages,
                               RegistryHelper& registry, FileSystem& files, Clock& clock)
    : window_(window),
      messages_(messages),
      registry_(registry),
      files_(files),
      search_(document_, window, messages, searchDialog),
      hitsOnly_(document_, window, search_, messages),
      loader_(
          {document_, window, dialogs, messages, registry, files, clock},
          [this] {
              // Run by the loader on each load, so the marks and the hits-only state of the
              // previous log do not carry over.
              search_.resetForLoad();
              hitsOnly_.resetForLoad();
          },
          errorTextRows) {
    window.alarmTable().show(document_);
}

void ViewerCommands::dispatch(int command) {
    // A command that arrives while another is active is dropped, not queued.
    if (busy_) return;
    busy_ = true;
    // This generation, taken before the command runs, later decides whether the shown log changed.
    const std::uint64_t before = document_.generation();
    switch (command) {
        case kCmdLoad:
            loader_.loadAndShowAlarmLog();
            break;
        case kCmdSaveAsText:
            loader_.saveLogAsText();
            break;
        case kCmdExit:
            // Only the flag is set here; nothing in this method ends the program.
            ending = true;
            break;
        case kCmdNewSearch:
            search_.newSearch();
            break;
        case kCmdContinueSearch:
            search_.continueSearch();
            break;
        case kCmdScrollTop:
            search_.scrollToTop();
            break;
        case kCmdScrollEnd:
            search_.scrollToEnd();
            break;
        case kCmdClearMarks:
            // The hits-only view is left before the marks are removed, so all rows are back once
            // no row is marked.
            hitsOnly_.showAll();
            search_.clearMarks();
            break;
        case kCmdHitsOnly:
            hitsOnly_.toggle();
            break;
        case kCmdCopyRows:
            copyRows();
            break;
        case kCmdSelectAll:
            if (loader_.logShown()) window_.alarmTable().selectAllRows();
            break;
        case kCmdGoTo:
            goTo();
            break;
        case kCmdSaveAsCsv:
            loader_.saveLogAsCsv();
            break;
        case kCmdStatistics:
            if (loader_.logShown()) run(showStatistics);
            break;
        case kCmdCompare:
            if (loader_.logShown()) compareWithAnotherLog();
            break;
        case kCmdViewErrorTexts:
            loader_.viewErrorTexts();
            break;
        case kCmdAbout:
            run(infoWindows.about);
            break;
        case kCmdChangeLog:
            run(infoWindows.changeLog);
            break;
        case kCmdToDoList:
            run(infoWindows.toDoList);
            break;
        case kCmdHelp:
            run(infoWindows.help);
            break;
        case kCmdPrintAll:
        case kCmdPrintRange:
            // Ctrl+P arrives also while the menu entry is disabled: no list, no print.
            if (print && loader_.logShown()) print(command == kCmdPrintRange);
            break;
        case kCmdPrintPreview:
            run(printPreview);
            break;
        case kCmdProgramUpdate:
            // An update that returns true ends the viewer in the same way as kCmdExit.
            if (update && update()) ending = true;
            break;
        default:
            // The eight recent-log commands are consecutive ids, so the offset is a list position
            // from 0 to 7. openRecentLog still checks it against the list's real length.
            if (command >= kCmdRecentLog1 && command <= kCmdRecentLog8)
                openRecentLog(command - kCmdRecentLog1);
            break;  // features that arrive later, "Fehlertexte editieren", Return
    }
    // busy_ is cleared first, so followDocument and logChanged run while the viewer is no longer
    // busy.
    busy_ = false;
    followDocument(before);
}

void ViewerCommands::followDocument(std::uint64_t before) {
    if (document_.generation() == before) return;  // e.g. the open dialog was cancelled
    // A shown log starts its statistics counting ahead. If the load left no log, the kept
    // statistics are dropped.
    if (loader_.logShown()) {
        statistics_.countAhead(document_);
    } else {
        statistics_.forget();
    }
    noteLoad();
    run(logChanged);
}

void ViewerCommands::copyRows() {
    if (!loader_.logShown() || !copyText) return;
    const std::vector<int> rows = window_.alarmTable().selectedRows();
    // Without a selection, nothing reaches the clipboard.
    if (rows.empty()) return;
    copyText(copiedRowsText(document_, rows));
}

void ViewerCommands::goTo() {
    if (!loader_.logShown() || !askGoTo) return;
    const std::optional<std::string> typed = askGoTo();
    if (!typed) return;
    // The typed text is parsed first. goToNotFound builds its message from both the parsed entry
    // and the raw text.
    const GoToEntry entry = parseGoToEntry(*typed);
    const std::optional<int> row = goToRow(document_, entry);
    if (!row) {
        messages_.information(goToNotFound(entry, *typed));
        return;
    }
    AlarmTable& table = window_.alarmTable();
    // The row is selected, scrolled to the top and focused. It is then handled like a click in the
    // table, so showSelectedRow and the search see the new selection.
    table.selectRow(*row);
    table.scrollRowToTop(*row);
    table.focus();
    tableEvent();
}

void ViewerCommands::loadRecentLogs() {
    recent_.load(registry_);
    window_.setRecentLogs(recent_.paths());
}

void ViewerCommands::noteLoad() {
    if (!loader_.logShown()) return;
    recent_.opened(loader_.loaded().path);
    recent_.save(registry_);
    window_.setRecentLogs(recent_.paths());
}

void ViewerCommands::openRecentLog(int position) {
    if (position < 0 || position >= static_cast<int>(recent_.paths().size())) return;
    // Copied rather than referenced, because remove below changes the list the path came from.
    const std::string path = recent_.paths()[static_cast<std::size_t>(position)];
    // A file that no longer exists is reported, taken out of the list, saved and removed from the
    // menu, and nothing is loaded.
    if (!files_.fileExists(path)) {
        messages_.information(recentLogGoneMessage(path));
        recent_.remove(path);
        recent_.save(registry_);
        window_.setRecentLogs(recent_.paths());
        return;
    }
    loader_.loadAndShowAlarmLogFrom(path);
}

void ViewerCommands::compareWithAnotherLog() {
    // Empty when the dialog was cancelled or the second log could not be read; in those cases the
    // loader has already shown any message.
    std::optional<LogToCompare> other = loader_.loadLogToCompare();
    if (!other) return;
    try {
        // The shown log's side uses the kept statistics, which are counted once per log. The
        // comparison work runs under the window's busy status.
        LogComparison comparison =
            compareWithShown(statistics_, document_, other->statistics, other->path,
                             [this](const std::function<void()>& work) {
                                 window_.whileBusy(kComparingStatus, work);
                             });
        // Once the comparison is built, the second log's statistics are replaced by an empty
        // value.
        other->statistics = LogStatistics();
        if (showComparison) showComparison(std::move(comparison));
    } catch (const std::bad_alloc&) {
        // Running out of memory while comparing aborts with a message that names the second log.
        messages_.abort(outOfMemoryMessage(other->path));
    }
}

const LogStatistics& ViewerCommands::shownStatistics() {
    // The window stays responsive while the count ahead is waited for: a file dropped or a
    // command given meanwhile waits for nobody (it is dropped), as during any command.
    const bool wasBusy = busy_;
    // busy_ is raised for the wait, and Restore's destructor puts back its earlier value on return
    // and on an exception alike. So a call made from inside a command leaves that command still
    // marked busy.
    busy_ = true;
    struct Restore {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{busy_, wasBusy};
    return statistics_.of(document_, [this](const std::function<void()>& work) {
        window_.whileBusy(kCountingStatus, work);
    });
}

void ViewerCommands::showAlarm(std::string_view alarmNo) {
    // The alarm's rows may be hidden by the hits-only view: all rows come back first.
    hitsOnly_.showAll();
    search_.markAlarm(alarmNo);
}

// A table event updates the selected-row display before the search reacts to it.
void ViewerCommands::tableEvent() {
    showSelectedRow(window_);
    search_.onTableEvent();
}

// The same busy and generation handling as dispatch, for a path given on the command line or
// dropped onto the window.
void ViewerCommands::openFile(const std::string& path) {
    if (busy_) return;
    // The load keeps the window responsive: a file dropped meanwhile waits for nobody.
    busy_ = true;
    const std::uint64_t before = document_.generation();
    loader_.loadAndShowAlarmLogFrom(path);
    busy_ = false;
    followDocument(before);
}

}  // namespace karvelo
