/*
 * Table-driven tests that fix the exact German texts and the boundaries of the progress figures.
 * Each case names its inputs and the text or value it must give, and a failing case prints its
 * inputs.
 */
#include "viewer/update/progress_texts.hpp"

#include <gtest/gtest.h>

namespace karvelo {
namespace {

TEST(ProgressTexts, SizeRowInBytesUpTo1024ThenInKilobytes) {
    struct Case {
        std::int64_t length, total;
        const char* expected;
    };
    // The 1024/1025 pair fixes the strict comparison. In the last case, 3 MB + 1023 bytes
    // truncates to 3072 kB and 2047 bytes to 1 kB.
    const Case cases[] = {
        {1024, 0, "1024 Byte / geladen: 0 Byte"},
        {1024, 1000, "1024 Byte / geladen: 1000 Byte"},
        {1025, 0, "1 kB / geladen: 0 kB"},
        {1025, 1025, "1 kB / geladen: 1 kB"},
        {3 * 1024 * 1024 + 1023, 2047, "3072 kB / geladen: 1 kB"},
    };
    for (const auto& c : cases) EXPECT_EQ(sizeRowText(c.length, c.total), c.expected);
}

TEST(ProgressTexts, PercentageShownOnlyWhenMoreThanOnePointAhead) {
    struct Case {
        std::int64_t total, length, last;
        std::optional<std::int64_t> expected;
    };
    // 150 of 100 is still shown because nothing caps the percentage. A length of 0 stands for an
    // unknown length and gives nothing.
    const Case cases[] = {
        {1, 100, 0, std::nullopt},
        {2, 100, 0, 2},
        {50, 100, 49, std::nullopt},
        {51, 100, 49, 51},
        {150, 100, 98, 150},
        {5, 0, 0, std::nullopt},
        // 60 MB: total x 100 does not fit 32 bits.
        {60000000, 60000000, 0, 100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nextPercentage(c.total, c.length, c.last), c.expected)
            << c.total << "/" << c.length << " after " << c.last;
    }
    EXPECT_EQ(progressText(0), "Download zu 0% abgeschlossen");
}

TEST(ProgressTexts, CompletionWithTimeAndTruncatedRate) {
    struct Case {
        std::int64_t total;
        std::uint32_t ms;
        std::int64_t length;
        const char* expected;
    };
    // For 0 ms the time counts as 1 ms: 1024 / 1 * 1000 / 1024 gives 1000 kB/sek, and (1 + 50) /
    // 100 gives "0.0". 12345 ms rounds to 12.3. For 2048 bytes in 1950 ms, the rate is 2048 / 1950
    // = 1, then 1000 / 1024 = 0.
    const Case cases[] = {
        {812 * 1024, 4000, 812 * 1024,
         "Download zu 100% abgeschlossen in 4.0 Sekunden (202 kB/sek)"},
        {512, 0, 1024, "Download zu 50% abgeschlossen in 0.0 Sekunden (1000 kB/sek)"},
        {1000, 12345, 1000, "Download zu 100% abgeschlossen in 12.3 Sekunden (0 kB/sek)"},
        {2048, 1950, 2048, "Download zu 100% abgeschlossen in 2.0 Sekunden (0 kB/sek)"},
    };
    for (const auto& c : cases) EXPECT_EQ(completionText(c.total, c.ms, c.length), c.expected);
}

TEST(ProgressTexts, CountdownAndSavingBar) {
    struct Case {
        std::uint32_t elapsed;
        int left;
    };
    // The cases sit on the second boundaries. At 999 ms the full 120 still shows, at 1000 ms it is
    // 119, the last millisecond shows 1, and the limit or anything past it shows 0.
    const Case cases[] = {{0, 120}, {999, 120}, {1000, 119}, {119999, 1}, {120000, 0}, {500000, 0}};
    for (const auto& c : cases) EXPECT_EQ(secondsLeft(c.elapsed), c.left) << c.elapsed;
    EXPECT_EQ(secondsLeft(500, 60000), 60);  // the update search counts down the same way
    EXPECT_EQ(countdownText(119), "119 s");
    // 262143 is one byte short of the first step.
    EXPECT_EQ(savingBarSteps(262143), 0);
    EXPECT_EQ(savingBarSteps(3 * 262144 + 5), 3);
}

}  // namespace
}  // namespace karvelo
