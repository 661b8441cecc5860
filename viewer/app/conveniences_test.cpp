// Copying rows, going to a row by number or time, and the recently opened logs: the rules
// and the commands over a main window, dialogs and message boxes in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "common/install_record.hpp"
#include "common/testing/memory_file_system.hpp"
#include "common/testing/memory_key_value_store.hpp"
#include "common/testing/scripted_message_boxes.hpp"
#include "common/text.hpp"
#include "viewer/app/commands.hpp"
#include "viewer/app/copy_rows.hpp"
#include "viewer/app/go_to.hpp"
#include "viewer/app/recent_logs.hpp"
#include "viewer/app/testing/fake_main_window.hpp"
#include "viewer/app/testing/fake_search_dialog.hpp"
#include "viewer/app/testing/viewer_world.hpp"

namespace karvelo {
namespace {

// An alarm log whose records came at these times ("dd.mm.yy", "hh:mm:ss"); record n has
// alarm number 700000 + n and the text "Meldung n".
std::string logWithTimes(const std::vector<std::pair<const char*, const char*>>& times) {
    // A fixed header ahead of the records; each record then takes two CRLF lines.
    std::string log =
        "ALARMPROTOKOLL  NCU 1\r\nAlarmhistorie\r\nNummer  Kommen      Gehen     Text\r\n"
        "----------\r\n";
    int n = 0;
    for (const auto& [date, time] : times) {
        ++n;
        // snprintf stops at sizeof line, so an unexpectedly long date or time would be cut short
        // rather than overrun the buffer.
        char line[160];
        // Come and go get the same date here, and the following line the same time twice, so both
        // cells read like "13.11.12 / 08:15:00".
        std::snprintf(line, sizeof line, "  %6d%s - %s  RESET      :   Meldung %d\r\n", 700000 + n,
                      date, date, n);
        log += line;
        std::snprintf(line, sizeof line, "  %s  %s\r\n", time, time);
        log += line;
    }
    return log;
}

// Wires ViewerCommands to an in-memory window, dialogs, file system, registry and clock. Members
// initialise in declaration order, so world must precede the references and commands that bind to
// its parts.
struct Rig {
    testing::FakeMainWindow window;
    testing::ScriptedFileDialogs fileDialogs;
    testing::ScriptedSearchDialog searchDialog;
    testing::ViewerWorld world;
    testing::ScriptedMessageBoxes& boxes = world.boxes;
    testing::MemoryFileSystem& files = world.files;
    ViewerCommands commands{window,         fileDialogs, searchDialog, world.messages,
                            world.registry, world.files, world.clock};

