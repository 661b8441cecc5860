/*
 * Table-driven checks of the text helpers; each case prints its input on failure, so a failing row
 * can be told apart.
 */
#include "common/text.hpp"

#include <gtest/gtest.h>

namespace karvelo {
namespace {

TEST(TrimSpaces, RemovesOnlySpaces) {
    EXPECT_EQ(trimSpaces("  a b  "), "a b");
    EXPECT_EQ(trimSpaces("\ta\t"), "\ta\t");
    EXPECT_EQ(trimSpaces("   "), "");
    EXPECT_EQ(trimSpaces(""), "");
}

TEST(AlignRight, PadsOrCuts) {
    struct Case {
        std::string_view text;
        std::size_t width;
        char fill;
        std::string_view expected;
    } cases[] = {
        {"7", 3, '0', "007"},     {"123", 3, '0', "123"},
        {"12345", 3, ' ', "123"},  // a longer text keeps its first characters
        {"", 2, '*', "**"},       {"ab", 0, ' ', ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(alignRight(c.text, c.width, c.fill), c.expected) << c.text << " " << c.width;
    }
}

// The cases trace the hold at the limit: with limit 1000 the run 123456 passes it at the fourth
// digit and stays at 1000 while all six digits count. 18446744073709551615 fits 64 bits exactly,
// and a limit of 2^63-1 holds the run 2^63.
TEST(ReadDigits, StopsAtTheFirstOtherCharacterAndHoldsAtTheLimit) {
    constexpr std::uint64_t kAll = std::numeric_limits<std::uint64_t>::max();
    struct Case {
        std::string_view text;
        std::uint64_t limit;
        std::size_t maxDigits;
        std::uint64_t value;
        std::size_t count;
    } cases[] = {
        {"", kAll, 9, 0, 0},
        {"x12", kAll, 9, 0, 0},
        {"0042;7", kAll, 9, 42, 4},
        {"20121113", kAll, 2, 20, 2},
        {"123456", 1000, 9, 1000, 6},  // past the limit, and it stays there
        {"7", 5, 9, 5, 1},             // a single digit above a small limit
        {"18446744073709551615", kAll, 99, kAll, 20},
        {"99999999999999999999999", kAll, 99, kAll, 23},  // would overflow 64 bits
        {"9223372036854775808", 9223372036854775807u, 99, 9223372036854775807u, 19},
    };
    for (const auto& c : cases) {
        const Digits d = readDigits(c.text, c.limit, c.maxDigits);
        EXPECT_EQ(d.value, c.value) << c.text;
        EXPECT_EQ(d.count, c.count) << c.text;
    }
}

// Covers each branch of the character mapping: ASCII letters, the à..þ range, the three letters 16
// apart plus ÿ, and ß, ÷ and µ, which stay.
TEST(UpperAnsi, FollowsWindowsCodePage1252) {
    EXPECT_EQ(upperAnsi("abz AZ 09 .com"), "ABZ AZ 09 .COM");
    EXPECT_EQ(upperAnsi("äöü éñ"), "ÄÖÜ ÉÑ");
    EXPECT_EQ(upperAnsi("ß÷µ"), "ß÷µ");
    EXPECT_EQ(upperAnsi("šœžÿ"), "ŠŒŽŸ");
    EXPECT_EQ(upperAnsi("Löschen")[1], '\xD6');  // literals arrive as Windows-1252 bytes
}

// The last case shows that a path ending in a separator has an empty file name and no extension;
// the "dir.d" case shows that a dot in a folder gives none.
TEST(PathParts, SplitAtLastSeparator) {
    struct Case {
        std::string_view path, folder, name, extension;
    } cases[] = {
        {"D:\\Logs\\Alarmlog.com", "D:\\Logs\\", "Alarmlog.com", "com"},
        {"/tmp/x/Alarm.log.COM", "/tmp/x/", "Alarm.log.COM", "COM"},
        {"C:\\Alarmlog", "C:\\", "Alarmlog", ""},
        {"C:\\dir.d\\noext", "C:\\dir.d\\", "noext", ""},
        {"plain.com", "", "plain.com", "com"},
        {"C:\\Logs\\", "C:\\Logs\\", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(folderPart(c.path), c.folder) << c.path;
        EXPECT_EQ(fileNamePart(c.path), c.name) << c.path;
        EXPECT_EQ(extensionPart(c.path), c.extension) << c.path;
    }
}

}  // namespace
}  // namespace karvelo
