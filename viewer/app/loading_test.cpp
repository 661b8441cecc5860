#include "viewer/app/loading.hpp"

#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include <gtest/gtest.h>

#include "common/install_record.hpp"
#include "viewer/app/testing/fake_main_window.hpp"
#include "viewer/app/testing/viewer_world.hpp"
#include "viewer/core/converted_text.hpp"
#include "viewer/core/log_file_check.hpp"

namespace karvelo {
namespace {

using testing::FakeMainWindow;
using testing::ScriptedFileDialogs;

// Every abort box is checked against these flags: the stop icon and a box that stays on top.
constexpr std::uint32_t kAbortFlags = mb::kIconStop | mb::kTopmost;

// A first line of a record in the control's fixed columns: alarm number 1-8, come date
// 9-16, go date 20-27, clear information from 30, colon at 41, text from 45.
std::string firstLine(std::string_view alarmNo, std::string_view text) {
    // Starts with 40 spaces and fills the fixed columns by index. For example, "  700012" takes
    // indexes 0-7 (columns 1-8), the come date index 8 (column 9), " - " indexes 16-18, and the go
    // date index 19 (column 20). The appended ":   " puts the colon at index 40 (column 41) and
    // the text at index 44 (column 45).
    std::string line(40, ' ');
    line.replace(0, alarmNo.size(), alarmNo);
    line.replace(8, 8, "13.11.12");
    line.replace(16, 3, " - ");
    line.replace(19, 8, "13.11.12");
    // "RESET" takes indexes 29-33, so indexes 34-39 stay blank before the colon.
    line.replace(29, 5, "RESET");
    return line + ":   " + std::string(text);
}

// The first line of every log built here; after a load it becomes the window's head.
const std::string kHead = "Alarmprotokoll BAZ 3";
// Four lines, so a file of the preamble alone already meets the minimum line count a load checks.
const std::string kPreamble = kHead + "\r\nzeile 2\r\nzeile 3\r\nzeile 4\r\n";
// Seven lines in all, which ComExtensionAcceptedInAnyLetterCase expects. The three record lines
// become rows with running numbers 1 to 3.
const std::string kThreeRecords = kPreamble + firstLine("  700012", "Schutzt\xFCr offen") + "\r\n" +
                                  firstLine("  700013", "Not-Aus") + "\r\n" +
                                  firstLine("  10000", "Achse") + "\r\n";
// The folder part is "D:\Logs\" and the base name is "Alarmlog", so saves target "Alarmlog.txt" or
// "Alarmlog.csv".
const std::string kLogPath = "D:\\Logs\\Alarmlog.com";

// The memory file system seen through a probe: files written in pieces are recorded, and
// reading, writing or committing can be made to fail.
class ProbeFileSystem final : public FileSystem {
  public:
    // Holds a reference to the wrapped file system, which must outlive the probe; the fixture
    // declares the probe after the world's files.
    explicit ProbeFileSystem(FileSystem& inner) : inner_(inner) {}

    // When set, readFile throws std::bad_alloc, which drives the loader's out-of-memory path while
    // reading.
    bool readRunsOutOfMemory = false;
    // When set, createFile returns null, which writeShownLog reports as a file not created.
    bool refuseCreate = false;
    // The writers compare this with the count in `pieces`, so the index counts the writes of every
    // writer since the test last cleared `pieces`.
    int failWrite = -1;  // the write (counted from 0) that fails
    bool failCommit = false;
    // SaveStreamsTheRowsInPieces checks these sizes against kSaveChunkBytes.
    std::vector<std::size_t> pieces;  // sizes of the pieces written, in order

    // Throws before it reaches the inner file system, so nothing is read.
    std::optional<std::string> readFile(std::string_view path) override {
        if (readRunsOutOfMemory) throw std::bad_alloc();
        return inner_.readFile(path);
    }
    // Each writer collects its bytes in memory and refers back to the probe for the shared failure
    // settings.
    std::unique_ptr<FileWriter> createFile(std::string_view path) override {
        if (refuseCreate) return nullptr;
        return std::make_unique<Writer>(*this, std::string(path));
    }
    bool writeFile(std::string_view path, std::string_view bytes) override {
        return inner_.writeFile(path, bytes);
    }
    bool fileExists(std::string_view path) override { return inner_.fileExists(path); }
    bool deleteFile(std::string_view path) override { return inner_.deleteFile(path); }
    bool folderExists(std::string_view path) override { return inner_.folderExists(path); }
    bool createFolder(std::string_view path) override { return inner_.createFolder(path); }
    bool removeFolder(std::string_view path) override { return inner_.removeFolder(path); }
    std::vector<std::string> filesIn(std::string_view folder) override {
        return inner_.filesIn(folder);
    }
    bool removeFolderTree(std::string_view path) override { return inner_.removeFolderTree(path); }

