#include "viewer/app/commands.hpp"

#include <new>

#include "common/text.hpp"
#include "viewer/app/statistics_view.hpp"
#include "viewer/core/error_texts.hpp"

namespace karvelo {
namespace {

std::vector<ErrorTextRow> errorTextRows(const LineList& lines) {
    std::vector<ErrorTextRow> rows;
    for (auto& entry : parseAlarmTexts(lines))
        rows.push_back({std::move(entry.alarmNo), std::move(entry.text)});
    return rows;
}

void run(const std::function<void()>& action) {
    if (action) action();
}

}  // namespace

ViewerCommands::ViewerCommands(MainWindowView& window, FileDialogs& dialogs,
                               SearchDialog& searchDialog, ViewerMessages& messages,
                               RegistryHelper& registry, FileSystem& files, Clock& clock)
    : window_(window),
      messages_(messages),
      search_(document_, window, messages, searchDialog),
      hitsOnly_(document_, window, search_, messages),
      loader_(
          {document_, window, dialogs, messages, registry, files, clock},
          [this] {
              search_.resetForLoad();
              hitsOnly_.resetForLoad();
          },
          errorTextRows) {
    window.alarmTable().show(document_);
}

void ViewerCommands::dispatch(int command) {
    if (busy_) return;
    busy_ = true;
    switch (command) {
        case kCmdLoad:
            loader_.loadAndShowAlarmLog();
            break;
        case kCmdSaveAsText:
            loader_.saveLogAsText();
            break;
        case kCmdExit:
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
            hitsOnly_.showAll();
            search_.clearMarks();
            break;
        case kCmdHitsOnly:
            hitsOnly_.toggle();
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
            if (print) print(command == kCmdPrintRange);
            break;
        case kCmdPrintPreview:
            run(printPreview);
            break;
        case kCmdProgramUpdate:
            if (update && update()) ending = true;
            break;
        default:
            break;  // features that arrive later, "Fehlertexte editieren", Return
    }
    busy_ = false;
}

void ViewerCommands::compareWithAnotherLog() {
    std::optional<LoadedLog> other = loader_.loadLogToCompare();
    if (!other) return;
    try {
        const LogStatistics shown = statisticsOf(document_);
        LogStatistics second = statisticsOfLines(other->lines);
        other->lines = LineList();
        LogComparison comparison = compareLogs(shown, second, fileNamePart(document_.fileName()),
                                               fileNamePart(other->path));
        if (showComparison) showComparison(std::move(comparison));
    } catch (const std::bad_alloc&) {
        messages_.abort(outOfMemoryMessage(other->path));
    }
}

void ViewerCommands::showAlarm(std::string_view alarmNo) {
    // The alarm's rows may be hidden by the hits-only view: all rows come back first.
    hitsOnly_.showAll();
    search_.markAlarm(alarmNo);
}

void ViewerCommands::tableEvent() {
    showSelectedRow(window_);
    search_.onTableEvent();
}

void ViewerCommands::openFile(const std::string& path) {
    if (busy_) return;
    // The load keeps the window responsive: a file dropped meanwhile waits for nobody.
    busy_ = true;
    loader_.loadAndShowAlarmLogFrom(path);
    busy_ = false;
}

}  // namespace karvelo
