/*
 * Tests the calendar arithmetic and the date masks with tables of cases. Each row holds an input
 * and its expected result, and a loop checks every row, naming the failing input in its message.
 * Valid date values are also read back through dateFromValue, and the two-digit-year cases compare
 * only the year of the value read.
 */
#include "common/dates.hpp"

#include <gtest/gtest.h>

namespace karvelo {
namespace {

// Each valid date has a hand-counted value: 1970-01-02 00:00:01 is one day of 86400 seconds plus
// one, 86401. The impossible ones put each field just past its range or a day past its month's
// end, including 29 February 1900, which is no leap year.
TEST(DateValue, CountsCalendarSeconds) {
    struct Case {
        DateTime dt;
        std::int64_t expected;
    } cases[] = {
        {{1970, 1, 1, 0, 0, 0}, 0},
        {{1970, 1, 2, 0, 0, 1}, 86401},
        {{2000, 2, 29, 12, 0, 0}, 951825600},
        {{2012, 12, 28, 9, 5, 7}, 1356685507},
        {{2038, 1, 19, 3, 14, 8}, 2147483648LL},  // beyond 32 bits
        // impossible dates
        {{2012, 0, 1, 0, 0, 0}, -1},
        {{2012, 13, 1, 0, 0, 0}, -1},
        {{2012, 2, 30, 0, 0, 0}, -1},
        {{1900, 2, 29, 0, 0, 0}, -1},
        {{2012, 4, 31, 0, 0, 0}, -1},
        {{2012, 1, 0, 0, 0, 0}, -1},
        {{2012, 1, 1, 24, 0, 0}, -1},
        {{2012, 1, 1, 0, 60, 0}, -1},
        {{2012, 1, 1, 0, 0, 60}, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dateValue(c.dt), c.expected)
            << c.dt.year << "-" << c.dt.month << "-" << c.dt.day << " " << c.dt.hour;
        // Only possible dates are read back: dateFromValue(-1) gives the real time 1969-12-31
        // 23:59:59, not the impossible input.
        if (c.expected >= 0) {
            EXPECT_EQ(dateFromValue(c.expected), c.dt);
        }
    }
}

// A two-digit year token prints the year modulo 100, so %YY gives 12 for 2012.
TEST(FormatDateMask, ReplacesTokensInAnyCase) {
    const DateTime dt{2012, 12, 8, 9, 5, 7};
    struct Case {
        std::string_view mask, expected;
    } cases[] = {
        {"%dd.%mm.%yyyy", "08.12.2012"},
        {"%dd.%mm.%yyyy - %hh:%ii:%ss", "08.12.2012 - 09:05:07"},
        {"%yyyy%mm%dd%hh%ii%ss", "20121208090507"},
        {"%yyyy-%mm-%dd / %hh:%ii:%ss", "2012-12-08 / 09:05:07"},
        {"%YY|%Dd|%HH", "12|08|09"},
        {"%x %y 100%", "%x %y 100%"},  // not tokens: copied as they stand
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(formatDateMask(c.mask, dt), c.expected) << c.mask;
}

// In the HTTP case "Friday, ..." fails: the five ordinary characters of "Day, " skip "Frida",
// leaving "y" where %dd finds no digit, so the day reads 0. "70" with %yy is not below the default
// pivot 70, so it reads as 1970, value 0.
TEST(ReadDateMask, ReadsFieldsLeftToRight) {
    const std::string_view http = "Day, %dd %mm %yyyy %hh:%ii:%ss GMT";
    struct Case {
        std::string_view text, mask;
        std::int64_t expected;
    } cases[] = {
        {"28.12.2012", "%dd.%mm.%yyyy", 1356652800},
        {"1.2.2013", "%dd.%mm.%yyyy", 1359676800},  // a field stops at its first non-digit
        {"", "%dd.%mm.%yyyy", 0},             // fields past the end keep their start, 1970-01-01
        {"xx.01.2013", "%dd.%mm.%yyyy", -1},  // no digit at a field's place reads 0: day 0
        {"Fri, 28 12 2012 09:05:07 GMT", http, 1356685507},
        {"Friday, 28-Dec-12 09:05:07 GMT", http, -1},
        {"70", "%yy", 0},
        {"", "", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(readDateMask(c.text, c.mask), c.expected) << c.text;
}

// "3.11.12" fails the exact reading because its day has one digit where two are needed, yet
// leniently it reads as 3 November 2012, since 12 is below pivot 80. With pivot 0 no year is below
// it, so 75 is 1975.
TEST(ReadDateMask, TwoDigitYearsTurnAtThePivotAndExactReadingsMatchWhole) {
    const std::string_view table = "%dd.%mm.%yy / %hh:%ii:%ss";
    struct Case {
        std::string_view text, mask;
        MaskEnd rule;
        int pivot;
        int year;  // 0: unreadable
    } cases[] = {
        {"69", "%yy", MaskEnd::fieldsKeepStart, 70, 2069},
        {"70", "%yy", MaskEnd::fieldsKeepStart, 70, 1970},
        {"79", "%yy", MaskEnd::fieldsKeepStart, 80, 2079},
        {"80", "%yy", MaskEnd::fieldsKeepStart, 80, 1980},
        {"75", "%yy", MaskEnd::fieldsKeepStart, 0, 1975},
        {"13.11.79 / 08:15:00", table, MaskEnd::exact, 80, 2079},
        {"13.11.85 / 08:15:00", table, MaskEnd::exact, 80, 1985},
        {"13.11.85 / 08:15:00", table, MaskEnd::exact, 70, 1985},
        {"13.11.12 - 08:15:00", table, MaskEnd::exact, 80, 0},   // another separator
        {"13.11.12 / 08:15:0", table, MaskEnd::exact, 80, 0},    // a field short of digits
        {"13.11.12 / 08:15:00 ", table, MaskEnd::exact, 80, 0},  // something after the mask
        {"3.11.12 / 08:15:00", table, MaskEnd::exact, 80, 0},
        {"", table, MaskEnd::exact, 80, 0},
        {"3.11.12 / 08:15:00", table, MaskEnd::fieldsKeepStart, 80, 2012},  // lenient
    };
    for (const auto& c : cases) {
        const std::int64_t value = readDateMask(c.text, c.mask, c.rule, c.pivot);
        if (c.year == 0) {
            EXPECT_EQ(value, -1) << c.text;
        } else {
            // A failed ASSERT ends the test here, so dateFromValue is never handed -1.
            ASSERT_GE(value, 0) << c.text;
            EXPECT_EQ(dateFromValue(value).year, c.year) << c.text << " pivot " << c.pivot;
        }
    }
}

}  // namespace
}  // namespace karvelo