  private:
    // All or nothing, like the real writers: the target appears only on commit.
    class Writer final : public FileWriter {
      public:
        Writer(ProbeFileSystem& files, std::string path) : files_(files), path_(std::move(path)) {}
        bool write(std::string_view bytes) override {
            // Once a write fails, ok_ stays false, so that write and every later one return false
            // and commit refuses as well.
            if (static_cast<int>(files_.pieces.size()) == files_.failWrite) ok_ = false;
            // The size of a failing piece is recorded as well, so the indexes of later writes keep
            // counting.
            files_.pieces.push_back(bytes.size());
            bytes_.append(bytes);
            return ok_;
        }
        bool commit() override {
            // The whole buffer goes to the inner file system in one writeFile. The memory file
            // system's own write limit (failWritesAfter) therefore decides the "disk full
            // part-way" case, and a failed commit leaves no target.
            return ok_ && !files_.failCommit && files_.inner_.writeFile(path_, bytes_);
        }

      private:
        ProbeFileSystem& files_;
        std::string path_, bytes_;
        bool ok_ = true;
    };

    FileSystem& inner_;
};

class LoadingTest : public ::testing::Test, public karvelo::testing::ViewerWorld {
  protected:
    // The table shows the fixture's document, so loads reach the fake table through the document.
    LoadingTest() { window.table.show(document); }
    void SetUp() override {
        // Creates the program's settings key so the loader's reads and writes of DefaultPath have
        // a key to work on.
        registry.RegistryCreateKey(kCurrentUser, record::kProgramKey);
        files.putFile(kLogPath, kThreeRecords);
        files.addFolder("C:\\Temp");
    }

    // Reads DefaultPath the way the loader does. An absent value comes back as empty, and the
    // helper error is taken so it does not linger.
    std::string defaultPath() {
        std::string text =
            registry.RegistryReadText(kCurrentUser, record::kProgramKey, kDefaultPathValue);
        registry.HelperLastError();
        return text;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& box : boxes.shown) out.push_back(box.text);
        return out;
    }
    // The state resetWindow leaves behind. The detail's number and text are not checked, because
    // the reset keeps what they showed.
    void expectWindowWithoutFile() {
        EXPECT_EQ(window.table.rowCount(), 0);
        EXPECT_EQ(window.fileName, "kein File geladen");
        EXPECT_EQ(window.head, "");
        EXPECT_EQ(window.detailRow, "keine Auswahl");
        EXPECT_EQ(window.searchStatus, "Suchfunktion nicht aktiv");
        EXPECT_EQ(window.searchText, "keine Text");
        for (MenuItem item : {MenuItem::ContinueSearch, MenuItem::PrintAll, MenuItem::PrintRange,
                              MenuItem::PrintPreview, MenuItem::SaveAsText}) {
            EXPECT_FALSE(window.enabled[item]) << static_cast<int>(item);
        }
    }
    // Loads and shows kLogPath through the open dialog.
    void showLog(const std::string& path = kLogPath) {
        // The scripted dialog answers in queue order, so the answer is queued before the call that
        // opens the dialog.
        dialogs.answers.push_back(path);
        ASSERT_TRUE(loader.loadAndShowAlarmLog()) << ::testing::PrintToString(texts());
    }

