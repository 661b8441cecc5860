#pragma once
// The main loop's dispatch: what each menu item, key and table event of the main window
// does. The commands own the shown log (the document), which the window's table displays.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "viewer/app/compare_view.hpp"
#include "viewer/app/hits_only.hpp"
#include "viewer/app/loading.hpp"
#include "viewer/app/recent_logs.hpp"
#include "viewer/app/search.hpp"
#include "viewer/app/search_dialog.hpp"

namespace karvelo {

class ViewerCommands {
  public:
    ViewerCommands(MainWindowView& window, FileDialogs& dialogs, SearchDialog& searchDialog,
                   ViewerMessages& messages, RegistryHelper& registry, FileSystem& files,
                   Clock& clock);

    void dispatch(int command);
    // A click or key in the alarm table.
    void tableEvent();
    // A log named on the command line or dropped onto the window.
    void openFile(const std::string& path);

    // The shown log: what searching, saving, statistics and printing read.
    const AlarmDocument& document() const { return document_; }
    AlarmDocument& document() { return document_; }
    Search& search() { return search_; }
    // The statistics of the shown log, counted once per log (see KeptStatistics).
    const LogStatistics& shownStatistics();
    // Marks the rows of one alarm number, as a double-click in the statistics does.
    void showAlarm(std::string_view alarmNo);
    // Opens the statistics window ("Statistik", F7) while a log is shown; set by the
    // platform side.
    std::function<void()> showStatistics;
    // After a command that loaded another file (or left the window without a log, or showed
    // other rows): windows that show the log beside the main window follow it. Set by the
    // platform side.
    std::function<void()> logChanged;
    // Whether an alarm log is shown.
    bool logShown() const { return loader_.logShown(); }

    // "Zeilen kopieren" (Ctrl+C): puts the text on the clipboard; set by the platform side.
    std::function<void(const std::string& text)> copyText;
    // "gehe zu ..." (Ctrl+G): asks for a running number or a time; nothing when cancelled.
    // Set by the platform side.
    std::function<std::optional<std::string>()> askGoTo;
    // Reads the recently opened logs from the settings key and shows them in the menu.
    void loadRecentLogs();
    const RecentLogs& recentLogs() const { return recent_; }
    // "Protokolle vergleichen" (F8) while a log is shown: asks for a second log and, when
    // it is read, opens the comparison window with the shown log beside it; set by the
    // platform side.
    std::function<void(LogComparison)> showComparison;
    // "als *.csv speichern" of the comparison window.
    void saveComparison(const CompareView& view) { loader_.saveComparisonAsCsv(view); }
    bool ending = false;
    // Prints the alarm list, the whole list or (true) the lines chosen in the range window;
    // set by the platform side.
    std::function<void(bool withRange)> print;
    // Shows the page preview ("Seitenansicht"); set by the platform side.
    std::function<void()> printPreview;

    // The windows and the help that the platform side opens; one left empty does nothing.
    struct InfoWindows {
        std::function<void()> about, changeLog, help;
        // The to-do window, which opens only in a development build.
        std::function<void()> toDoList;
    };
    InfoWindows infoWindows;
    // "Programm UpDate"; true when a setup was downloaded and the viewer ends for it. Set by
    // the platform side.
    std::function<bool()> update;

  private:
    void copyRows();
    void goTo();
    void openRecentLog(int position);
    // After a load: a shown log becomes the most recent one.
    void noteLoad();
    // After a command that changed the shown log (compared with the document's generation
    // `before` it): the log is noted as recent and the windows beside follow it.
    void followDocument(std::uint64_t before);
    void compareWithAnotherLog();

    MainWindowView& window_;
    ViewerMessages& messages_;
    RegistryHelper& registry_;
    FileSystem& files_;
    RecentLogs recent_;
    AlarmDocument document_;
    KeptStatistics statistics_;
    Search search_;
    HitsOnlyView hitsOnly_;
    LogLoader loader_;
    // A command that arrives while another one still runs its own window (the search
    // dialog keeps the main window usable) waits for nobody: it is dropped.
    bool busy_ = false;
};

}  // namespace karvelo
