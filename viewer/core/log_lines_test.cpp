#include "viewer/core/log_lines.hpp"

#include <gtest/gtest.h>

#include <random>

#include "common/testing/memory_file_system.hpp"
#include "viewer/core/testing/hooked_file_system.hpp"

namespace karvelo {
namespace {

std::vector<std::string> toVector(const LineList& lines) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < lines.size(); ++i) out.emplace_back(lines[i]);
    return out;
}

using Lines = std::vector<std::string>;

struct SplitCase {
    std::string bytes;
    Lines expected;
};

std::vector<SplitCase> splitCases() {
    using namespace std::string_literals;
    return {
        {"", {""}},  // no bytes: one empty line
        {"abc", {"abc"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\0b\0"s, {"a", "b"}},
        {"a\nb", {"a", "b"}},  // last line without terminator
        {"\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"a\r\r\nb", {"a", "", "b"}},  // lone CR, then CR LF
        {"a\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},  // LF then CR are two terminators
        {"\0\0"s, {"", ""}},
        {"x\r", {"x"}},
        {"\r\r\n\n\r", {"", "", "", ""}},
        {"K\xFChlmittel \x80\r\n", {"K\xFChlmittel \x80"}},  // bytes above 127 unchanged
        // terminators at every place of an eight-byte word, between tabs and other low bytes
        {"\t\t\t\t\t\t\t\t\t\t\t\ta\tb\r\nc\x0B\x0C\x01",
         {"\t\t\t\t\t\t\t\t\t\t\t\ta\tb", "c\x0B\x0C\x01"}},
        {"1234567\n12345678\r123456789\0"s + "0123456789abcdef\n",
         {"1234567", "12345678", "123456789", "0123456789abcdef"}},
    };
}

TEST(LineList, SplitsAtEveryTerminator) {
    for (const auto& c : splitCases()) {
        EXPECT_EQ(toVector(LineList(c.bytes)), c.expected) << ::testing::PrintToString(c.bytes);
        // Also split on two threads, cut after the first LF past the middle.
        EXPECT_EQ(toVector(LineList(c.bytes, 0)), c.expected) << ::testing::PrintToString(c.bytes);
    }
}

// Random bytes with terminators dense and sparse, so that a CR LF, a long line or a run of
// terminators falls on the cut of the two threads' halves, on the edges of the windows in
// which the splitter looks for terminators and on the edges of the pieces fed: every way
// gives the lines of the plain rule.
TEST(LineList, SameLinesOnTwoThreadsAndFromTheSplittersForRandomBytes) {
    std::mt19937 random(20121228);
    const std::string terminators[] = {"\r\n", "\n", "\r", std::string(1, '\0'), "\r\r\n"};
    for (int round = 0; round < 400; ++round) {
        std::string bytes;
        while (bytes.size() < 2500u + static_cast<std::size_t>(round) * 5) {
            if (round % 2) {
                bytes += std::string("\r\n\0xy", 5)[random() % 5];  // dense
            } else {
                bytes.append(random() % 1500, 'x');  // lines of every length
                bytes += terminators[random() % 5];
            }
        }
        const Lines expected = toVector(LineList(bytes, std::string::npos));
        ASSERT_EQ(toVector(LineList(bytes, 0)), expected) << ::testing::PrintToString(bytes);
        // Fed in pieces, once with the terminators of each piece found beforehand.
        LineSplitter splitter, given;
        Lines got, gotGiven;
        const auto collect = [&](std::string_view line) { got.emplace_back(line); };
        const auto collectGiven = [&](std::string_view line) { gotGiven.emplace_back(line); };
        std::vector<std::uint32_t> ends;
        for (std::size_t at = 0; at < bytes.size();) {
            const std::string_view piece = std::string_view(bytes).substr(at, random() % 3000);
            splitter.feed(piece, collect);
            findAllLineTerminators(piece, ends);
            given.feed(piece, ends, collectGiven);
            at += piece.size();
        }
        splitter.finish(collect);
        given.finish(collectGiven);
        ASSERT_EQ(got, expected) << ::testing::PrintToString(bytes);
        ASSERT_EQ(gotGiven, expected) << ::testing::PrintToString(bytes);
    }
}

// Chunk boundaries fall everywhere, also between the CR and the LF of one terminator.
TEST(LineSplitter, SameLinesWhateverTheChunks) {
    for (const auto& c : splitCases()) {
        for (const std::size_t chunk : {1, 2, 3, 7}) {
            LineSplitter splitter;
            Lines got;
            const auto collect = [&](std::string_view line) { got.emplace_back(line); };
            for (std::size_t at = 0; at < c.bytes.size(); at += chunk) {
                splitter.feed(std::string_view(c.bytes).substr(at, chunk), collect);
                splitter.feed({}, collect);  // an empty read changes nothing
            }
            splitter.finish(collect);
            EXPECT_EQ(got, c.expected)
                << ::testing::PrintToString(c.bytes) << " in chunks of " << chunk;
        }
    }
}

TEST(LineList, LongLineHasNoLimit) {
    const std::string longLine(1'000'000, 'x');
    const LineList lines(longLine + "\r\nend");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], longLine);
    EXPECT_EQ(lines[1], "end");
}

// A large file is split in two halves at a line start past its middle: whatever terminator
// falls on the middle, the lines are those the chunked splitter finds in one pass.
TEST(LineList, LargeFileSplitAnywhereGivesTheSameLines) {
    using namespace std::string_literals;
    constexpr std::size_t kSize = 9'000'000;  // above the size that is split in two
    std::string filler(kSize, 'x');
    for (std::size_t at = 39; at < kSize; at += 40) filler[at] = '\n';
    const std::string noTerminatorAfter =
        filler.substr(0, kSize / 2 - 5) + "\r\n" + std::string(kSize / 2 + 3, 'y');
    std::vector<std::string> inputs = {noTerminatorAfter, filler + "\r"};
    for (const std::string& middle :
         {"a\r\nb"s, "a\r\r\nb"s, "a\n\r\nb"s, "a\n\rb"s, "\r\r\n\n\r"s, "x\ry"s, "\0\0"s}) {
        for (const std::size_t place : {kSize / 2 - 2, kSize / 2 - 1, kSize / 2}) {
            std::string bytes = filler;
            bytes.replace(place, middle.size(), middle);
            inputs.push_back(std::move(bytes));
        }
    }
    for (const std::string& bytes : inputs) {
        Lines expected;
        LineSplitter splitter;
        const auto collect = [&](std::string_view line) { expected.emplace_back(line); };
        splitter.feed(bytes, collect);
        splitter.finish(collect);
        const LineList lines(bytes);
        ASSERT_EQ(lines.size(), expected.size())
            << ::testing::PrintToString(bytes.substr(kSize / 2 - 4, 8));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(lines[i], expected[i]) << "line " << i;
        }
    }
}

TEST(ReadLogLines, SameLinesForEveryLineEnding) {
    const Lines expected = {"Kopf", "", "zwei", "dr\xEBi  "};
    // Not "nul.com": NUL is a device name on Windows.
    const char* files[] = {"crlf-ends.com", "lf-ends.com", "cr-ends.com", "nul-ends.com"};
    for (const char* name : files) {
        auto read = readLogLines(*makeSystemFileSystem(), std::string(KARVELO_TESTDATA) + name);
        ASSERT_TRUE(read.opened) << name;
        EXPECT_EQ(toVector(read.lines), expected) << name;
    }
}

TEST(ReadLogLines, MissingFileIsNotOpened) {
    testing::MemoryFileSystem fs;
    const auto read = readLogLines(fs, "C:\\nowhere.com");
    EXPECT_FALSE(read.opened);
    EXPECT_TRUE(read.lines.empty());
}

TEST(ReadLogLines, ZeroByteFileIsOneEmptyLine) {
    testing::MemoryFileSystem fs;
    fs.putFile("C:\\empty.com", "");
    const auto read = readLogLines(fs, "C:\\empty.com");
    EXPECT_TRUE(read.opened);
    EXPECT_EQ(toVector(read.lines), Lines{""});
}

}  // namespace
}  // namespace karvelo