    FakeMainWindow window;
    ScriptedFileDialogs dialogs;
    // The loader gets the probe, not `files`, so the probe's failure switches reach every read and
    // write of the loader.
    ProbeFileSystem probe{files};
    // Counts the calls of resetSearch, which happen in every resetWindow.
    int searchResets = 0;
    AlarmDocument document;
    // Error-text rows that show which lines were handed over: one row per line.
    LogLoader loader{{document, window, dialogs, messages, registry, probe, clock},
                     [this] { ++searchResets; },
                     [](const LineList& lines) {
                         // One row per line handed over, so the error-text table's size equals the
                         // number of lines read.
                         std::vector<ErrorTextRow> rows;
                         for (std::size_t i = 0; i < lines.size(); ++i)
                             rows.push_back({"", std::string(lines[i])});
                         return rows;
                     }};
};

TEST_F(LoadingTest, LoadFailuresShowTheirAbortAndLeaveTheWindowWithoutFile) {
    struct Case {
        const char* name;
        int kind;
        // nullptr means no dialog answer is queued, which the "unknown kind" case relies on, since
        // it never opens a dialog.
        const char* chosen;     // dialog answer; "" cancels
        const char* fileBytes;  // put at `chosen` when not null
        std::string_view message;
        std::size_t linesKept;
        // The folder is written to the registry only after the file was read and has a folder
        // part. The too-few-lines cases therefore still remember it, while "no folder part" keeps
        // its 4 lines but no folder.
        const char* rememberedFolder;  // DefaultPath afterwards
    } cases[] = {
        {"unknown kind", 2, nullptr, nullptr, kMsgNoLoadKind, 0, ""},
        {"dialog cancelled", 0, "", nullptr, kMsgLoadCancelled, 0, ""},
        {"txt file", 0, "D:\\Logs\\log.txt", "a\nb\nc\nd\n", kMsgNotComFile, 0, ""},
        {"no extension", 0, "D:\\Logs\\Alarmlog", "a\nb\nc\nd\n", kMsgNotComFile, 0, ""},
        {"dot only in the folder", 0, "D:\\Logs.com\\Alarmlog", "a\nb\nc\nd\n", kMsgNotComFile, 0,
         ""},
        {"typed name of a missing file", 0, "D:\\Logs\\fehlt.com", nullptr, kMsgNotReadable, 0, ""},
        {"no folder part", 0, "Alarmlog.com", "a\nb\nc\nd\n", kMsgNoFolder, 4, ""},
        {"zero bytes read as one empty line", 0, "D:\\Logs\\leer.com", "", kMsgTooFewLines, 1,
         "D:\\Logs\\"},
        {"three lines", 0, "D:\\Alt\\drei.com", "a\r\nb\r\nc\r\n", kMsgTooFewLines, 3, "D:\\Alt\\"},
        {"error texts too short", 1, "D:\\Alt\\drei.com", "a\r\nb\r\nc\r\n", kMsgTooFewLines, 3,
         "D:\\Alt\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        dialogs.calls.clear();
        // Deleting the value before each case ensures rememberedFolder shows only what this case's
        // load wrote.
        registry.RegistryDeleteValue(kCurrentUser, record::kProgramKey, kDefaultPathValue);
        if (c.chosen) dialogs.answers.push_back(c.chosen);
        if (c.fileBytes) files.putFile(c.chosen, c.fileBytes);

        // Kind 2 is no LoadKind value, so it reaches the switch's default branch and aborts before
        // any dialog opens.
        EXPECT_FALSE(loader.loadLogFile(static_cast<LoadKind>(c.kind)));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, c.message);
        EXPECT_EQ(boxes.shown[0].flags, kAbortFlags);
        // The lines stay empty after failures before or during the read, because resetWindow
        // empties them first and readChecked fills them only after a successful read.
        EXPECT_EQ(loader.loaded().lines.size(), c.linesKept);
        EXPECT_EQ(defaultPath(), c.rememberedFolder);
        // Only a known kind opens the dialog: one call, or none for the refused kind.
        EXPECT_EQ(dialogs.calls.size(), c.chosen ? 1u : 0u);
        expectWindowWithoutFile();
    }
}

// The first abort carries the starting title of the messages; every later abort carries the title
// the previous abort left behind.
TEST_F(LoadingTest, LoadAbortsCarryTheCurrentAbortTitle) {
    dialogs.answers = {"", ""};
    loader.loadLogFile(LoadKind::AlarmLog);
    loader.loadLogFile(LoadKind::AlarmLog);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].caption, "ABBRUCH");
    EXPECT_EQ(boxes.shown[1].caption, "ABBRUCHINFORMATION");
}

