/*
 * Checks AlarmTableModel against parseAlarmLog. For logs built in the control's fixed columns,
 * every loaded row must show the parsed record's six fields, and even rows must start mint and odd
 * rows white. A second group of cases bounds memoryBytes after a load to a quarter above the file
 * size. The last cases use setRecords directly to check the title row at -1, the empty strings
 * outside the table, running numbers taken from row positions, and the colour setters.
 */
#include "viewer/app/alarm_table_model.hpp"

#include <gtest/gtest.h>

namespace karvelo {
namespace {

// Lines in the control's fixed columns: a record's first line (alarm number 1-8, dates
// 9-16 and 20-27, clear from 30, colon at 41, text from 45), its time line (text from 42)
// and further text lines.
std::string firstLine(std::string_view alarmNo, std::string_view text) {
    // The 40-space base holds everything up to the clear field. Appending ":   " puts the colon at
    // index 40 and the text at index 44, which are the one-based columns 41 and 45.
    std::string line(40, ' ');
    line.replace(0, alarmNo.size(), alarmNo);
    line.replace(8, 8, "13.11.12");
    line.replace(16, 3, " - ");
    line.replace(19, 8, "13.11.12");
    line.replace(29, 5, "RESET");
    return line + ":   " + std::string(text) + "\r\n";
}
std::string timeLine(std::string_view text) {
    // Twenty characters of come and go times, padded to 41 so the text begins at index 41,
    // one-based column 42.
    std::string line = "  08:15:00  08:20:30";
    line.resize(41, ' ');
    return line + std::string(text) + "\r\n";
}
std::string textLine(std::string_view text) {
    return std::string(41, ' ') + std::string(text) + "\r\n";
}

// Four head lines that come before the first record.
const std::string kPreamble = "Alarmprotokoll BAZ 3\r\nzeile 2\r\nzeile 3\r\nzeile 4\r\n";

// The expected rows come from parsing the same lines, so the model must agree with parseAlarmLog
// field by field. Columns 1 to 6 map in order onto the pointers in expected, and column 0 is not
// checked.
void expectRowsOf(const AlarmTableModel& model, const LineList& lines) {
    const AlarmLog log = parseAlarmLog(lines);
    ASSERT_EQ(model.rowCount(), static_cast<int>(log.records.size()));
    for (int row = 0; row < model.rowCount(); ++row) {
        const AlarmRecord& r = log.records[static_cast<std::size_t>(row)];
        const std::string* expected[] = {&r.runningNo, &r.alarmNo, &r.come,
                                         &r.go,        &r.clear,   &r.text};
        for (int column = 1; column <= 6; ++column) {
            EXPECT_EQ(model.cell(row, column), *expected[column - 1])
                << "row " << row << " column " << column;
        }
        // A fresh load shades even rows mint and odd rows white.
        EXPECT_EQ(model.colour(row), row % 2 == 0 ? kMint : kWhite) << row;
    }
}

TEST(AlarmTableModel, LoadedRowsAreTheRecordsOfTheLog) {
    const std::string longText(3000, 'x');
    // 1 << 19 is 524288 characters. The record carries this text once on its first line and once
    // on a text line.
    const std::string hugeText(std::size_t{1} << 19, 'y');
    struct Case {
        const char* name;
        std::string log;
    } cases[] = {
        {"records over several lines", kPreamble + firstLine("  700012", "Schutzt\xFCr offen -") +
                                           timeLine("Vorschub ") + textLine("  gesperrt   ") +
                                           firstLine("   25000", "Achse X1") + timeLine("") +
                                           firstLine("    3000", "") + timeLine("")},
        {"texts of spaces only and spaces across the parts",
         kPreamble + firstLine("1", "     ") + timeLine("   ") + firstLine("2", "  a") +
             timeLine("  ") + textLine(" b  ") + textLine("    ")},
        {"no records", kPreamble + "nur Text ohne Doppelpunkt\r\n"},
        {"one long record",
         kPreamble + firstLine("  700012", "  " + longText + "  ") + timeLine("")},
        // A text of megabytes over two lines, joined and trimmed like any other.
        {"one huge record among others",
         kPreamble + firstLine("1", "a") + timeLine("") + firstLine("  700012", "  " + hugeText) +
             timeLine("  ") + textLine(hugeText + "  ") + firstLine("3", "c") + timeLine("")},
        {"one long record among many",
         [&] {
             // A 3000-character record first, followed by 300 short ones.
             std::string log = kPreamble + firstLine("7", longText) + timeLine("");
             for (int i = 0; i < 300; ++i)
                 log += firstLine(std::to_string(i), "Achse nicht referenziert") + timeLine("");
             return log;
         }()},
        {"a long text over two lines", kPreamble + firstLine("1", longText) + timeLine(longText)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lines are kept here because expectRowsOf parses them again after the load.
        const LineList lines(c.log);
        AlarmTableModel model;
        model.load(lines);
        expectRowsOf(model, lines);
    }
}

TEST(AlarmTableModel, RowsTakeLittleMoreThanTheFile) {
    struct Case {
        const char* name;
        std::string log;
    } cases[] = {
        {"one text over many lines",
         [] {
             std::string log = kPreamble + firstLine("1", "Beginn") + timeLine("");
             // A single record whose text runs on over 20000 continuation lines, with only one
             // record start.
             for (int i = 0; i < 20000; ++i) log += textLine("Schutztür offen ");
             return log;
         }()},
        {"many short records",
         [] {
             std::string log = kPreamble;
             // Each record is a 54-byte first line plus a 43-byte time line, 97 bytes in all.
             // 20000 of them make about 1.94 million bytes, so the bound leaves roughly 24 bytes
             // per record for line starts, a record start and a colour.
             for (int i = 0; i < 20000; ++i) log += firstLine("700012", "Not-Aus ") + timeLine("");
             return log;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlarmTableModel model;
        model.load(LineList(c.log));
        // The file's bytes, where its lines start, where its records start and a colour
        // per row: nothing of the texts is copied while they are not read.
        EXPECT_LE(model.memoryBytes(), c.log.size() + c.log.size() / 4);
    }
}

TEST(AlarmTableModel, TitlesAndCellsOutsideTheRows) {
    AlarmTableModel model;
    // Twelve identical records whose stored running number is "99"; the checks below show that the
    // model does not use it.
    const std::vector<AlarmRecord> records(
        12, AlarmRecord{"99", "700012", "a", "b", "RESET", "Not-Aus"});
    model.setRecords(records);
    for (int column = 0; column < kAlarmColumnCount; ++column) {
        // Row -1 is the title row, and every column, column 0 included, has a title.
        EXPECT_EQ(model.cell(-1, column), kAlarmColumnTitles[column]);
    }
    EXPECT_EQ(model.cell(-1, 5), "L\xF6schen");
    // Row 12 is one past the end and column 7 is one past the last data column. Column 0 of a data
    // row is empty even though it has a title.
    EXPECT_EQ(model.cell(12, 2), "");
    EXPECT_EQ(model.cell(0, 7), "");
    EXPECT_EQ(model.cell(0, 0), "");
    // Running numbers are the rows' positions.
    EXPECT_EQ(model.cell(0, 1), "1");
    EXPECT_EQ(model.cell(11, 1), "12");
    EXPECT_EQ(model.cell(11, 6), "Not-Aus");

    // Clearing drops all rows, but the titles stay available.
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.cell(0, 2), "");
    EXPECT_EQ(model.cell(-1, 6), "Fehlertext");
}

TEST(AlarmTableModel, ColoursAndShading) {
    AlarmTableModel model;
    // Four default records. setColour returns true only when the row exists and its colour
    // actually changes.
    model.setRecords(std::vector<AlarmRecord>(4));
    EXPECT_TRUE(model.setColour(1, kMarkingRed));
    EXPECT_FALSE(model.setColour(1, kMarkingRed));  // unchanged: nothing to redraw
    EXPECT_FALSE(model.setColour(4, kMarkingRed));
    EXPECT_FALSE(model.setColour(-1, kMarkingRed));
    // Any RGB value is accepted, not only the named colours.
    const Colour other = rgb(1, 2, 3);
    EXPECT_TRUE(model.setColour(2, other));
    EXPECT_EQ(model.colour(1), kMarkingRed);
    EXPECT_EQ(model.colour(2), other);
    // A row outside the table reads as white.
    EXPECT_EQ(model.colour(9), kWhite);
    // Shading throws away the colours set above and brings back the even-mint, odd-white pattern.
    model.shade();
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(model.colour(row), row % 2 == 0 ? kMint : kWhite) << row;
}

}  // namespace
}  // namespace karvelo
