#include "viewer/core/converted_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <vector>

#include "common/testing/memory_file_system.hpp"

namespace karvelo {
namespace {

std::vector<std::string> splitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto end = text.find("\r\n", pos);
        EXPECT_NE(end, std::string::npos) << "line without CR LF at " << pos;
        if (end == std::string::npos) break;
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

const std::vector<AlarmRecord> kThree = {
    {"1", "700012", "13.11.12 / 08:15:00", "13.11.12 / 08:20:30", "RESET", "Schutzt\xFCr offen"},
    {"2", "25000", "14.11.12 / 10:00:00", " / ", "", "Achse X1 Geberfehler"},
    {"3", "10208", "15.11.12 / 11:11:11", "15.11.12 / 11:12:00", "NCSTART", "Programm fortsetzen"},
};
const DateTime kSaved{2012, 12, 28, 9, 5, 7};

TEST(ConvertedText, MatchesReferenceFileByteForByte) {
    const std::string text = formatConvertedText("D:\\Logs\\Alarmlog.com", kThree, kSaved);
    auto reference = makeSystemFileSystem()->readFile(KARVELO_TESTDATA "three_records.txt");
    ASSERT_TRUE(reference.has_value());
    EXPECT_EQ(text, *reference);
}

TEST(ConvertedText, HeadBlocksAndTrailer) {
    const auto lines = splitCrLf(formatConvertedText("D:\\Logs\\Alarmlog.com", kThree, kSaved));
    ASSERT_EQ(lines.size(), 15u + 21u + 11u);
    EXPECT_EQ(lines[3], "D:\\Logs\\");
    EXPECT_EQ(lines[5], "Alarmlog.com");
    EXPECT_EQ(lines[8], "Version: V001.000.015");
    EXPECT_EQ(lines[9], "Datum  : 28.12.2012");
    EXPECT_EQ(lines[15 + 7 + 4], "L\xF6schen      : ");  // empty clear keeps the blank
    EXPECT_EQ(lines[15 + 7 + 3], "Gehen        :  / ");
    EXPECT_EQ(lines[36 + 5], "3 Protokoll itmes");
    EXPECT_EQ(lines[36 + 6], "21 Protokoll lines");
    EXPECT_EQ(lines[36 + 8], "2012-12-28 / 09:05:07");
    EXPECT_EQ(lines.back(), "Protokoll itmes end");
}

TEST(ConvertedText, NoRecords) {
    const auto lines = splitCrLf(formatConvertedText("C:\\x.com", {}, kSaved));
    ASSERT_EQ(lines.size(), 15u + 11u);
    EXPECT_EQ(lines[3], "C:\\");
    EXPECT_EQ(lines[15], "Protokoll lines end");
    EXPECT_EQ(lines[20], "0 Protokoll itmes");
    EXPECT_EQ(lines[21], "0 Protokoll lines");
}

TEST(WriteConvertedText, CreatesOrReplacesTheFile) {
    testing::MemoryFileSystem fs;
    fs.addFolder("C:\\Temp");
    ASSERT_TRUE(
        writeConvertedText(fs, "C:\\Temp\\Alarmlog.txt", "D:\\Logs\\Alarmlog.com", kThree, kSaved));
    ASSERT_TRUE(writeConvertedText(fs, "C:\\Temp\\Alarmlog.txt", "D:\\Logs\\Alarmlog.com",
                                   std::span(kThree).first(1), kSaved));
    EXPECT_EQ(fs.file("C:\\Temp\\Alarmlog.txt"),
              formatConvertedText("D:\\Logs\\Alarmlog.com", std::span(kThree).first(1), kSaved));
    // Enough records for several chunks.
    const std::vector<AlarmRecord> many(5000, kThree[0]);
    ASSERT_TRUE(
        writeConvertedText(fs, "C:\\Temp\\Alarmlog.txt", "D:\\Logs\\Alarmlog.com", many, kSaved));
    EXPECT_EQ(fs.file("C:\\Temp\\Alarmlog.txt"),
              formatConvertedText("D:\\Logs\\Alarmlog.com", many, kSaved));
}

TEST(WriteConvertedText, ReportsFailureAndLeavesNoPartialFile) {
    testing::MemoryFileSystem fs;
    fs.addFolder("C:\\Temp");
    EXPECT_FALSE(
        writeConvertedText(fs, "C:\\Missing\\Alarmlog.txt", "D:\\Alarmlog.com", kThree, kSaved));
    fs.failWritesAfter(100);  // disk full while writing
    EXPECT_FALSE(
        writeConvertedText(fs, "C:\\Temp\\Alarmlog.txt", "D:\\Alarmlog.com", kThree, kSaved));
    EXPECT_FALSE(fs.fileExists("C:\\Temp\\Alarmlog.txt"));
}

TEST(ConvertedTextName, FolderPlusBaseNamePlusTxt) {
    EXPECT_EQ(convertedTextName("C:\\Temp\\", "D:\\Logs\\Alarmlog.com"), "C:\\Temp\\Alarmlog.txt");
    EXPECT_EQ(convertedTextName("C:\\", "D:\\Logs\\Alarmlog.com"), "C:\\Alarmlog.txt");
    EXPECT_EQ(convertedTextName("out/", "a.b.COM"), "out/a.b.txt");
}

}  // namespace
}  // namespace karvelo