// The extension check ignores letter case and accepts '/' as a separator.
TEST_F(LoadingTest, ComExtensionAcceptedInAnyLetterCase) {
    for (const char* path :
         {"D:\\Logs\\a.com", "D:\\Logs\\b.Com", "D:\\Logs\\c.COM", "D:/Logs/d.cOm"}) {
        SCOPED_TRACE(path);
        files.putFile(path, kThreeRecords);
        dialogs.answers.push_back(path);
        EXPECT_TRUE(loader.loadLogFile(LoadKind::AlarmLog));
        EXPECT_EQ(loader.loaded().path, path);
        EXPECT_EQ(loader.loaded().lines.size(), 7u);
    }
    // The folder keeps the last separator as typed, and the base name "d" is "d.cOm" (5
    // characters) without its last 4.
    EXPECT_EQ(loader.loaded().folder, "D:/Logs/");
    EXPECT_EQ(loader.loaded().baseName, "d");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(LoadingTest, DialogsOfTheTwoKinds) {
    dialogs.answers = {"", ""};
    loader.loadLogFile(LoadKind::AlarmLog);
    loader.loadLogFile(LoadKind::ErrorTexts);
    ASSERT_EQ(dialogs.calls.size(), 2u);
    EXPECT_EQ(dialogs.calls[0].kind, "open");
    EXPECT_EQ(dialogs.calls[0].title, "Auswahl der Fehlerprotokolldatei");
    EXPECT_EQ(dialogs.calls[0].filter, "Siemens Fehlerprotokoll *.com|*.com");
    EXPECT_EQ(dialogs.calls[1].title, "Auswahl der Fehlertextdatei");
    EXPECT_EQ(dialogs.calls[1].filter, "Siemens Fehlertexte *.com|*.com");
}

// The start folder follows the last file that was read.
TEST_F(LoadingTest, DefaultPathIsTheStartFolderAndFollowsTheLastRead) {
    showLog();
    ASSERT_EQ(dialogs.calls.size(), 1u);
    // The first dialog opens with an empty start folder because the value does not exist yet.
    EXPECT_EQ(dialogs.calls[0].startFolder, "");  // absent value
    EXPECT_EQ(defaultPath(), "D:\\Logs\\");
    // Checks that the loader took the helper's last error after its registry read and write.
    EXPECT_EQ(error.text(), "");  // no stale helper error left behind

    dialogs.answers.push_back("");
    loader.loadLogFile(LoadKind::AlarmLog);
    EXPECT_EQ(dialogs.calls[1].startFolder, "D:\\Logs\\");
}

TEST_F(LoadingTest, ShowAlarmLogFillsTableFieldsAndMenu) {
    // Showing the error-text table first hides the alarm table, so the test can see that
    // showAlarmLog shows it again.
    loader.showErrorTexts();
    ASSERT_FALSE(window.alarmTableVisible);
    showLog();

    // Reading the file and making the rows run while the window stays responsive.
    EXPECT_EQ(window.busyStatuses, std::vector<std::string>(2, "Protokoll wird gelesen ..."));
    EXPECT_TRUE(window.alarmTableVisible);
    EXPECT_EQ(window.fileName, kLogPath);
    EXPECT_EQ(window.head, kHead);
    ASSERT_EQ(window.table.rowCount(), 3);
    EXPECT_EQ(document.cell(0, 1), "1");
    EXPECT_EQ(document.cell(0, 2), "700012");
    EXPECT_EQ(document.cell(2, 1), "3");
    EXPECT_EQ(document.cell(2, 6), "Achse");
    EXPECT_EQ(window.table.colours(), (std::vector<Colour>{kMint, kWhite, kMint}));
    EXPECT_EQ(kMint, rgb(140, 240, 220));
    EXPECT_TRUE(window.enabled[MenuItem::PrintAll]);
    EXPECT_TRUE(window.enabled[MenuItem::PrintRange]);
    EXPECT_TRUE(window.enabled[MenuItem::PrintPreview]);
    EXPECT_TRUE(window.enabled[MenuItem::SaveAsText]);
    EXPECT_FALSE(window.enabled[MenuItem::ContinueSearch]);
    // One load means one reset of the search.
    EXPECT_EQ(searchResets, 1);
    EXPECT_TRUE(boxes.shown.empty());
}

// A cancelled dialog still finds the window reset, because resetWindow runs before the dialog
// opens.
TEST_F(LoadingTest, CancelledLoadAfterAShownLogResetsEverything) {
    showLog();
    window.setDetail("2", "700013", "Not-Aus");
    window.setSearchStatus("Suche erfolgreich auf Zeile: 2");
    window.setSearchText("NOT");
    window.enableMenuItem(MenuItem::ContinueSearch, true);

    dialogs.answers.push_back("");
    EXPECT_FALSE(loader.loadAndShowAlarmLog());
    expectWindowWithoutFile();
    EXPECT_EQ(window.detailNumber, "700013");  // number and text keep what they showed
    EXPECT_EQ(window.detailText, "Not-Aus");
    // Two loads mean two resets: the first load's and the cancelled one's.
    EXPECT_EQ(searchResets, 2);
    EXPECT_EQ(loader.loaded().lines.size(), 0u);
    EXPECT_EQ(texts(), std::vector<std::string>{std::string(kMsgLoadCancelled)});
}

// A preamble with a line but no colon gives no record: the table is empty, yet the menu items stay
// enabled.
TEST_F(LoadingTest, LogWithoutRecordsIsShownEmptyAndCannotBeSaved) {
    files.putFile("D:\\Logs\\leer.com", kPreamble + "nur Text ohne Doppelpunkt\r\n");
    showLog("D:\\Logs\\leer.com");
    EXPECT_EQ(window.table.rowCount(), 0);
    EXPECT_EQ(window.fileName, "D:\\Logs\\leer.com");
    EXPECT_TRUE(window.enabled[MenuItem::SaveAsText]);

    // The folder is asked for before the row count is checked, so a folder answer is needed to
    // reach kMsgNoEntries.
    dialogs.answers.push_back("C:\\Temp\\");
    loader.saveLogAsText();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, kMsgNoEntries);
    EXPECT_EQ(boxes.shown[0].caption, "SPEICHERN ABBRUCH");
    // No file is created when the save aborts on empty rows.
    EXPECT_TRUE(files.filesIn("C:\\Temp").empty());
}

