/*
 * Drives ViewerCommands against fake windows, scripted dialogs and an in-memory file system to
 * check the log comparison. The fixture shows Neu.com and keeps whatever showComparison receives.
 * Each case answers the scripted open or folder dialog, then checks the comparison's rows and
 * summary, and which log counts as earlier. Other cases check that statistics are kept only while
 * the same log is shown and that failed or cancelled second loads leave the shown log untouched.
 * The last case checks how the view sorts, colours and saves itself as CSV.
 */
#include <gtest/gtest.h>

#include <optional>

#include "common/install_record.hpp"
#include "viewer/app/commands.hpp"
#include "viewer/app/compare_view.hpp"
#include "viewer/app/testing/fake_main_window.hpp"
#include "viewer/app/testing/fake_search_dialog.hpp"
#include "viewer/app/testing/viewer_world.hpp"
#include "viewer/core/log_file_check.hpp"

namespace karvelo {
namespace {

// A log of the control: four head lines, then per record its first line and its time line.
std::string logOf(std::initializer_list<std::string_view> records) {
    // Four head lines, then the given records, each ended by CRLF.
    std::string log = "Kopf\r\n2\r\n3\r\n4\r\n";
    for (const std::string_view r : records) log += std::string(r) + "\r\n";
    return log;
}

// Three records on 20.11.12: alarm 700012 lasting 10 seconds, and alarm 300 twice at one second
// each.
const std::string kShown = logOf({
    "  70001220.11.12 - 20.11.12  RESET      :   T\xFCr zu",
    "  08:15:00  08:15:10",
    "     30020.11.12 - 20.11.12  RESET      :   Druck",
    "  09:00:00  09:00:01",
    "     30020.11.12 - 20.11.12  RESET      :   Druck",
    "  10:00:00  10:00:01",
});
// Two records on 13.11.12: alarm 700012 for 5:30, and alarm 25000 for 30 minutes, cleared by POWER
// ON.
const std::string kEarlier = logOf({
    "  70001213.11.12 - 13.11.12  RESET      :   T\xFCr offen",
    "  08:15:00  08:20:30",
    "   2500013.11.12 - 13.11.12  POWER ON   :   Achse X1",
    "  23:00:00  23:30:00",
});

class Compare : public ::testing::Test {
  protected:
    void SetUp() override {
        world.registry.RegistryCreateKey(kCurrentUser, record::kProgramKey);
        files.putFile("D:\\Logs\\Neu.com", kShown);
        files.putFile("D:\\Alt\\Alt.com", kEarlier);
        commands.showComparison = [this](LogComparison c) { shown = std::move(c); };
        // Opening the file directly shows its three records before each case starts.
        commands.openFile("D:\\Logs\\Neu.com");
        ASSERT_EQ(window.table.rowCount(), 3);
    }
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        CompareView view(*shown);
        for (int row = 0; row < view.rowCount(); ++row) {
            std::string line;
            for (int c = 0; c < kCompareColumnCount; ++c) line += view.cell(row, c) + "|";
            out.push_back(line);
        }
        return out;
    }