namespace karvelo {
namespace {

TEST(ReadLogLines, RefusesWhatIsNoRegularFileOrTooLargeWithoutReading) {
    struct Case {
        const char* name;
        std::optional<FileInfo> info;
    } cases[] = {
        {"nothing there", std::nullopt},
        {"pipe or device", FileInfo{false, 0}},
        {"larger than the viewer can hold", FileInfo{true, LineList::kMaxBytes + 1}},
    };
    for (const auto& c : cases) {
        testing::HookedFileSystem fs;
        fs.onFileInfo = [&](std::string_view) { return c.info; };
        fs.onOpenForReading = [&](std::string_view) -> std::unique_ptr<FileReader> {
            ADD_FAILURE() << c.name << ": opened";
            return nullptr;
        };
        const auto read = readLogLines(fs, "C:\\x.com");
        EXPECT_FALSE(read.opened) << c.name;
        EXPECT_TRUE(read.lines.empty()) << c.name;
    }
    testing::MemoryFileSystem folder;
    folder.addFolder("C:\\x.com");
    EXPECT_FALSE(readLogLines(folder, "C:\\x.com").opened);
}

TEST(ReadLogLines, ReadsAllBytesInWhateverPiecesTheyCome) {
    const std::string bytes = "Kopf\r\nzwei\r\ndrei";
    // The file information may be out of date: the file grew or shrank since.
    for (const std::uint64_t measured :
         {std::uint64_t{0}, std::uint64_t{5}, std::uint64_t{bytes.size()}, std::uint64_t{100}}) {
        testing::HookedFileSystem fs;
        fs.onFileInfo = [&](std::string_view) { return FileInfo{true, measured}; };
        fs.onOpenForReading = [&](std::string_view) {
            return std::make_unique<testing::TricklingReader>(bytes, 3);
        };
        const auto read = readLogLines(fs, "C:\\x.com");
        ASSERT_TRUE(read.opened) << measured;
        EXPECT_EQ(toVector(read.lines), (Lines{"Kopf", "zwei", "drei"})) << measured;
    }
}

}  // namespace
}  // namespace karvelo