// The start folder is the log's folder without its trailing separator, except on a drive root of
// three characters. "D:\Logs\" (8 characters) becomes "D:\Logs", while "C:\" stays as it is.
TEST_F(LoadingTest, SaveWritesTheTableRowsNextToTheChosenFolder) {
    struct Case {
        const char* source;
        const char* chosen;
        const char* startFolder;
        const char* target;
    } cases[] = {
        {"D:\\Logs\\Alarmlog.com", "C:\\Temp\\", "D:\\Logs", "C:\\Temp\\Alarmlog.txt"},
        {"D:\\Logs\\Alarmlog.com", "C:\\", "D:\\Logs", "C:\\Alarmlog.txt"},
        {"C:\\Alarmlog.com", "C:\\Temp", "C:\\", "C:\\Temp\\Alarmlog.txt"},  // separator added
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        files.putFile(c.source, kThreeRecords);
        showLog(c.source);
        // The rows are taken from the table as it stands, not read from the file again.
        files.putFile(c.source, "ge\xE4ndert");
        dialogs.calls.clear();
        dialogs.answers.push_back(c.chosen);

        loader.saveLogAsText();
        EXPECT_TRUE(boxes.shown.empty()) << ::testing::PrintToString(texts());
        ASSERT_EQ(dialogs.calls.size(), 1u);
        EXPECT_EQ(dialogs.calls[0].kind, "folder");
        EXPECT_EQ(dialogs.calls[0].title,
                  "Fehlerprotokoll als *.txt speichern unter ... (Startverzeichnis gleich "
                  "Quellverzeichnis)");
        EXPECT_EQ(dialogs.calls[0].startFolder, c.startFolder);
        ASSERT_EQ(window.table.rowCount(), 3);
        // The target name is the chosen folder plus the base name plus ".txt".
        EXPECT_EQ(files.file(c.target),
                  formatConvertedText(c.source, window.table.records(), clock.local));
        // Deleting the target makes the next case's check depend on its own save only.
        files.deleteFile(c.target);
    }
}

TEST_F(LoadingTest, SaveAbortsUseTheirOwnTitleOnce) {
    struct Case {
        const char* name;
        const char* chosen;
        std::size_t writeLimit;  // bytes a write may put out; SIZE_MAX for no limit
        bool refuseCreate;
        int failWrite;
        bool failCommit;
        std::string_view message;
    } cases[] = {
        {"folder dialog cancelled", "", SIZE_MAX, false, -1, false, kMsgNoSaveFolder},
        {"folder does not exist", "E:\\Fehlt\\", SIZE_MAX, false, -1, false, kMsgNotCreated},
        {"disk full part-way", "C:\\Temp\\", 100, false, -1, false, kMsgNotCreated},
        {"file cannot be created", "C:\\Temp\\", SIZE_MAX, true, -1, false, kMsgNotCreated},
        {"a piece cannot be written", "C:\\Temp\\", SIZE_MAX, false, 0, false, kMsgNotCreated},
        {"commit fails", "C:\\Temp\\", SIZE_MAX, false, -1, true, kMsgNotCreated},
    };
    // One shown log serves every case of both saves; none of them changes the document.
    showLog();
    // The CSV save makes the same checks with the same messages.
    for (const auto& [save, target] :
         {std::pair{&LogLoader::saveLogAsText, "C:\\Temp\\Alarmlog.txt"},
          std::pair{&LogLoader::saveLogAsCsv, "C:\\Temp\\Alarmlog.csv"}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + target);
            boxes.shown.clear();
            // Set in every case, so SIZE_MAX lifts the limit the previous case left.
            files.failWritesAfter(c.writeLimit);
            probe.refuseCreate = c.refuseCreate;
            probe.failWrite = c.failWrite;
            probe.failCommit = c.failCommit;
            probe.pieces.clear();
            // The CSV save asks for a file, the text save for a folder.
            const bool csv = save == &LogLoader::saveLogAsCsv;
            // The CSV save's dialog returns a file path, so a non-empty folder gets the file name
            // added. An empty answer stays a cancel.
            dialogs.answers.push_back(csv && *c.chosen ? std::string(c.chosen) + "Alarmlog.csv"
                                                       : std::string(c.chosen));

            (loader.*save)();
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].text, c.message);
            EXPECT_EQ(boxes.shown[0].caption, "SPEICHERN ABBRUCH");
            EXPECT_EQ(boxes.shown[0].flags, kAbortFlags);
            // After the save abort, the messages' title is back to the one ordinary aborts use.
            EXPECT_EQ(messages.abortTitle, "ABBRUCHINFORMATION");
            EXPECT_FALSE(files.fileExists(target));
        }
    }
}

