/*
 * Checks the document with a fake alarm table as its display. Loading keeps the file name and head
 * until clear(), colouring a shown row lands on its log row, and either side may be destroyed
 * first. The fake reads its rows back from the document, so its counts and colours are what a
 * display would see.
 */
#include "viewer/app/alarm_document.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "viewer/app/testing/fake_main_window.hpp"

namespace karvelo {
namespace {

// Records numbered 1..n with alarm numbers from 701 on and identical times, enough for the row
// mapping and shading checks.
std::vector<AlarmRecord> records(int n) {
    std::vector<AlarmRecord> out;
    for (int i = 1; i <= n; ++i) {
        out.push_back({std::to_string(i), std::to_string(700 + i), "13.11.12 / 08:15:00",
                       "13.11.12 / 08:20:30", "RESET", "Text " + std::to_string(i)});
    }
    return out;
}

// A record in the control's fixed columns: first line (alarm number, dates, clear, colon at
// 41, text from 45) and time line.
std::string record(std::string_view alarmNo, std::string_view text) {
    std::string line(40, ' ');
    line.replace(0, alarmNo.size(), alarmNo);
    line.replace(8, 19, "13.11.12 - 13.11.12");
    line.replace(29, 5, "RESET");
    return line + ":   " + std::string(text) + "\r\n  08:15:00  08:20:30\r\n";
}

TEST(AlarmDocument, LoadKeepsFileNameAndHeadUntilCleared) {
    testing::FakeAlarmTable table;
    AlarmDocument document;
    table.show(document);
    // The first line becomes head(). Lines z2 to z4 yield no rows; only the two record blocks do.
    document.load("D:\\Logs\\Alarmlog.com",
                  LineList("ALARMPROTOKOLL BAZ 3\r\nz2\r\nz3\r\nz4\r\n" +
                           record("700012", "Achse") + record("13", "Not-Aus")));
    EXPECT_EQ(document.fileName(), "D:\\Logs\\Alarmlog.com");
    EXPECT_EQ(document.head(), "ALARMPROTOKOLL BAZ 3");
    EXPECT_EQ(table.records(),
              (std::vector<AlarmRecord>{
                  {"1", "700012", "13.11.12 / 08:15:00", "13.11.12 / 08:20:30", "RESET", "Achse"},
                  {"2", "13", "13.11.12 / 08:15:00", "13.11.12 / 08:20:30", "RESET", "Not-Aus"}}));

    // The selection is left in place so that clear() must drop it as well.
    document.showOnlyRows({1});
    document.clear();
    EXPECT_EQ(document.fileName(), "");
    EXPECT_EQ(document.head(), "");
    EXPECT_FALSE(document.showsOnlySome());
    EXPECT_EQ(table.rowCount(), 0);
}

TEST(AlarmDocument, ColoursAShownRowOnItsLogRowAndTellsTheDisplay) {
    testing::FakeAlarmTable table;
    AlarmDocument document;
    table.show(document);
    document.setRecords(records(6));
    // Shown rows 0 and 1 are log rows 1 and 4.
    document.showOnlyRows({1, 4});

    document.setRowColour(1, kMarkingRed);  // log row 4
    document.setRowColour(2, kMarkingRed);  // beyond the shown rows: nothing
    EXPECT_EQ(table.colourCalls, 1);
    EXPECT_EQ(document.log().colour(4), kMarkingRed);
    // Shown row 0 is log row 1, with running number 2, so white. Shown row 1 is now red.
    EXPECT_EQ(table.colours(), (std::vector<Colour>{kWhite, kMarkingRed}));

    document.showAllRows();
    // The mark stays on log row 4 once every row is shown again.
    EXPECT_EQ(table.colours(),
              (std::vector<Colour>{kMint, kWhite, kMint, kWhite, kMarkingRed, kWhite}));
    document.shade();
    // shade() restores mint on log row 4 (running number 5) and overwrites the mark.
    EXPECT_EQ(document.rowColour(4), kMint);
}

TEST(AlarmDocument, DisplayAndDocumentMayEndInEitherOrder) {
    testing::FakeAlarmTable table;
    {
        AlarmDocument document;
        table.show(document);
        document.setRecords(records(3));
        table.selectRow(2);
        ASSERT_EQ(table.rowCount(), 3);
    }
    // The table shows nothing once its document is gone, and lets go of the selection.
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_EQ(table.selected, -1);
    EXPECT_EQ(table.document().cell(0, 2), "");

    AlarmDocument document;
    {
        testing::FakeAlarmTable shortLived;
        shortLived.show(document);
    }
    // The short-lived table has ended, so the document must no longer reach it.
    document.setRecords(records(2));  // tells no display that is gone
    document.setRowColour(0, kMarkingRed);
    EXPECT_EQ(document.rowCount(), 2);

    // Showing another document leaves the first without a display.
    AlarmDocument first, second;
    table.show(first);
    table.show(second);
    first.setRecords(records(4));
    // Only the second document is displayed, so changes to the first leave the table empty.
    EXPECT_EQ(table.rowCount(), 0);
}

}  // namespace
}  // namespace karvelo