namespace karvelo {
namespace {

// Logs of every shape the line and record rules know, with each kind of line end.
std::vector<std::string> sampleLogs() {
    const std::string first = "  700012 13.11.12 - 13.11.12  RESET      :   ";
    const std::string pad(41, ' ');
    return {
        "",
        "nur Kopf",
        "Kopf\r\n2\r\n3\r\n",
        "Kopf\r\n2\r\n3\r\n4\r\n",
        "Kopf\r\n2\r\n3\r\n4\r\n" + first + "  Text \r\n  08:15:00  08:20:30" + pad +
            "  mehr  \r\n",
        "K\n2\n3\n4\n" + first + "\n" + pad + "   \n" + pad + " x\n" + std::string(39, ' ') +
            ":z\n" + first + "B\n",
        "K\r2\r3\r4\r" + pad + "nur Text\r" + first + "   \r" + pad + "   ",
        "K\r\n2\r3\n4\0  01:02:03  04:05:06\r\n" + first + "Sch\xFCtz\r\r\n" + first + "zwei\r\n" +
            pad + "Achse\r\n  09:00:00\r" + pad + "X1",
    };
}

TEST(ConvertLogToText, SameBytesAsTheRecordsWritten) {
    for (const auto& bytes : sampleLogs()) {
        const LineList lines(bytes);
        const DateTime saved{2012, 12, 28, 9, 5, 7};
        EXPECT_EQ(convertLogToText(lines, "D:\\Logs\\a.com", saved),
                  formatConvertedText("D:\\Logs\\a.com", parseAlarmLog(lines).records, saved))
            << ::testing::PrintToString(bytes);
    }
}

// Converted in two parts on two threads, cut at the first record line past the middle of
// the lines: the same bytes wherever the cut falls (on a record's first line, inside a
// record, among lines before the log's first record, one of them a time line that belongs
// to it), and when no record line comes after the middle.
TEST(ConvertLogToText, SameBytesOnTwoThreads) {
    const std::string first = "  700012 13.11.12 - 13.11.12  RESET      :   ";
    const std::string time = "  08:15:00  08:20:30" + std::string(21, ' ') + "  t\r\n";
    const std::string text = std::string(41, ' ') + " mehr\r\n";
    std::vector<std::string> logs = sampleLogs();
    logs.push_back("K\r\n2\r\n3\r\n4\r\n" + first + "a\r\n" + first + "b\r\n" + first + "c\r\n");
    logs.push_back("K\r\n2\r\n3\r\n4\r\n" + time + text + text + text + first + "a\r\n" + first +
                   "b\r\n");
    logs.push_back("K\r\n2\r\n3\r\n4\r\n" + first + "a\r\n" + time + text + text + text + text +
                   first + "b\r\n" + time);
    std::mt19937 random(20121228);
    const std::string pieces[] = {first + "x\r\n", time, text, "\r\n",
                                  std::string(40, ' ') + ":\n"};
    for (int round = 0; round < 300; ++round) {
        std::string log = "K\r\n2\r\n3\r\n4\r\n";
        const int count = std::uniform_int_distribution(0, 30)(random);
        for (int i = 0; i < count; ++i) log += pieces[random() % std::size(pieces)];
        logs.push_back(log);
    }
    const DateTime saved{2012, 12, 28, 9, 5, 7};
    for (const auto& bytes : logs) {
        const LineList lines(bytes);
        ASSERT_EQ(convertLogToText(lines, "a.com", saved, 0),
                  formatConvertedText("a.com", parseAlarmLog(lines).records, saved))
            << ::testing::PrintToString(bytes);
    }
}

// A log whose text fills several pieces, with a record whose text alone is larger than a
// piece: joined, the pieces are the text; each but the last ends after a record's block, and
// none grows beyond a piece by more than the block that fills it.
TEST(ConvertLogToPieces, PiecesJoinToTheTextAndEndAfterABlock) {
    const std::string first = "  700012 13.11.12 - 13.11.12  RESET      :   ";
    const std::string time = "  08:15:00  08:20:30" + std::string(21, ' ') + "  t\r\n";
    const std::string longText = std::string(41, ' ') + std::string(1000, 'w') + "\r\n";
    std::string bytes = "K\r\n2\r\n3\r\n4\r\n";
    for (int i = 0; i < 20'000; ++i) {
        bytes += first + "Text " + std::to_string(i) + "\r\n" + time;
        if (i == 7'000) {
            for (int k = 0; k < 1'500; ++k) bytes += longText;
        }
    }
    const LineList lines(bytes);
    const DateTime saved{2012, 12, 28, 9, 5, 7};
    const std::string expected = formatConvertedText("a.com", parseAlarmLog(lines).records, saved);
    for (const std::size_t parallel : {std::size_t{0}, std::string::npos}) {
        const std::vector<std::string> pieces = convertLogToPieces(lines, "a.com", saved, parallel);
        ASSERT_GE(pieces.size(), 5u);
        std::string joined;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            joined += pieces[i];
            if (i + 1 == pieces.size()) break;
            EXPECT_TRUE(pieces[i].ends_with("\r\n--------------\r\n")) << "piece " << i;
            const bool holdsLongText = pieces[i].find(std::string(1000, 'w')) != std::string::npos;
            EXPECT_LE(pieces[i].size(), kConvertedPieceBytes + (holdsLongText ? 1'600'000 : 300))
                << "piece " << i;
        }
        EXPECT_EQ(joined, expected) << "parallel from " << parallel << " lines";
    }
}

// The log in pieces of a few bytes, the text out in pieces of the same size: the same
// bytes as the conversion of the whole file, with chunk ends inside lines, inside CR LF
// and inside the converted head.
TEST(ConvertedTextStream, SameBytesWhateverTheChunkSize) {
    const DateTime saved{2012, 12, 28, 9, 5, 7};
    for (const auto& bytes : sampleLogs()) {
        const std::string whole = convertLogToText(LineList(bytes), "D:\\Logs\\a.com", saved);
        for (const std::size_t chunk : {1, 2, 3, 7, 4096}) {
            std::string got;
            std::size_t largestPiece = 0;
            ConvertedTextStream stream(
                "D:\\Logs\\a.com", saved,
                [&](std::string_view piece) {
                    got.append(piece);
                    largestPiece = std::max(largestPiece, piece.size());
                    return true;
                },
                chunk);
            for (std::size_t at = 0; at < bytes.size(); at += chunk) {
                ASSERT_TRUE(stream.feed(std::string_view(bytes).substr(at, chunk)));
            }
            stream.endOfLog();
            EXPECT_EQ(stream.lineCount(), LineList(bytes).size());
            ASSERT_TRUE(stream.flush());
            EXPECT_EQ(got, whole) << ::testing::PrintToString(bytes) << " in chunks of " << chunk;
        }
    }
}

// Random logs made of the bytes the rules look at, cut at random places, each piece gone
// once it is fed.
TEST(ConvertedTextStream, SameBytesForRandomLogsAndCuts) {
    std::mt19937 random(20121228);
    const std::string alphabet = std::string("\r\n\0:  ", 7) + "x1";
    const std::string first = "  700012 13.11.12 - 13.11.12  RESET      :   ";
    const DateTime saved{2012, 12, 28, 9, 5, 7};
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        const int pieces = std::uniform_int_distribution(0, 40)(random);
        for (int i = 0; i < pieces; ++i) {
            if (random() % 4 == 0) {
                bytes += first;  // a record's first line wherever a line starts with it
            } else {
                bytes.append(random() % 30, alphabet[random() % alphabet.size()]);
            }
        }
        std::string got;
        ConvertedTextStream stream(
            "a.com", saved,
            [&](std::string_view piece) {
                got.append(piece);
                return true;
            },
            1 + random() % 64);
        // Each piece comes in a buffer that is overwritten once fed, as a reader reuses its
        // buffer, with its line ends found ahead in every other round.
        std::string buffer;
        std::vector<std::uint32_t> ends;
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t n = random() % (round % 3 == 0 ? 9 : 120);  // empty pieces too
            buffer.assign(std::string_view(bytes).substr(at, n));
            if (round % 2 == 0) {
                stream.feed(buffer);
            } else {
                findAllLineTerminators(buffer, ends);
                stream.feed(buffer, ends);
            }
            std::fill(buffer.begin(), buffer.end(), ':');
            at += n;
        }
        stream.endOfLog();
        ASSERT_TRUE(stream.flush());
        ASSERT_EQ(got, convertLogToText(LineList(bytes), "a.com", saved))
            << ::testing::PrintToString(bytes);
    }
}