TEST_F(LoadingTest, CsvSaveWritesTheShownRows) {
    // The second line of the log holds the come and go times of the first record. The first
    // record's text needs CSV quoting (';' and '"'), the second record has no text, and the third
    // starts with '='.
    const std::string log = kPreamble + firstLine("  700012", "T\xFCr \"A\"; offen") + "\r\n" +
                            "  08:15:00  08:20:30\r\n" + firstLine("  700013", "") + "\r\n" +
                            firstLine("  10000", "=Achse") + "\r\n";
    files.putFile(kLogPath, log);
    showLog();
    EXPECT_TRUE(window.enabled[MenuItem::SaveAsCsv]);
    EXPECT_TRUE(window.enabled[MenuItem::Statistics]);
    EXPECT_TRUE(loader.logShown());
    // Only rows 0 and 2 are shown, so the CSV holds running numbers 1 and 3.
    document.showOnlyRows({0, 2});
    dialogs.answers.push_back("C:\\Temp\\Liste.csv");

    loader.saveLogAsCsv();
    ASSERT_EQ(dialogs.calls.back().kind, "save");
    EXPECT_EQ(
        dialogs.calls.back().title,
        "Fehlerprotokoll als *.csv speichern unter ... (Startverzeichnis gleich Quellverzeichnis)");
    EXPECT_EQ(dialogs.calls.back().filter, "CSV-Datei *.csv|*.csv");
    // The save dialog starts in the log's folder without its trailing separator and proposes the
    // base name with ".csv".
    EXPECT_EQ(dialogs.calls.back().startFolder, "D:\\Logs");
    EXPECT_EQ(dialogs.calls.back().fileName, "Alarmlog.csv");
    // The text containing ';' and '"' is quoted, with each '"' doubled. The leading '=' gets an
    // apostrophe in front, and a record with no time line leaves both time fields empty.
    const std::string expected =
        "Lfd.-Nr.;Fehler-Nr.;Kommen Datum;Kommen Zeit;Gehen Datum;Gehen Zeit;L\xF6schen;"
        "Fehlertext\r\n"
        "1;700012;13.11.12;08:15:00;13.11.12;08:20:30;RESET;\"T\xFCr \"\"A\"\"; offen\"\r\n"
        "3;10000;13.11.12;;13.11.12;;RESET;'=Achse\r\n";
    EXPECT_EQ(files.file("C:\\Temp\\Liste.csv"), expected);
    ASSERT_EQ(texts(), std::vector<std::string>{
                           "Die Liste wurde als CSV-Datei gespeichert:\rC:\\Temp\\Liste.csv"});
    EXPECT_EQ(boxes.shown[0].caption, "INFORMATION");

    // Saving over that file asks first; "No" (the default) leaves it as it is.
    const std::string question =
        "Die Datei\rC:\\Temp\\Liste.csv\rgibt es schon.\r\rSoll sie \xFC"
        "berschrieben werden?";
    document.showOnlyRows({1});
    for (const int answer : {mb::kIdNo, mb::kIdYes}) {
        SCOPED_TRACE(answer);
        boxes.shown.clear();
        boxes.answers.push_back(answer);
        dialogs.answers.push_back("C:\\Temp\\Liste.csv");
        loader.saveLogAsCsv();
        ASSERT_FALSE(boxes.shown.empty());
        EXPECT_EQ(boxes.shown[0].text, question);
        EXPECT_EQ(boxes.shown[0].flags & 0x300u, 0x100u);  // the second button, "No", is default
        EXPECT_EQ(boxes.shown.size(), answer == mb::kIdYes ? 2u : 1u);
        // The earlier content differs from any new save, because the shown rows are now only row
        // 1.
        const bool replaced = files.file("C:\\Temp\\Liste.csv") != expected;
        EXPECT_EQ(replaced, answer == mb::kIdYes);
    }
    EXPECT_EQ(files.file("C:\\Temp\\Liste.csv"),
              "Lfd.-Nr.;Fehler-Nr.;Kommen Datum;Kommen Zeit;Gehen Datum;Gehen Zeit;L\xF6schen;"
              "Fehlertext\r\n"
              "2;700013;13.11.12;;13.11.12;;RESET;\r\n");

    dialogs.answers.push_back("");  // a load disables the items again
    loader.loadLogFile(LoadKind::AlarmLog);
    EXPECT_FALSE(loader.logShown());
    // The items stay disabled because the cancelled load ran resetWindow.
    for (MenuItem item : {MenuItem::SaveAsCsv, MenuItem::Statistics, MenuItem::HitsOnly}) {
        EXPECT_FALSE(window.enabled[item]);
    }
}

