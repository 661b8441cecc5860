#pragma once
// Loading an alarm log (or an alarm-text file) into the viewer and saving the shown log as
// a converted text file: the dialogs, the checks, every message, the remembered start
// folder and the window's state without a loaded file.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/clock.hpp"
#include "common/file_system.hpp"
#include "common/registry_helper.hpp"
#include "viewer/app/dialogs.hpp"
#include "viewer/app/main_window_view.hpp"
#include "viewer/app/messages.hpp"
#include "viewer/core/alarm_statistics.hpp"
#include "viewer/core/log_lines.hpp"

namespace karvelo {

// The kind of file a load asks for; any other value is refused.
enum class LoadKind : int { AlarmLog = 0, ErrorTexts = 1 };

// Texts of the window without a loaded file.
inline constexpr std::string_view kNoFileLoaded = "kein File geladen";
inline constexpr std::string_view kSearchInactive = "Suchfunktion nicht aktiv";
inline constexpr std::string_view kNoSearchText = "keine Text";
// The status line while a long load reads the file and makes its rows.
inline constexpr std::string_view kReadingLog = "Protokoll wird gelesen ...";

// Dialogs.
inline constexpr std::string_view kAlarmLogDialogTitle = "Auswahl der Fehlerprotokolldatei";
inline constexpr std::string_view kAlarmLogFilter = "Siemens Fehlerprotokoll *.com|*.com";
inline constexpr std::string_view kErrorTextsDialogTitle = "Auswahl der Fehlertextdatei";
inline constexpr std::string_view kErrorTextsFilter = "Siemens Fehlertexte *.com|*.com";
inline constexpr std::string_view kSaveDialogTitle =
    "Fehlerprotokoll als *.txt speichern unter ... (Startverzeichnis gleich Quellverzeichnis)";
inline constexpr std::string_view kCsvSaveDialogTitle =
    "Fehlerprotokoll als *.csv speichern unter ... (Startverzeichnis gleich Quellverzeichnis)";
inline constexpr std::string_view kCsvFilter = "CSV-Datei *.csv|*.csv";

// The CSV save's question before it replaces a file, and its note once the file is written.
std::string csvOverwriteQuestion(std::string_view path);
std::string csvSavedText(std::string_view path);

// Messages not shared with the core's checks (log_file_check.hpp holds the others).
inline constexpr std::string_view kMsgNoLoadKind = "Kein Typ f\xFCr Laden gew\xE4hlt";
inline constexpr std::string_view kMsgLoadCancelled = "Laden vom Benutzer abgebrochen.";
inline constexpr std::string_view kMsgNoSaveFolder = "Kein Pfad zum speichern gew\xE4hlt.";
inline constexpr std::string_view kMsgNoEntries = "Keine Eintr\xE4ge vorhanden.";
inline constexpr std::string_view kSaveAbortTitle = "SPEICHERN ABBRUCH";

// A load that runs out of memory (reading the file, converting it, filling the table).
std::string outOfMemoryMessage(std::string_view path);

// Saving hands the converted text to the file in pieces of about this size, so that it
// never needs a second copy of all rows.
inline constexpr std::size_t kSaveChunkBytes = std::size_t{1} << 20;

// The registry value that remembers the folder of the last loaded file (HKEY_CURRENT_USER,
// under the program's settings key).
inline constexpr std::string_view kDefaultPathValue = "DefaultPath";

// The one loaded file of the viewer.
struct LoadedLog {
    std::string path;      // as chosen
    std::string folder;    // up to and including the last '\' or '/'
    std::string baseName;  // file name without its last four characters
    // As read; whatever was read before a failing check. Showing an alarm log hands the
    // lines over to the document, which keeps of them only what it shows.
    LineList lines;
};

// A second log read for a comparison: its statistics, counted as it was read (its lines
// are not kept).
struct LogToCompare {
    std::string path;  // as chosen
    LogStatistics statistics;
};

// What loading and saving work with.
struct LoadingContext {
    AlarmDocument& document;  // the shown log
    MainWindowView& window;
    FileDialogs& dialogs;
    ViewerMessages& messages;
    RegistryHelper& registry;
    FileSystem& files;
    Clock& clock;
};

// Turns the lines of an alarm-text file into the rows of the alarm-text table.
using ErrorTextRowsFn = std::function<std::vector<ErrorTextRow>(const LineList&)>;

class CompareView;

class LogLoader {
  public:
    // `resetSearch` forgets the search text and switches the search back to case-sensitive;
    // it runs at the start of every load. `errorTextRows` fills the alarm-text table.
    LogLoader(LoadingContext context, std::function<void()> resetSearch = {},
              ErrorTextRowsFn errorTextRows = {});

