#include "viewer/app/hits_only.hpp"

#include <gtest/gtest.h>

#include "common/install_record.hpp"
#include "viewer/app/commands.hpp"
#include "viewer/app/testing/fake_main_window.hpp"
#include "viewer/app/testing/fake_search_dialog.hpp"
#include "viewer/app/testing/viewer_world.hpp"

namespace karvelo {
namespace {

// The viewer's commands over a main window, dialogs and message boxes in memory.
struct Rig : testing::ViewerWorld {
    testing::FakeMainWindow window;
    testing::FakeAlarmTable& table = window.table;
    testing::ScriptedFileDialogs fileDialogs;
    testing::ScriptedSearchDialog searchDialog;
    ViewerCommands commands{window, fileDialogs, searchDialog, messages, registry, files, clock};
    Search& search = commands.search();
    AlarmDocument& document = commands.document();

    // Rows numbered 1.. with these alarm numbers.
    explicit Rig(const std::vector<std::string>& alarmNos) {
        std::vector<AlarmRecord> records;
        for (const std::string& no : alarmNos) {
            records.push_back({std::to_string(records.size() + 1), no, "01.02.12 / 10:00:00", " / ",
                               "RESET", "Text " + no});
        }
        document.setRecords(records);
    }
    // Running numbers of the shown rows.
    std::string shown() const {
        std::string numbers;
        for (int row = 0; row < table.rowCount(); ++row)
            numbers += std::string(document.cell(row, 1)) + " ";
        return numbers;
    }
    std::string marked() const {
        std::string numbers;
        for (int row = 0; row < document.log().rowCount(); ++row) {
            if (document.log().colour(row) == kMarkingRed) numbers += std::to_string(row + 1) + " ";
        }
        return numbers;
    }
    void searchFor(const std::string& text) {
        searchDialog.done(text, false);
        commands.dispatch(kCmdNewSearch);
        commands.tableEvent();
    }
};

const std::vector<std::string> kNumbers = {"10",   "2000",  "30",   "20001",
                                           "2000", "12000", "2000", "40"};

TEST(HitsOnlyView, ShowsTheMarkedRowsWithTheirRunningNumbersAndBackAgain) {
    Rig rig(kNumbers);
    rig.searchFor("2000");
    EXPECT_EQ(rig.marked(), "2 4 5 6 7 ");
    rig.table.selectRow(4);  // running number 5

    rig.commands.dispatch(kCmdHitsOnly);
    EXPECT_EQ(rig.shown(), "2 4 5 6 7 ");
    EXPECT_TRUE(rig.window.checked[MenuItem::HitsOnly]);
    EXPECT_EQ(rig.window.searchStatus, "nur markierte Zeilen: 5 von 8 Zeilen werden gezeigt");
    // The selected row stays selected under its new number; the detail line shows it.
    EXPECT_EQ(rig.table.selected, 2);
    EXPECT_EQ(rig.window.detailRow, "5");
    EXPECT_EQ(rig.window.detailText, "Text 2000");
    const struct { int row, logRow; } mapping[] = {{-1, -1}, {0, 1}, {1, 3}, {4, 6}, {5, 8}};
    for (const auto& m : mapping) EXPECT_EQ(rig.document.logRow(m.row), m.logRow) << m.row;
    const struct { int logRow, shownFrom; } from[] = {{0, 0}, {1, 0}, {2, 1}, {4, 2}, {7, 5}};
    for (const auto& f : from)
        EXPECT_EQ(rig.document.shownRowFrom(f.logRow), f.shownFrom) << f.logRow;
    EXPECT_EQ(rig.document.cell(5, 2), "");  // beyond the shown rows
    EXPECT_EQ(rig.document.cell(-1, 1), "Lfd.-Nr.");

    rig.commands.dispatch(kCmdHitsOnly);
    EXPECT_EQ(rig.shown(), "1 2 3 4 5 6 7 8 ");
    EXPECT_FALSE(rig.window.checked[MenuItem::HitsOnly]);
    EXPECT_EQ(rig.window.searchStatus, "alle 8 Zeilen werden gezeigt");
    EXPECT_EQ(rig.table.selected, 4);
    EXPECT_EQ(rig.marked(), "2 4 5 6 7 ");
    EXPECT_TRUE(rig.boxes.shown.empty());
}

TEST(HitsOnlyView, SearchKeysWorkOnTheShownRows) {
    Rig rig(kNumbers);
    rig.searchFor("2000");                      // first hit: running number 2
    rig.commands.dispatch(kCmdContinueSearch);  // running number 4
    rig.commands.dispatch(kCmdHitsOnly);        // shown: 2 4 5 6 7

    EXPECT_EQ(rig.search.position(), 1);
    EXPECT_EQ(rig.search.rowCount(), 5);
    rig.commands.dispatch(kCmdContinueSearch);
    EXPECT_EQ(rig.table.selected, 2);
    rig.commands.tableEvent();
    // The status names the row of the log.
    EXPECT_EQ(rig.window.searchStatus, searchHitStatus(4));
    EXPECT_EQ(rig.window.detailRow, "5");

    // A red mark made while the view is on shows in it.
    rig.commands.dispatch(kCmdContinueSearch);
    rig.commands.dispatch(kCmdContinueSearch);
    EXPECT_EQ(rig.document.cell(rig.table.selected, 1), "7");
    rig.boxes.answers.push_back(mb::kIdYes);  // past the last hit: start again at the top
    rig.commands.dispatch(kCmdContinueSearch);
    EXPECT_EQ(rig.table.selected, 0);
    ASSERT_EQ(rig.boxes.shown.size(), 1u);

    rig.commands.dispatch(kCmdScrollEnd);
    EXPECT_EQ(rig.table.scrolls.back(), 10000);
    rig.commands.dispatch(kCmdScrollTop);
    EXPECT_EQ(rig.table.scrolls.back(), 0);

    // Switched off, F3 goes on after the same row of the log.
    rig.commands.dispatch(kCmdHitsOnly);
    EXPECT_EQ(rig.search.position(), 1);
    EXPECT_EQ(rig.search.rowCount(), 8);
    rig.commands.dispatch(kCmdContinueSearch);
    EXPECT_EQ(rig.table.selected, 3);
}

TEST(HitsOnlyView, ClearingMarksLoadingOrNoMarksShowAllRows) {
    Rig rig(kNumbers);
    // Nothing marked: the view stays off and says why.
    rig.commands.dispatch(kCmdHitsOnly);
    EXPECT_FALSE(rig.document.showsOnlySome());
    ASSERT_EQ(rig.boxes.shown.size(), 1u);
    EXPECT_EQ(rig.boxes.shown[0].text, kMsgNoMarkedRows);

    rig.searchFor("30");
    rig.commands.dispatch(kCmdHitsOnly);
    EXPECT_EQ(rig.shown(), "3 ");
    rig.commands.dispatch(kCmdClearMarks);  // F6
    EXPECT_EQ(rig.shown(), "1 2 3 4 5 6 7 8 ");
    EXPECT_EQ(rig.marked(), "");
    EXPECT_FALSE(rig.window.checked[MenuItem::HitsOnly]);

    rig.searchFor("30");
    rig.commands.dispatch(kCmdHitsOnly);
    rig.commands.openFile("D:\\fehlt.com");  // a load empties the table, whatever it finds
    EXPECT_FALSE(rig.document.showsOnlySome());
    EXPECT_FALSE(rig.window.checked[MenuItem::HitsOnly]);
    EXPECT_EQ(rig.table.rowCount(), 0);
}

TEST(HitsOnlyView, AnAlarmFromTheStatisticsMarksExactlyItsRows) {
    Rig rig(kNumbers);
    rig.searchFor("30");
    rig.commands.dispatch(kCmdHitsOnly);

    rig.commands.showAlarm("2000");
    EXPECT_FALSE(rig.document.showsOnlySome());  // its rows may have been hidden
    EXPECT_EQ(rig.marked(), "2 5 7 ");           // not 20001 or 12000
    EXPECT_EQ(rig.table.selected, 1);
    EXPECT_EQ(rig.table.scrolls.back(), 1);
    EXPECT_EQ(rig.window.searchText, "2000");
    EXPECT_TRUE(rig.window.enabled[MenuItem::ContinueSearch]);
    rig.commands.dispatch(kCmdContinueSearch);
    EXPECT_EQ(rig.table.selected, 4);
    rig.commands.dispatch(kCmdHitsOnly);
    EXPECT_EQ(rig.shown(), "2 5 7 ");
    rig.commands.dispatch(kCmdContinueSearch);
    EXPECT_EQ(rig.table.selected, 2);

    // F2 afterwards presets the number and searches for it as a part again.
    rig.commands.dispatch(kCmdClearMarks);
    rig.searchDialog.done("2000", false);
    rig.commands.dispatch(kCmdNewSearch);
    EXPECT_EQ(rig.searchDialog.presets.back(), "2000");
    EXPECT_EQ(rig.marked(), "2 4 5 6 7 ");
}

}  // namespace
}  // namespace karvelo