// Each of the three loads resets the window and the search. Only the first load reaches the
// registry write, so DefaultPath holds its folder.
TEST_F(LoadingTest, LoadFromAPathSkipsOnlyTheDialog) {
    struct Case {
        const char* name;
        const char* path;
        bool loaded;
        std::vector<std::string> messages;
    } cases[] = {
        {"command line", "D:\\Logs\\Alarmlog.com", true, {}},
        {"dropped txt file", "D:\\Logs\\log.txt", false, {std::string(kMsgNotComFile)}},
        {"missing file", "D:\\Logs\\fehlt.com", false, {std::string(kMsgNotReadable)}},
    };
    files.putFile("D:\\Logs\\log.txt", kThreeRecords);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        EXPECT_EQ(loader.loadAndShowAlarmLogFrom(c.path), c.loaded);
        EXPECT_EQ(texts(), c.messages);
        EXPECT_EQ(window.table.rowCount(), c.loaded ? 3 : 0);
        EXPECT_EQ(window.fileName, c.loaded ? c.path : "kein File geladen");
    }
    // No path load opens a dialog.
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(defaultPath(), "D:\\Logs\\");
    EXPECT_EQ(searchResets, 3);
}

TEST_F(LoadingTest, ViewErrorTextsShowsWhateverTheLoadRead) {
    struct Case {
        const char* name;
        const char* chosen;
        std::vector<std::string> messages;
        std::size_t rows;
    } cases[] = {
        {"file read", "D:\\Logs\\Alarmlog.com", {}, 7},
        {"too few lines: shown all the same",
         "D:\\Alt\\drei.com",
         {std::string(kMsgTooFewLines)},
         3},
        {"cancelled", "", {std::string(kMsgLoadCancelled)}, 0},
        {"refused extension", "D:\\Logs\\log.txt", {std::string(kMsgNotComFile)}, 0},
    };
    // Three lines: too few for a load to succeed, yet still handed to the error-text table.
    files.putFile("D:\\Alt\\drei.com", "10000 \"A\"\r\nb\r\nc\r\n");
    files.putFile("D:\\Logs\\log.txt", kThreeRecords);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a shown alarm log, so the test sees the reset that viewErrorTexts
        // causes.
        showLog();
        boxes.shown.clear();
        dialogs.answers.push_back(c.chosen);

        loader.viewErrorTexts();
        EXPECT_EQ(texts(), c.messages);
        EXPECT_FALSE(window.alarmTableVisible);
        // 7 lines for the alarm log, 3 for the short file, and 0 when the dialog was cancelled or
        // the extension refused, because those failures leave the lines reset.
        EXPECT_EQ(window.errorTexts.size(), c.rows);
        EXPECT_EQ(window.fileName, "kein File geladen");
        EXPECT_FALSE(window.enabled[MenuItem::SaveAsText]);
    }
    EXPECT_EQ(dialogs.calls.back().title, "Auswahl der Fehlertextdatei");
}

TEST_F(LoadingTest, FailedAlarmLogLoadKeepsTheErrorTextTableInView) {
    // The first answer loads the error texts; the empty second answer cancels the alarm-log load,
    // so showAlarmLog never runs and the alarm table stays hidden.
    dialogs.answers = {"D:\\Logs\\Alarmlog.com", ""};
    loader.viewErrorTexts();
    ASSERT_FALSE(window.alarmTableVisible);
    EXPECT_FALSE(loader.loadAndShowAlarmLog());
    EXPECT_FALSE(window.alarmTableVisible);
}

TEST_F(LoadingTest, SaveStreamsTheRowsInPieces) {
    // About 6 MB of converted text; one alarm text is longer than a piece.
    std::string log = kPreamble;
    // 1.5 times kSaveChunkBytes (1,572,864 bytes), so record 5000 takes the path that writes its
    // text straight from the document.
    const std::string longText(kSaveChunkBytes + kSaveChunkBytes / 2, 'L');
    // 10,000 records of about 340 bytes each, plus the long one.
    for (int i = 0; i < 10000; ++i) {
        log += firstLine(std::to_string(700000 + i),
                         i == 5000 ? longText : std::string(300, 'a' + i % 26)) +
               "\r\n";
    }
    files.putFile(kLogPath, log);
    showLog();
    dialogs.answers.push_back("C:\\Temp\\");

    loader.saveLogAsText();
    EXPECT_TRUE(boxes.shown.empty()) << ::testing::PrintToString(texts());
    const std::string expected = formatConvertedText(kLogPath, window.table.records(), clock.local);
    EXPECT_EQ(files.file("C:\\Temp\\Alarmlog.txt"), expected);
    ASSERT_GE(probe.pieces.size(), 4u);
    // Every piece but the last reaches the piece size by at most one record; the long text
    // and the piece before it go out as they are.
    int longPieces = 0;
    // The last piece holds the rest and the trailer, so only the pieces before it are checked.
    for (std::size_t i = 0; i + 1 < probe.pieces.size(); ++i) {
        if (probe.pieces[i] == longText.size()) {
            ++longPieces;
            continue;
        }
        // The piece written just before the long text holds whatever had gathered, so it may fall
        // short of the piece size.
        if (probe.pieces[i + 1] != longText.size()) {
            EXPECT_GE(probe.pieces[i], kSaveChunkBytes) << i;
        }
        // A piece goes out as soon as it reaches kSaveChunkBytes, so it can pass that size by at
        // most one record, which is well under 1000 bytes here.
        EXPECT_LT(probe.pieces[i], kSaveChunkBytes + 1000) << i;
    }
    EXPECT_EQ(longPieces, 1);
}