    testing::FakeMainWindow window;
    testing::ScriptedFileDialogs dialogs;
    testing::ScriptedSearchDialog searchDialog;
    testing::ViewerWorld world;
    testing::ScriptedMessageBoxes& boxes = world.boxes;
    testing::MemoryFileSystem& files = world.files;
    ViewerCommands commands{window,         dialogs,     searchDialog, world.messages,
                            world.registry, world.files, world.clock};
    std::optional<LogComparison> shown;
};

TEST_F(Compare, SecondLogFromTheOpenDialogIsComparedWithTheShownOne) {
    EXPECT_TRUE(window.enabled[MenuItem::Compare]);
    // The open dialog's scripted answer is the second log.
    dialogs.answers.push_back("D:\\Alt\\Alt.com");
    commands.dispatch(kCmdCompare);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].kind, "open");
    EXPECT_EQ(dialogs.calls[0].title, kCompareDialogTitle);
    // The dialog starts in the shown log's folder, trailing backslash included.
    EXPECT_EQ(dialogs.calls[0].startFolder, "D:\\Logs\\");
    EXPECT_TRUE(boxes.shown.empty());
    ASSERT_TRUE(shown.has_value());
    // The log chosen second is the earlier one.
    EXPECT_TRUE(shown->swapped);
    // Alarm 300 has 0 records before and 2 after, a difference of 2, and a total of 0:00:02 from
    // two one-second records. 700012 keeps one record but drops from 0:05:30 to 0:00:10 and shows
    // the later log's text. 25000 falls from one record to none, a difference of -1.
    EXPECT_EQ(rows(), (std::vector<std::string>{
                          "300|0|2|2||0:00:02|Druck|",
                          "700012|1|1|0|0:05:30|0:00:10|T\xFC"
                          "r zu|",
                          "25000|1|0|-1|0:30:00||Achse X1|",
                      }));
    // Each side gives its file name, its record count and its first and last times.
    EXPECT_EQ(CompareView(*shown).summary(),
              "vorher: Alt.com (2 Eintr\xE4ge, 13.11.12 / 08:15:00 bis 13.11.12 / 23:30:00);  "
              "nachher: Neu.com (3 Eintr\xE4ge, 20.11.12 / 08:15:00 bis 20.11.12 / 10:00:01)");
    EXPECT_EQ(window.fileName, "D:\\Logs\\Neu.com");
    EXPECT_EQ(window.table.rowCount(), 3);
}

// The shown log's statistics are kept from one F7 or F8 to the next, never beyond a load:
// once another log is shown, the statistics and the comparison are that log's.
TEST_F(Compare, StatisticsKeptOnlyWhileTheSameLogIsShown) {
    // Asking once counts the shown log, and the comparison below reuses that count.
    EXPECT_EQ(commands.shownStatistics().records, 3u);
    // Earlier statuses are cleared, so only the comparison's own waits are recorded.
    window.busyStatuses.clear();
    dialogs.answers.push_back("D:\\Alt\\Alt.com");
    commands.dispatch(kCmdCompare);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->after.name, "Neu.com");
    EXPECT_EQ(shown->after.records, 3u);
    // The shown log's statistics were kept: only the second log was read (and counted).
    EXPECT_EQ(window.busyStatuses, std::vector<std::string>{std::string(kReadingLog)});
    const std::vector<std::string> neuAfterAlt = rows();

    // Opening Alt.com replaces the shown log, so the statistics and the comparison must now be
    // Alt.com's.
    commands.openFile("D:\\Alt\\Alt.com");
    ASSERT_EQ(window.table.rowCount(), 2);
    const LogStatistics& now = commands.shownStatistics();
    EXPECT_EQ(now.records, 2u);
    // Two distinct alarm numbers, and 08:15:00 to 23:30:00 on the same day spans 15:15:00.
    EXPECT_EQ(statisticsSummary(now),
              "2 Eintr\xE4ge, 2 verschiedene Fehlernummern, Zeitraum: 13.11.12 / 08:15:00 bis "
              "13.11.12 / 23:30:00 (15:15:00)");
    shown.reset();
    dialogs.answers.push_back("D:\\Logs\\Neu.com");
    commands.dispatch(kCmdCompare);
    ASSERT_TRUE(shown.has_value());
    // This time the second log is the later one, so nothing is swapped. The rows still come out
    // the same as in the other order.
    EXPECT_FALSE(shown->swapped);
    EXPECT_EQ(shown->before.name, "Alt.com");
    EXPECT_EQ(shown->before.records, 2u);
    EXPECT_EQ(shown->after.records, 3u);
    EXPECT_EQ(rows(), neuAfterAlt);
}

