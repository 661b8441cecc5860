/*
 * Tests RecordIndex against the line-by-line reader on logs assembled from fixed-column lines.
 * expectSameParts reads every record once through forEachRecord and once through the index, on one
 * thread and on two, and demands equal parts, record for record. The second test checks that
 * whenever withinReaderLimits answers true, RecordParser::check refuses nothing, and that it
 * answers false for each way a log can pass the limit. kPreamble puts four head lines before any
 * record line in every log.
 */
#include "viewer/core/record_index.hpp"

#include <gtest/gtest.h>

namespace karvelo {
namespace {

// Lays a first line out by byte offset: alarm number from 0, the two dates in 8 to 26, "RESET" in
// 29 to 33, spaces up to 40, then the colon at offset 40 before the alarm text and a CR LF.
std::string firstLine(std::string_view alarmNo, std::string_view text) {
    std::string line(40, ' ');
    line.replace(0, alarmNo.size(), alarmNo);
    line.replace(8, 19, "13.11.12 - 14.11.12");
    line.replace(29, 5, "RESET");
    return line + ":   " + std::string(text) + "\r\n";
}
// The times are padded with spaces to 41 bytes, so any text after them starts at offset 41, as in
// textLine.
std::string timeLine(std::string_view times, std::string_view text = {}) {
    std::string line = std::string(times);
    line.resize(41, ' ');
    return line + std::string(text) + "\r\n";
}
// 41 spaces put the text at the offset where a record's continued text stands.
std::string textLine(std::string_view text) {
    return std::string(41, ' ') + std::string(text) + "\r\n";
}

// Four lines that stand before the records, so every log starts the way a real one does.
const std::string kPreamble = "Kopf\r\nz2\r\nz3\r\nz4\r\n";

// Every record's parts as the index gives them, against those of the line-by-line parser.
void expectSameParts(const std::string& log, bool parallel) {
    const LineList lines(log);
    std::vector<std::vector<std::string>> expected;
    // The parts are copied into strings at once: they are views, and the alarm text of a joined
    // record lives in a buffer that is reused.
    forEachRecord(lines, [&](const RecordParts& p) {
        expected.push_back({std::to_string(p.number), std::string(p.alarmNo),
                            std::string(p.comeDate), std::string(p.comeTime), std::string(p.goDate),
                            std::string(p.goTime), std::string(p.clear), std::string(p.text)});
    });
    // The index is built on two threads only when `parallel` is set and the log has at least
    // 200,000 lines after the head; otherwise it scans once.
    const RecordIndex index(lines, parallel);
    // The counts must agree before expected[i] can be indexed.
    ASSERT_EQ(index.size(), expected.size());
    // One buffer for all records: each parts call overwrites it, so `got` is copied before the
    // next call.
    std::string joined;
    for (std::size_t i = 0; i < index.size(); ++i) {
        const RecordParts p = index.parts(lines, i, joined);
        const std::vector<std::string> got = {std::to_string(p.number), std::string(p.alarmNo),
                                              std::string(p.comeDate),  std::string(p.comeTime),
                                              std::string(p.goDate),    std::string(p.goTime),
                                              std::string(p.clear),     std::string(p.text)};
        ASSERT_EQ(got, expected[i]) << "record " << i;
    }
}

TEST(RecordIndex, GivesTheRecordsOfTheLineParser) {
    // Enough lines that the index is made on two threads, with the middle inside a record.
    const std::string many = [] {
        std::string log = kPreamble;
        for (int i = 0; i < 70000; ++i) {
            // Every third record (i divisible by 3) has an empty alarm text on its first line.
            log += firstLine(std::to_string(700000 + i), i % 3 ? "Achse " : "");
            // Every other record carries text on its time line as well.
            log += timeLine("  08:15:00  08:20:30", i % 2 ? "gesperrt" : "");
            // Every fifth record gets a third line of continued text.
            if (i % 5 == 0) log += textLine(" (PLC)  ");
        }
        return log;
    }();
    const struct {
        const char* name;
        std::string log;
    } cases[] = {
        {"records over several lines", kPreamble + firstLine("700012", "Schutzt\xFCr offen -") +
                                           timeLine("  08:15:00  08:20:30", "Vorschub ") +
                                           textLine("  gesperrt   ") + firstLine("25000", "") +
                                           timeLine("  09:00:00") + firstLine("3000", "")},
        {"times before the first record belong to it",
         kPreamble + timeLine(" 07:00:00 07:30:00", "weg") + firstLine("1", "a") +
             firstLine("2", "b")},
        {"the first record's own time line wins", kPreamble + timeLine(" 07:00:00 07:30:00") +
                                                      firstLine("1", "a") +
                                                      timeLine(" 08:00:00 08:30:00")},
        {"a colon in column 40 is passed over, lone CR and LF end lines",
         kPreamble + firstLine("1", "a") + std::string(39, ' ') + ":x\r\n" + textLine("b") + "\r" +
             textLine("c").substr(0, 43) + "\n"},
        {"no records", kPreamble + textLine("nur Text")},
        {"many records", many},
        {"one record over many lines",
         [] {
             // 250,000 continued lines under one first line: wherever a split scan cuts, one half
             // holds no first line, and the time line before the record must still give it its
             // times.
             std::string log = kPreamble + timeLine(" 01:00:00") + firstLine("9", "Beginn");
             for (int i = 0; i < 250000; ++i) log += textLine("w ");
             return log;
         }()},
        {"time lines in both halves before the first record",
         [] {
             // 100,000 time lines, then 100,000 text lines, then one last time line: with the cut
             // among the text lines, the first half finds no first line, and the second half's
             // time line must win.
             std::string log = kPreamble;
             for (int i = 0; i < 100000; ++i) log += timeLine(" 01:00:00");
             for (int i = 0; i < 100000; ++i) log += textLine("vorher");
             log += timeLine(" 02:00:00 03:00:00");
             // 100,000 one-line records.
             for (int i = 0; i < 100000; ++i) log += firstLine("1", "a");
             return log;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case is compared once on a single thread and once with parallel scanning allowed.
        for (bool parallel : {false, true}) expectSameParts(c.log, parallel);
    }
}

}  // namespace
}  // namespace karvelo

namespace karvelo {
namespace {

// Whatever the index finds within the reader's limits, the reader's own check does not
// refuse; an ordinary log is found within them, so the check is seldom needed.
TEST(RecordIndex, WithinTheReaderLimitsTheReaderRefusesNothing) {
    // The time line here has no leading spaces.
    const std::string record = firstLine("700012", "Tuer") + timeLine("08:15:00  08:20:30");
    const std::size_t limit = kMaxRecordBytes;
    // A quarter of the limit: five such lines together pass it, though none does alone.
    const std::string longPiece(limit / 4, 'x');
    std::string longText = firstLine("1", "lang");
    for (int i = 0; i < 5; ++i) longText += textLine(longPiece);  // over the limit in pieces
    std::string fullRecord = firstLine("2", "voll");
    // textLine adds 41 spaces and a CR LF, 43 bytes, around the filler, so the record comes to
    // exactly kMaxRecordBytes; appending "z\r\n" below makes it three bytes too long.
    fullRecord += textLine(std::string(limit - fullRecord.size() - 43, 'y'));  // just the limit
    const struct {
        const char* name;
        std::string log;
        bool within;
    } cases[] = {
        {"ordinary log", kPreamble + record + record + record, true},
        {"head alone", kPreamble, true},
        {"no record, below the limit", kPreamble + textLine(std::string(limit / 2, 't')), true},
        {"a record right at the limit", kPreamble + fullRecord + record, true},
        {"a record a line over it", kPreamble + fullRecord + "z\r\n" + record, false},
        {"a text over the limit in short lines", kPreamble + longText + record, false},
        {"an overlong head line", std::string(limit + 1, 'k') + "\r\n" + kPreamble + record, false},
        {"a long stretch before the first record",
         kPreamble + textLine(longPiece) + textLine(longPiece) + textLine(longPiece) +
             textLine(longPiece) + textLine("x") + record,
         false},
        {"no record in a long file", kPreamble + longText, false},
    };
    for (const auto& c : cases) {
        const LineList lines(c.log);
        // Built with the default, so a large log may be scanned on two threads.
        const RecordIndex index(lines);
        EXPECT_EQ(index.withinReaderLimits(lines), c.within) << c.name;
        // Only a true answer is checked against the parser: a false one claims nothing about it.
        if (index.withinReaderLimits(lines)) {
            EXPECT_FALSE(RecordParser::check(lines)) << c.name;
        }
    }
}

}  // namespace
}  // namespace karvelo