TEST_F(LoadingTest, LoadThatRunsOutOfMemoryLeavesTheViewerWithoutFile) {
    struct Case {
        const char* name;
        bool reading, filling;
    } cases[] = {
        {"reading the file", true, false},
        {"filling the table", false, true},
    };
    // Each case first shows the log, then fails the next load while the file is read or while the
    // table is filled.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showLog();
        boxes.shown.clear();
        probe.readRunsOutOfMemory = c.reading;
        // Makes the fake table's next fill throw std::bad_alloc.
        window.table.failNextFill = c.filling;
        dialogs.answers.push_back(kLogPath);

        EXPECT_FALSE(loader.loadAndShowAlarmLog());
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(
            boxes.shown[0].text,
            "Nicht gen\xFCgend Arbeitsspeicher, um das File\rD:\\Logs\\Alarmlog.com\rzu laden.");
        EXPECT_EQ(boxes.shown[0].flags, kAbortFlags);
        expectWindowWithoutFile();
        // outOfMemory runs resetWindow, which drops whatever lines were read.
        EXPECT_EQ(loader.loaded().lines.size(), 0u);

        // The viewer goes on: the next load works.
        probe.readRunsOutOfMemory = false;
        boxes.shown.clear();
        showLog();
        EXPECT_EQ(window.table.rowCount(), 3);
        EXPECT_EQ(window.fileName, kLogPath);
    }
}

// 41 spaces plus (4 << 20) - 40 'y' gives a line of 4 MiB + 1 bytes.
TEST_F(LoadingTest, ALogTheConverterRefusesIsNotShown) {
    // A text line one byte longer than the converter takes, as line 6.
    files.putFile(kLogPath, kPreamble + firstLine("  700012", "Anfang") + "\r\n" +
                                std::string(41, ' ') + std::string((4u << 20) - 40, 'y') + "\r\n");
    dialogs.answers.push_back(kLogPath);
    EXPECT_FALSE(loader.loadAndShowAlarmLog());
    EXPECT_EQ(texts(), std::vector<std::string>{
                           "D:\\Logs\\Alarmlog.com\rZeile 6: Zeile l\xE4nger als 4 MB, die Datei "
                           "wird nicht umgewandelt."});
    expectWindowWithoutFile();
    // The refusal runs resetWindow, so logShown stays false.
    EXPECT_FALSE(loader.logShown());
}

TEST_F(LoadingTest, LongAlarmTextIsCutOnlyInTheDetailLine) {
    // 5000 characters: longer than the detail line takes, yet below kSaveChunkBytes, so the save
    // writes it through the ordinary path.
    std::string text(5000, 'x');
    text.replace(0, 10, "Anfang -- ");
    files.putFile(kLogPath, kPreamble + firstLine("  700012", text) + "\r\n");
    showLog();
    window.table.selectRow(0);

    showSelectedRow(window);
    EXPECT_EQ(window.detailText, text.substr(0, kDetailTextLimit));
    EXPECT_EQ(window.detailNumber, "700012");
    // The document keeps the whole text; only the detail line cuts it.
    EXPECT_EQ(document.cell(0, 6), text);
    dialogs.answers.push_back("C:\\Temp\\");
    loader.saveLogAsText();
    EXPECT_NE(
        files.file("C:\\Temp\\Alarmlog.txt").value_or("").find("Fehlertext   : " + text + "\r\n"),
        std::string::npos);
}

TEST_F(LoadingTest, DetailLineShowsADataRowOrKeineAuswahl) {
    files.putFile(kLogPath, kThreeRecords);
    showLog();
    struct Case {
        int selected;
        const char *row, *number, *text;
    };
    // -1 and 3 both lie outside the three data rows (indexes 0 to 2), so the detail shows "keine
    // Auswahl" with an empty number and text.
    const Case cases[] = {
        {1, "2", "700013", "Not-Aus"},
        {-1, "keine Auswahl", "", ""},  // a click beside the rows: not the column titles
        {3, "keine Auswahl", "", ""},   // past the last row
    };
    for (const Case& c : cases) {
        window.table.selected = c.selected;
        showSelectedRow(window);
        EXPECT_EQ(window.detailRow, c.row) << c.selected;
        EXPECT_EQ(window.detailNumber, c.number) << c.selected;
        EXPECT_EQ(window.detailText, c.text) << c.selected;
    }
}

}  // namespace
}  // namespace karvelo