    // Resets the window, asks for a file of the kind and reads its lines. True when the
    // file was read and has at least four lines; every failure is shown as an abort box.
    bool loadLogFile(LoadKind kind);
    // The same load of an alarm log for a path that did not come from the open dialog (the
    // command line, a file dropped onto the window): same reset, checks and messages.
    bool loadLogFileFrom(std::string_view path);

    // Makes the document of the loaded lines and shows it in the alarm table; only after a
    // successful alarm-log load. False when memory ran out: the window is then without a file
    // again.
    bool showAlarmLog();
    // "Laden": load an alarm log and show it when the load succeeded.
    bool loadAndShowAlarmLog();
    // Command line and drag-and-drop: load the file and show it when the load succeeded.
    bool loadAndShowAlarmLogFrom(std::string_view path);

    // "als *.txt speichern": asks for a folder and writes the shown rows as converted text.
    void saveLogAsText();
    // "als *.csv speichern": asks for a file name in the save dialog (the log's name with
    // ".csv" in its folder), asks before it replaces a file, writes the shown rows as CSV
    // and names the file written (csv_save.cpp).
    void saveLogAsCsv();
    // Whether an alarm log is shown (what the statistics and the CSV need).
    bool logShown() const { return logShown_; }

    // "Fehlertextdatei betrachten": loads an alarm-text file and shows what was read,
    // whatever the load returned.
    void viewErrorTexts();
    void showErrorTexts();

    // "Protokolle vergleichen": another alarm log chosen in the open dialog and read with
    // the checks and messages of a load, its statistics counted in the same step. The
    // shown log stays as it is, whatever happens; nothing when the dialog was cancelled or
    // a check failed (its message was shown).
    std::optional<LogToCompare> loadLogToCompare();
    // "als *.csv speichern" of the comparison window: the rows in their shown order into a
    // folder the user chooses (compare_save.cpp).
    void saveComparisonAsCsv(const CompareView& view);

    const LoadedLog& loaded() const { return loaded_; }

  private:
    void resetWindow();
    bool loadPath(std::string path);
    // Fills `log` from `path` with every check and message of a load; `outOfMemory` runs
    // when reading takes more memory than there is. `alsoRead`, when given, works on the
    // lines of a file that was read with enough lines, in the same busy step as the read.
    bool readChecked(LoadedLog& log, std::string path, const std::function<void()>& outOfMemory,
                     const std::function<void(const LineList&)>& alsoRead = {});
    void saveAbort(std::string_view text);
    // Writes the shown rows to the target file; false when the file was not created.
    using RowsWriter = bool (LogLoader::*)(const std::string& target);
    // Saving: asks for a folder, then writes the shown rows into "<log name><extension>"
    // there, or tells why nothing was written.
    void saveShownLog(std::string_view title, std::string_view extension, RowsWriter write);
    bool writeShownLog(const std::string& target);
    bool writeShownLogAsCsv(const std::string& target);
    void outOfMemory();

    LoadingContext ctx_;
    std::function<void()> resetSearch_;
    ErrorTextRowsFn errorTextRows_;
    LoadedLog loaded_;
    bool logShown_ = false;
};

}  // namespace karvelo