TEST_F(Compare, AFailedSecondLoadLeavesTheShownLog) {
    // Only three lines, which the load rejects as too few.
    files.putFile("D:\\Alt\\kurz.com", "1\r\n2\r\n3\r\n");
    files.putFile("D:\\Alt\\log.txt", kEarlier);
    // An empty answer cancels; the other cases are a name without .com, a missing file and a file
    // that is too short. Each must show exactly its one message and leave Neu.com shown, with its
    // first text and the compare entry enabled.
    const struct {
        const char* chosen;  // "" cancels
        std::string_view message;
    } cases[] = {
        {"", kMsgLoadCancelled},
        {"D:\\Alt\\log.txt", kMsgNotComFile},
        {"D:\\Alt\\fehlt.com", kMsgNotReadable},
        {"D:\\Alt\\kurz.com", kMsgTooFewLines},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        boxes.shown.clear();
        dialogs.answers.push_back(c.chosen);
        commands.dispatch(kCmdCompare);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, c.message);
        EXPECT_FALSE(shown.has_value());
        EXPECT_EQ(window.fileName, "D:\\Logs\\Neu.com");
        EXPECT_EQ(window.table.rowCount(), 3);
        EXPECT_EQ(commands.document().cell(0, 6), "T\xFCr zu");
        EXPECT_TRUE(window.enabled[MenuItem::Compare]);
    }
}

TEST_F(Compare, NothingWithoutAShownLog) {
    dialogs.answers.push_back("");
    commands.dispatch(kCmdLoad);  // cancelled: no log shown any more
    // With no log shown, the compare entry is disabled, and dispatching the command anyway opens
    // no dialog.
    EXPECT_FALSE(window.enabled[MenuItem::Compare]);
    dialogs.calls.clear();
    commands.dispatch(kCmdCompare);
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_FALSE(shown.has_value());
}

TEST_F(Compare, ViewSortsColoursAndSavesTheRowsAsShown) {
    dialogs.answers.push_back("D:\\Alt\\Alt.com");
    commands.dispatch(kCmdCompare);
    ASSERT_TRUE(shown.has_value());
    CompareView view(*shown);
    // Row 0 is new (300) and row 2 is gone (25000). Row 1 is unchanged (700012) and gets -1,
    // meaning no colour.
    EXPECT_EQ(view.rowColour(0), compareRowColour(AlarmChange::New));
    EXPECT_EQ(view.rowColour(1), -1);
    EXPECT_EQ(view.rowColour(2), compareRowColour(AlarmChange::Gone));
    // More records also get a colour; fewer records get none.
    EXPECT_NE(compareRowColour(AlarmChange::More), -1);
    EXPECT_EQ(compareRowColour(AlarmChange::Fewer), -1);

    view.sortBy(0);  // alarm number, ascending
    // Numeric order puts 300 before 25000, which plain string order would reverse.
    EXPECT_EQ(view.alarmNo(0), "300");
    EXPECT_EQ(view.alarmNo(2), "700012");
    // Sorting the same column again reverses the order.
    view.sortBy(0);
    EXPECT_EQ(view.alarmNo(0), "700012");
    EXPECT_TRUE(view.descending());

    files.addFolder("E:\\Ablage");
    dialogs.answers.push_back("E:\\Ablage");
    commands.saveComparison(view);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(dialogs.calls.back().kind, "folder");
    // The folder dialog starts in the shown log's folder, with the trailing backslash removed.
    EXPECT_EQ(dialogs.calls.back().startFolder, "D:\\Logs");
    // The CSV keeps the descending order shown. It is named from the earlier log's name, then the
    // later one's, each without its extension.
    EXPECT_EQ(files.file("E:\\Ablage\\Vergleich_Alt_Neu.csv"),
              "Fehler-Nr.;vorher;nachher;Differenz;Gesamtdauer vorher;Gesamtdauer "
              "nachher;Fehlertext\r\n"
              "700012;1;1;0;0:05:30;0:00:10;T\xFCr zu\r\n"
              "25000;1;0;-1;0:30:00;;Achse X1\r\n"
              "300;0;2;2;;0:00:02;Druck\r\n");

    const struct {
        const char* folder;  // "" cancels
        std::string_view message;
    } failures[] = {{"", kMsgNoSaveFolder}, {"Q:\\fehlt", kMsgNotCreated}};
    for (const auto& f : failures) {
        boxes.shown.clear();
        dialogs.answers.push_back(f.folder);
        commands.saveComparison(view);
        ASSERT_EQ(boxes.shown.size(), 1u) << f.folder;
        EXPECT_EQ(boxes.shown[0].text, f.message);
        EXPECT_EQ(boxes.shown[0].caption, "SPEICHERN ABBRUCH");
    }
}

}  // namespace
}  // namespace karvelo