    // Creates the program's settings key up front, so settings written under record::kProgramKey
    // during a test have their key.
    Rig() { world.registry.RegistryCreateKey(kCurrentUser, record::kProgramKey); }
    // The text goes into the memory file system first, then is opened through the command as a
    // user would.
    void open(const std::string& path, const std::string& log) {
        files.putFile(path, log);
        commands.openFile(path);
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& box : boxes.shown) out.push_back(box.text);
        return out;
    }
};

// Times out of order, two at the same minute.
const std::vector<std::pair<const char*, const char*>> kTimes = {
    {"13.11.12", "08:15:00"}, {"13.11.12", "14:01:45"}, {"13.11.12", "09:01:12"},
    {"14.11.12", "07:00:00"}, {"13.11.12", "09:01:12"},
};

TEST(GoTo, ParsesARunningNumberOrADateWithOrWithoutTime) {
    using Kind = GoToEntry::Kind;
    struct Case {
        const char* text;
        GoToEntry entry;
    };
    const Case cases[] = {
        {"125", {Kind::RunningNumber, 125, 0}},
        {"  7 ", {Kind::RunningNumber, 7, 0}},
        {"13.11.12 08:15", {Kind::Time, 0, 20121113081500}},
        {"13.11.12", {Kind::Time, 0, 20121113000000}},
        {"13.11.12 / 08:15:30", {Kind::Time, 0, 20121113081530}},
        {"1.2.2013 8:05", {Kind::Time, 0, 20130201080500}},
        {"31.12.99 23:59", {Kind::Time, 0, 19991231235900}},
        {"29.02.12", {Kind::Time, 0, 20120229000000}},
        {"", {}},
        {"0", {}},
        {"12345678901", {}},  // longer than any running number
        {"-3", {}},
        {"29.02.13", {}},  // no leap year
        {"13.13.12", {}},
        {"13.11.12 24:00", {}},
        {"13.11.12 08", {}},
        {"13.11.123", {}},
        {"08:15", {}},
        {"Zeile 5", {}},
    };
    // Streaming the text into the failure names the case that broke.
    for (const Case& c : cases) EXPECT_EQ(parseGoToEntry(c.text), c.entry) << c.text;
    EXPECT_EQ(comeTime("13.11.12 / 08:15:00"), 20121113081500);
    // A Kommen cell without a date still holds " / "; comeTime needs a date, so it gives nothing.
    EXPECT_EQ(comeTime(" / "), std::nullopt);  // a record without a time
}

// Rows keep the log's order: 08:15:00, 14:01:45, 09:01:12, next day 07:00:00, 09:01:12.
TEST(GoTo, FindsTheRowOfANumberOrTheFirstRecordAtOrAfterATime) {
    Rig rig;
    rig.open("D:\\Logs\\a.com", logWithTimes(kTimes));
    const AlarmDocument& document = rig.commands.document();
    ASSERT_EQ(document.rowCount(), 5);
    struct Case {
        const char* text;
        std::optional<int> row;
    };
    // "6" exceeds the five rows. For "08:16" the earliest later time is 09:01:12 at rows 2 and 4,
    // and the upper one, row 2, wins. At "09:01:13" the next time is 14:01:45 in row 1. After next
    // day 07:00:00 nothing came.
    const Case cases[] = {
        {"4", 3},
        {"5", 4},
        {"6", std::nullopt},
        {"13.11.12", 0},
        {"13.11.12 08:16", 2},  // 09:01:12, the upper of the two
        {"13.11.12 09:01:12", 2},
        {"13.11.12 09:01:13", 1},
        {"14.11.12", 3},
        {"14.11.12 07:00:01", std::nullopt},
        {"nichts", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(goToRow(document, parseGoToEntry(c.text)), c.row) << c.text;

    // Only some rows shown: a hidden number leads nowhere, a time to the next shown row.
    rig.commands.document().showOnlyRows({1, 3});
    // With log rows 1 and 3 shown, running number 2 is log row 1, now shown row 0; number 3 is log
    // row 2, which is hidden.
    EXPECT_EQ(goToRow(document, parseGoToEntry("2")), 0);
    EXPECT_EQ(goToRow(document, parseGoToEntry("3")), std::nullopt);
    // Only 14:01:45 (shown row 0) and next day 07:00 (shown row 1) remain; the earlier of the two
    // wins.
    EXPECT_EQ(goToRow(document, parseGoToEntry("13.11.12 08:16")), 0);
}

TEST(GoTo, CommandSelectsAndScrollsOrTellsWhyNot) {
    Rig rig;
    std::optional<std::string> typed;
    // The prompt is replaced by whatever typed holds; nullopt stands for a cancelled prompt.
    rig.commands.askGoTo = [&] { return typed; };
    // No box is cleared before the first check below, so that check also proves this dispatch
    // showed nothing.
    rig.commands.dispatch(kCmdGoTo);  // no log: not asked
    rig.open("D:\\Logs\\a.com", logWithTimes(kTimes));
    ASSERT_TRUE(rig.window.enabled[MenuItem::GoTo]);

    typed = "13.11.12 08:16";
    rig.commands.dispatch(kCmdGoTo);
    EXPECT_EQ(rig.window.table.selected, 2);
    EXPECT_EQ(rig.window.table.scrolls.back(), 2);
    // The detail pane names running number 3, one more than the zero-based row 2.
    EXPECT_EQ(rig.window.detailRow, "3");
    EXPECT_TRUE(rig.texts().empty());

    struct Case {
        const char* typed;
        const char* message;
    };
    // A number past the five rows, a date with no record at or after it, and text that parses as
    // nothing. The blank after "15.11.12" is trimmed out of the message.
    const Case cases[] = {
        {"77", "Eine Zeile mit der laufenden Nummer 77 wird nicht angezeigt."},
        {"15.11.12 ", "Keine Meldung kam am 15.11.12 oder sp\xE4ter."},
        {"gestern",
         "Bitte eine laufende Nummer (z. B. 125) oder ein Datum\rmit Uhrzeit (z. B. "
         "13.11.12 08:15) eingeben."},
    };
    for (const Case& c : cases) {
        rig.boxes.shown.clear();
        typed = c.typed;
        rig.commands.dispatch(kCmdGoTo);
        EXPECT_EQ(rig.texts(), std::vector<std::string>{c.message}) << c.typed;
        // A failed go-to keeps the earlier selection on row 2.
        EXPECT_EQ(rig.window.table.selected, 2) << c.typed;  // the selection stays
    }
    rig.boxes.shown.clear();
    // A cancelled prompt shows no message at all.
    typed.reset();  // cancelled
    rig.commands.dispatch(kCmdGoTo);
    EXPECT_TRUE(rig.texts().empty());
}

TEST(CopyRows, TitlesFirstThenOneTabSeparatedLinePerRow) {
    Rig rig;
    std::string log = logWithTimes({{"13.11.12", "08:15:00"}, {"13.11.12", "09:00:00"}});
    // An umlaut stays a Windows-1252 byte; a tab inside a text would break the columns.
    log.replace(log.find("Meldung 2"), 9, "K\xFChlung\t2");
    rig.open("D:\\Logs\\a.com", log);
    std::vector<std::string> copied;
    rig.commands.copyText = [&](const std::string& text) { copied.push_back(text); };

    // -1 means no selection, so the command copies nothing.
    rig.window.table.selected = -1;
    rig.commands.dispatch(kCmdCopyRows);  // nothing selected: nothing copied
    EXPECT_TRUE(copied.empty());

    const std::vector<int> rows = {0, 1};
    // The title line comes first; the tab inside the second text comes out as a space, keeping six
    // cells per line.
    EXPECT_EQ(copiedRowsText(rig.commands.document(), rows),
              "Lfd.-Nr.\tFehler-Nr.\tKommen\tGehen\tL\xF6schen\tFehlertext\r\n"
              "1\t700001\t13.11.12 / 08:15:00\t13.11.12 / 08:15:00\tRESET\tMeldung 1\r\n"
              "2\t700002\t13.11.12 / 09:00:00\t13.11.12 / 09:00:00\tRESET\tK\xFChlung 2\r\n");
    // With only row 1 selected, the command copies that one row under the titles.
    rig.window.table.selected = 1;
    rig.commands.dispatch(kCmdCopyRows);
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0],
              "Lfd.-Nr.\tFehler-Nr.\tKommen\tGehen\tL\xF6schen\tFehlertext\r\n"
              "2\t700002\t13.11.12 / 09:00:00\t13.11.12 / 09:00:00\tRESET\tK\xFChlung "
              "2\r\n");
}

TEST(RecentLogs, MostRecentFirstEightAtMostEachPathOnce) {
    RecentLogs recent;
    // Ten opens into eight slots: log10 first, log3 last, and log1 and log2 dropped.
    for (int i = 1; i <= 10; ++i) recent.opened("D:\\Logs\\log" + std::to_string(i) + ".com");
    ASSERT_EQ(recent.paths().size(), 8u);
    EXPECT_EQ(recent.paths().front(), "D:\\Logs\\log10.com");
    EXPECT_EQ(recent.paths().back(), "D:\\Logs\\log3.com");
    // Paths match regardless of case, so this moves the existing log5 entry to the front in its
    // new spelling instead of adding a ninth.
    recent.opened("d:\\logs\\LOG5.COM");  // the same file in other letters moves up
    EXPECT_EQ(recent.paths().size(), 8u);
    EXPECT_EQ(recent.paths().front(), "d:\\logs\\LOG5.COM");
    EXPECT_EQ(
        std::count_if(recent.paths().begin(), recent.paths().end(),
                      [](const std::string& p) { return upperAnsi(p) == "D:\\LOGS\\LOG5.COM"; }),
        1);
    recent.remove("D:\\Logs\\log10.com");
    EXPECT_EQ(recent.paths().size(), 7u);
    // The number becomes the menu accelerator, and the literal "&" in the path is doubled so it
    // shows instead of underlining.
    EXPECT_EQ(recentLogMenuText(3, "D:\\A&B\\x.com"), "&3  D:\\A&&B\\x.com");

    // Kept in the settings key and read back in order; gaps and doubles are skipped.
    testing::MemoryKeyValueStore store;
    HelperError error;
    RegistryHelper registry{store, error};
    registry.RegistryCreateKey(kCurrentUser, record::kProgramKey);
    recent.save(registry);
    RecentLogs read;
    read.load(registry);
    EXPECT_EQ(read.paths(), recent.paths());
    // After the removal seven paths remain, so the eighth slot reads back empty.
    EXPECT_EQ(registry.RegistryReadText(kCurrentUser, record::kProgramKey, "RecentLog8"), "");
    // By hand: the second entry emptied, the fourth and fifth naming logs listed already.
    registry.RegistryWriteText(kCurrentUser, record::kProgramKey, "RecentLog2", "");
    registry.RegistryWriteText(kCurrentUser, record::kProgramKey, "RecentLog4",
                               "D:\\LOGS\\log9.com");
    registry.RegistryWriteText(kCurrentUser, record::kProgramKey, "RecentLog5",
                               "d:\\logs\\LOG8.com");
    // The slots now hold LOG5, empty, log8, log9, LOG8, log4, log3. The empty one is skipped and
    // LOG8 repeats log8 regardless of case, giving five paths; log7 and log6 were overwritten.
    read.load(registry);
    EXPECT_EQ(read.paths(), (std::vector<std::string>{"d:\\logs\\LOG5.COM", "D:\\Logs\\log8.com",
                                                      "D:\\LOGS\\log9.com", "D:\\Logs\\log4.com",
                                                      "D:\\Logs\\log3.com"}));
}

TEST(RecentLogs, LoadsAddTheLogAndAGoneLogIsRemovedWithAMessage) {
    Rig rig;
    const std::string log = logWithTimes({{"13.11.12", "08:15:00"}});
    rig.open("D:\\Logs\\a.com", log);
    rig.open("D:\\Logs\\b.com", log);
    // "zu kurz" is too short to load as a log.
    rig.files.putFile("D:\\Logs\\kaputt.com", "zu kurz");
    rig.commands.openFile("D:\\Logs\\kaputt.com");  // a failed load is not listed
    // Most recent first, and the failed kaputt.com is not there.
    EXPECT_EQ(rig.window.recentLogs,
              (std::vector<std::string>{"D:\\Logs\\b.com", "D:\\Logs\\a.com"}));
    rig.boxes.shown.clear();

    // At the next start the list is read back; the second entry opens its log.
    rig.window.recentLogs.clear();
    // Rebuilds the menu list from the settings, as at a program start.
    rig.commands.loadRecentLogs();
    EXPECT_EQ(rig.window.recentLogs,
              (std::vector<std::string>{"D:\\Logs\\b.com", "D:\\Logs\\a.com"}));
    // kCmdRecentLog1 + 1 is the second entry, a.com; opening it moves a.com to the front.
    rig.commands.dispatch(kCmdRecentLog1 + 1);
    EXPECT_EQ(rig.window.fileName, "D:\\Logs\\a.com");
    EXPECT_EQ(rig.window.recentLogs,
              (std::vector<std::string>{"D:\\Logs\\a.com", "D:\\Logs\\b.com"}));

    // b.com is gone: a message names it, the list forgets it, the shown log stays.
    ASSERT_TRUE(rig.files.deleteFile("D:\\Logs\\b.com"));
    // The second entry is now b.com, which no longer exists.
    rig.commands.dispatch(kCmdRecentLog1 + 1);
    ASSERT_EQ(rig.texts().size(), 1u);
    EXPECT_NE(rig.texts()[0].find("D:\\Logs\\b.com"), std::string::npos);
    EXPECT_EQ(rig.window.recentLogs, std::vector<std::string>{"D:\\Logs\\a.com"});
    EXPECT_EQ(rig.window.fileName, "D:\\Logs\\a.com");
    // The removal also reached the settings: a fresh list loaded from the registry holds only
    // a.com.
    RecentLogs stored;
    stored.load(rig.world.registry);
    EXPECT_EQ(stored.paths(), std::vector<std::string>{"D:\\Logs\\a.com"});
}

}  // namespace
}  // namespace karvelo