// One piece of the log that holds many chunks of text (as the converter's read chunks do
// for a small chunk size): the text still leaves a chunk at a time, never more than a chunk
// and one record's block, so the held text never outgrows the room kept for it.
TEST(ConvertedTextStream, ALargePieceLeavesAChunkAtATime) {
    const std::string first = "  700012 13.11.12 - 13.11.12  RESET      :   Text\r\n";
    std::string log = "Kopf\r\n2\r\n3\r\n4\r\n";
    for (int i = 0; i < 2000; ++i) log += first;
    constexpr std::size_t kChunk = 4096;
    constexpr std::size_t kBlock = 200;  // a block of this log is under 200 bytes
    std::vector<std::size_t> sizes;
    std::string got;
    ConvertedTextStream stream(
        "a.com", {2012, 12, 28, 9, 5, 7},
        [&](std::string_view piece) {
            sizes.push_back(piece.size());
            got.append(piece);
            return true;
        },
        kChunk);
    std::vector<std::uint32_t> ends;
    findAllLineTerminators(log, ends);
    ASSERT_TRUE(stream.feed(log, ends));
    EXPECT_GT(sizes.size(), log.size() / kChunk);
    for (const std::size_t size : sizes) EXPECT_LT(size, kChunk + kBlock);
    stream.endOfLog();
    ASSERT_TRUE(stream.flush());
    EXPECT_EQ(got, convertLogToText(LineList(log), "a.com", {2012, 12, 28, 9, 5, 7}));
}

TEST(ConvertedTextStream, SendsNothingBeforeTheLogHasFourLines) {
    std::string got;
    ConvertedTextStream stream(
        "a.com", {2012, 12, 28, 9, 5, 7},
        [&](std::string_view piece) {
            got.append(piece);
            return true;
        },
        1);
    EXPECT_TRUE(stream.feed("Kopf\r\n2\r\n3\r\n"));
    stream.endOfLog();
    EXPECT_EQ(stream.lineCount(), 3u);
    EXPECT_EQ(got, "");
}

TEST(ConvertedTextStream, StopsWhenTheSinkFails) {
    int calls = 0;
    ConvertedTextStream stream(
        "a.com", {2012, 12, 28, 9, 5, 7}, [&](std::string_view) { return ++calls < 2; }, 16);
    const std::string first = "  700012 13.11.12 - 13.11.12  RESET      :   Text\n";
    const std::string log = "K\n2\n3\n4\n" + first + first + first;
    EXPECT_TRUE(stream.feed(log.substr(0, 8)));
    EXPECT_FALSE(stream.feed(log.substr(8)));
    EXPECT_FALSE(stream.feed("mehr"));
    stream.endOfLog();
    EXPECT_FALSE(stream.flush());
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace karvelo
