/*
 * Checks reading and writing of table times and durations, counting per alarm number, and the
 * table and CSV output. Most tests feed records as table texts through `statisticsOf` and compare
 * what `cells` or the formatters show. So a wrong count, time or duration shows up as a wrong
 * string. `TwoPartsCountedApartGiveTheWholeLog` drives `StatisticsCounter` and `AlarmTimeReader`
 * directly, counting a log in two parts and merging them with `append`. The whole log's table from
 * the builder is the reference it must match.
 */
#include "viewer/core/alarm_statistics.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "common/dates.hpp"
#include "common/text.hpp"

namespace karvelo {
namespace {

struct Rec {
    std::string alarmNo, come, go, text;
};

// Goes through the builder's text form, so every come and go text is read by its own time reader;
// the result comes sorted by count, then alarm number.
LogStatistics statisticsOf(const std::vector<Rec>& records) {
    StatisticsBuilder builder;
    for (const Rec& r : records) builder.add(r.alarmNo, r.come, r.go, r.text);
    return builder.finish();
}

// The shown texts of every alarm, row by row.
std::vector<std::vector<std::string>> cells(const LogStatistics& stats) {
    // One row per alarm in the statistics' order, every column through `statisticsCell`, so
    // unknown times and durations are compared as the empty texts the table shows.
    std::vector<std::vector<std::string>> rows;
    for (const AlarmStatistic& a : stats.alarms) {
        auto& row = rows.emplace_back();
        for (int c = 0; c < kStatisticsColumnCount; ++c)
            row.push_back(statisticsCell(a, static_cast<StatisticsColumn>(c)));
    }
    return rows;
}

// Two-digit years pivot at 80: "79" reads as 2079, "80" as 1980. Surrounding spaces are accepted,
// while 30 February, hour 24, a letter in a field or a "-" separator give -1.
TEST(AlarmStatistics, ReadsTimesWithTwoDigitYearsFrom1980To2079) {
    const struct {
        std::string text;
        DateTime expected;  // year 0: unreadable
    } cases[] = {
        {"13.11.12 / 08:15:00", {2012, 11, 13, 8, 15, 0}},
        {"31.12.79 / 23:59:59", {2079, 12, 31, 23, 59, 59}},
        {"01.01.80 / 00:00:00", {1980, 1, 1, 0, 0, 0}},
        {"  29.02.00 / 12:00:00 ", {2000, 2, 29, 12, 0, 0}},
        {"05.06.2031 / 07:08:09", {2031, 6, 5, 7, 8, 9}},
        {"13.11.12 / ", {0}},
        {" / ", {0}},
        {"", {0}},
        {"30.02.12 / 10:00:00", {0}},
        {"13.11.12 / 24:00:00", {0}},
        {"13.1a.12 / 10:00:00", {0}},
        {"13.11.12 - 10:00:00", {0}},
    };
    for (const auto& c : cases) {
        // Unreadable cases expect -1, the value `readAlarmTime` returns for any text it rejects.
        const std::int64_t expected = c.expected.year == 0 ? -1 : dateValue(c.expected);
        EXPECT_EQ(readAlarmTime(c.text), expected) << c.text;
    }
    // A four-digit year is written back with two digits: 1985 shows as "85".
    EXPECT_EQ(formatAlarmTime(dateValue({1985, 3, 4, 5, 6, 7})), "04.03.85 / 05:06:07");
    EXPECT_EQ(formatAlarmTime(-1), "");
}

// The quick readers must read every text as the exact mask reader does: the fixed form
// directly, anything else through the exact reader, and a date read before from its kept
// day (also when the time beside it is now wrong).
TEST(AlarmStatistics, QuickTimeReadersAgreeWithTheExactReader) {
    // Out-of-range fields, wrong separators, a space-padded day, short or long times and a
    // four-digit year. The eight NUL bytes equal the packed bytes of an unused kept day, so a
    // fresh slot must not pass for that date.
    const std::string_view cases[][2] = {
        {"13.11.12", "08:15:00"},
        {"13.11.12", "23:59:59"},
        {"13.11.12", "24:00:00"},
        {"13.11.12", "08:60:00"},
        {"13.11.12", "08:15:60"},
        {"13.11.12", "8:15:00 "},
        {"29.02.12", "10:00:00"},
        {"29.02.13", "10:00:00"},
        {"29.02.00", "00:00:00"},
        {"31.12.79", "23:59:59"},
        {"01.01.80", "00:00:00"},
        {"00.01.12", "10:00:00"},
        {"13.13.12", "10:00:00"},
        {"13.11.12", "08.15.00"},
        {"13-11-12", "08:15:00"},
        {"13.1a.12", "10:00:00"},
        {"13.11.12", "1a:15:00"},
        {" 3.11.12", "08:15:00"},
        {"05.06.2031", "07:08:09"},
        {"13.11.12", ""},
        {"", "08:15:00"},
        {"", ""},
        {"13.11.12", "08:15"},
        {"13.11.12", "08:15:00:1"},
        {std::string_view("\0\0\0\0\0\0\0\0", 8), "10:00:00"},
    };
    // One reader serves both passes, so in the second pass every date is found among its kept
    // days.
    AlarmTimeReader reader;
    for (int pass = 0; pass < 2; ++pass) {  // the second pass finds every date kept
        for (const auto& c : cases) {
            // Joined as the table shows a record; the exact reader's mask is chosen by length: 21
            // characters ("05.06.2031 / 07:08:09") mean a four-digit year, otherwise two digits
            // with pivot 80.
            const std::string joined = std::string(c[0]) + " / " + std::string(c[1]);
            const std::string_view trimmed = trimSpaces(joined);
            const std::int64_t exact = readDateMask(
                trimmed,
                trimmed.size() == 21 ? "%dd.%mm.%yyyy / %hh:%ii:%ss" : "%dd.%mm.%yy / %hh:%ii:%ss",
                MaskEnd::exact, 80);
            // All four readers, joined text or date and time apart, with and without kept days,
            // must give the exact reader's value.
            EXPECT_EQ(readAlarmTime(joined), exact) << joined;
            EXPECT_EQ(readAlarmTime(c[0], c[1]), exact) << joined;
            EXPECT_EQ(reader.read(c[0], c[1]), exact) << joined;
            EXPECT_EQ(reader.read(joined), exact) << joined;
        }
    }
}

// 86399 seconds still fit one day's "h:mm:ss"; 86400 is the first value with a "Tg" part; -1 gives
// the empty text.
TEST(AlarmStatistics, FormatsDurations) {
    const struct {
        std::int64_t seconds;
        std::string text;
    } cases[] = {
        {0, "0:00:00"},
        {59, "0:00:59"},
        {3600 + 62, "1:01:02"},
        {86399, "23:59:59"},
        {86400, "1 Tg 0:00:00"},
        {3 * 86400 + 4 * 3600 + 5 * 60 + 6, "3 Tg 4:05:06"},
        {400 * 86400, "400 Tg 0:00:00"},
        {-1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(formatDuration(c.seconds), c.text) << c.seconds;
}

// For 700012 the durations are 330 s and 90001 s (14.11 07:00:00 to 15.11 08:00:01), total 90331 s
// = "1 Tg 1:05:31". Its text comes from the latest come time. The 25000 record with an unreadable
// come counts but leaves first, last and text to its readable record.
TEST(AlarmStatistics, CountsTimesAndDurationsPerAlarm) {
    const LogStatistics stats = statisticsOf({
        {"700012", "13.11.12 / 08:15:00", "13.11.12 / 08:20:30", "Schutzt\xFCr offen"},
        {"25000", "13.11.12 / 09:00:00", "13.11.12 / 09:10:00", "Achse X1"},
        // missing go time: counts, no duration
        {"700012", "13.11.12 / 10:00:00", " / ", "T\xFCr offen; erneut"},
        // over midnight and over the change of year
        {"3000", "31.12.12 / 23:50:00", "01.01.13 / 00:10:00", "NOT-AUS"},
        // unreadable come time: counts only
        {"25000", "xx / 10:00", "13.11.12 / 11:00:00", "Achse X1 neu"},
        {"700012", "14.11.12 / 07:00:00", "15.11.12 / 08:00:01", "Schutzt\xFCr"},
    });
    EXPECT_EQ(stats.records, 6u);
    EXPECT_EQ(cells(stats), (std::vector<std::vector<std::string>>{
                                {"700012", "3", "13.11.12 / 08:15:00", "14.11.12 / 07:00:00",
                                 "1 Tg 1:05:31", "1 Tg 1:00:01", "Schutzt\xFCr"},
                                {"25000", "2", "13.11.12 / 09:00:00", "13.11.12 / 09:00:00",
                                 "0:10:00", "0:10:00", "Achse X1"},
                                {"3000", "1", "31.12.12 / 23:50:00", "31.12.12 / 23:50:00",
                                 "0:20:00", "0:20:00", "NOT-AUS"},
                            }));
    // The span runs from the earliest come (13.11.12 08:15:00) to the latest go (01.01.13
    // 00:10:00): 48 days to 31.12 08:15:00, plus 15:55:00.
    EXPECT_EQ(statisticsSummary(stats),
              "6 Eintr\xE4ge, 3 verschiedene Fehlernummern, Zeitraum: 13.11.12 / 08:15:00 bis "
              "01.01.13 / 00:10:00 "
              "(48 Tg 15:55:00)");
}

TEST(AlarmStatistics, OneRecordAndRecordsWithoutAnyReadableTime) {
    const LogStatistics one =
        statisticsOf({{"10", "01.02.12 / 10:00:00", "01.02.12 / 10:00:00", "Text"}});
    // Come equal to go is a duration of zero, shown as "0:00:00" and not as unknown; one record
    // gives the singular words.
    EXPECT_EQ(cells(one), (std::vector<std::vector<std::string>>{{"10", "1", "01.02.12 / 10:00:00",
                                                                  "01.02.12 / 10:00:00", "0:00:00",
                                                                  "0:00:00", "Text"}}));
    EXPECT_EQ(statisticsSummary(one),
              "1 Eintrag, 1 Fehlernummer, Zeitraum: 01.02.12 / 10:00:00 bis 01.02.12 / 10:00:00 "
              "(0:00:00)");

    // Go before come is no duration either; without readable times the last text is kept.
    const LogStatistics none = statisticsOf(
        {{"7", " / ", " / ", "erster"}, {"7", "kaputt", "01.02.12 / 10:00:00", "zweiter"}});
    EXPECT_EQ(cells(none),
              (std::vector<std::vector<std::string>>{{"7", "2", "", "", "", "", "zweiter"}}));
    EXPECT_EQ(statisticsSummary(none), "2 Eintr\xE4ge, 1 Fehlernummer, Zeitraum: unbekannt");
    const LogStatistics backwards =
        statisticsOf({{"7", "01.02.12 / 10:00:00", "01.02.12 / 09:00:00", "x"}});
    EXPECT_EQ(statisticsCell(backwards.alarms[0], StatisticsColumn::TotalDuration), "");
    // An empty log still yields a summary, with the plural words for zero.
    EXPECT_EQ(statisticsSummary(statisticsOf({})),
              "0 Eintr\xE4ge, 0 verschiedene Fehlernummern, Zeitraum: unbekannt");
}

// A log counted in two parts, the second appended to the first, gives what counting it in
// one go gives, wherever it is split: the latest occurrence's text (the later one of equal
// times, the last one without any time), first and last times, durations, the span.
TEST(AlarmStatistics, TwoPartsCountedApartGiveTheWholeLog) {
    // Covers records without times, two records of "7" with equal come times (the later text
    // wins), "07" apart from "7", numbers longer than eight bytes, a later record of "9" with an
    // earlier time, and an empty alarm number.
    const std::vector<Rec> log = {
        {"7", " / ", " / ", "ohne Zeit 1"},
        {"7", "01.02.12 / 10:00:00", "01.02.12 / 10:00:05", "sieben a"},
        {"123456789012", "01.02.12 / 09:00:00", " / ", "lang"},
        {"8", "kaputt", " / ", "acht ohne Zeit"},
        {"7", "01.02.12 / 10:00:00", "01.02.12 / 09:00:00", "sieben b, gleiche Zeit"},
        {"07", "03.02.12 / 10:00:00", "03.02.12 / 11:00:00", "null sieben"},
        {"7", "kaputt", " / ", "ohne Zeit 2"},
        {"8", " / ", " / ", "acht zuletzt"},
        {"123456789012", "31.01.12 / 09:00:00", "31.01.12 / 09:00:01", "lang früher"},
        {"12345678901", "02.02.12 / 09:00:00", "02.02.12 / 09:30:00", "kürzer"},
        {"9", "02.02.12 / 08:00:00", " / ", "neun"},
        {"9", "02.02.12 / 07:00:00", "02.02.12 / 07:10:00", "neun früher"},
        {"", "02.02.12 / 07:00:00", " / ", "ohne Nummer"},
    };
    // Mirrors the builder: the go text is read only after a readable come, and the record's index
    // is its text key, which `textOf` looks up in `log`.
    const auto counted = [](const std::vector<Rec>& records, std::size_t from, std::size_t to) {
        StatisticsCounter counter;
        AlarmTimeReader times;
        for (std::size_t i = from; i < to; ++i) {
            const std::int64_t come = times.read(records[i].come);
            counter.add(counter.slotOf(records[i].alarmNo), come,
                        come >= 0 ? times.read(records[i].go) : -1, i);
        }
        return counter;
    };
    const auto textOf = [&](std::uint64_t i) { return log[i].text; };
    const std::string whole = formatStatisticsTable(statisticsOf(log), "\n");
    EXPECT_EQ(formatStatisticsTable(counted(log, 0, log.size()).finish(textOf), "\n"), whole);
    // Splits from 0 to `log.size()` include an empty first part and an empty second part.
    for (std::size_t split = 0; split <= log.size(); ++split) {
        StatisticsCounter first = counted(log, 0, split);
        first.append(counted(log, split, log.size()));
        EXPECT_EQ(formatStatisticsTable(first.finish(textOf), "\n"), whole) << split;
    }
}

// Many alarm numbers, some alike but for leading zeros (and some longer than a machine
// word), each keep their own count and text.
TEST(AlarmStatistics, ManyAlarmNumbersEachCountedApart) {
    StatisticsBuilder builder;
    for (int round = 1; round <= 3; ++round) {
        for (int n = 0; n < 3000; ++n) {
            // Round r adds the numbers with n % 3 < r: 1000, then 2000, then 3000, giving the
            // counts 3, 2 and 1.
            if (n % 3 >= round) continue;  // n % 3 == 0: three times, 1: twice, 2: once
            const std::string no = std::to_string(n);
            builder.add(no, " / ", " / ", "ohne");
            // One to eight leading zeros give the same numeric value as `no`, so both start their
            // search at the same cell and must be told apart. Up to 12 characters pass the
            // eight-byte limit and go to the map of long numbers.
            builder.add(std::string(n % 8 + 1, '0') + no, " / ", " / ", "mit Nullen");
        }
    }
    const LogStatistics stats = builder.finish();
    // Two records per number and round: 2 × 6000 = 12000.
    EXPECT_EQ(stats.records, 2u * (3000 + 2000 + 1000));
    // 3000 plain numbers plus 3000 padded ones, each distinct.
    ASSERT_EQ(stats.alarms.size(), 6000u);
    for (const AlarmStatistic& a : stats.alarms) {
        // `stoi` drops the leading zeros, so padded numbers are recognised by differing from their
        // value written back.
        const int n = std::stoi(a.alarmNo);
        const bool padded = a.alarmNo != std::to_string(n);
        EXPECT_EQ(a.count, static_cast<std::size_t>(3 - n % 3)) << a.alarmNo;
        EXPECT_EQ(a.text, padded ? "mit Nullen" : "ohne") << a.alarmNo;
        if (padded) {
            EXPECT_EQ(a.alarmNo.size(), std::to_string(n).size() + n % 8 + 1);
        }
    }
}

TEST(AlarmStatistics, SortsByEachColumn) {
    // "1000" counts twice: first 01.01, last 03.01, total and longest 7200 s, text "a" from its
    // later come. "A12" has no readable time and sorts last on every time column.
    const LogStatistics stats = statisticsOf({
        {"900", "02.01.12 / 10:00:00", "02.01.12 / 10:00:10", "b"},
        {"1000", "01.01.12 / 10:00:00", "01.01.12 / 12:00:00", "c"},
        {"1000", "03.01.12 / 10:00:00", " / ", "a"},
        {"A12", "kaputt", " / ", "d"},
        {"0800", "04.01.12 / 10:00:00", "04.01.12 / 10:01:00", "e"},
    });
    const auto order = [&](StatisticsColumn column, bool descending) {
        std::vector<AlarmStatistic> alarms = stats.alarms;
        sortStatistics(alarms, column, descending);
        std::string numbers;
        for (const auto& a : alarms) numbers += a.alarmNo + " ";
        return numbers;
    };
    using C = StatisticsColumn;
    const struct {
        C column;
        bool descending;
        std::string expected;
    } cases[] = {
        {C::Count, true, "1000 0800 900 A12 "},  // the order after building
        {C::AlarmNo, false, "0800 900 1000 A12 "},
        {C::AlarmNo, true, "A12 1000 900 0800 "},
        {C::First, false, "1000 900 0800 A12 "},  // unknown last in both directions
        {C::First, true, "0800 900 1000 A12 "},
        {C::Last, true, "0800 1000 900 A12 "},
        {C::TotalDuration, true, "1000 0800 900 A12 "},
        {C::LongestDuration, false, "900 0800 1000 A12 "},
        {C::Text, false, "1000 900 A12 0800 "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(order(c.column, c.descending), c.expected)
            << static_cast<int>(c.column) << c.descending;
    }
    EXPECT_TRUE(sortsDescending(C::Count));
    EXPECT_FALSE(sortsDescending(C::AlarmNo));
}

TEST(AlarmStatistics, TableAndCsvForms) {
    const LogStatistics stats = statisticsOf({
        {"700012", "13.11.12 / 08:15:00", "13.11.12 / 08:20:30", "T\xFCr; offen"},
        {"5", " / ", " / ", ""},
    });
    // Both alarms count once, so "5" comes before "700012". Unknown cells stay empty, a row ends
    // after its last non-empty cell, numbers and durations are right-aligned, and a blank line
    // precedes the summary.
    EXPECT_EQ(formatStatisticsTable(stats, "\n"),
              "Fehler-Nr.  Anzahl  erstes Auftreten     letztes Auftreten    Gesamtdauer  "
              "l\xE4ngste Dauer  Fehlertext\n"
              "5                1\n"
              "700012           1  13.11.12 / 08:15:00  13.11.12 / 08:15:00      0:05:30        "
              "0:05:30  T\xFCr; offen\n"
              "\n"
              "2 Eintr\xE4ge, 2 verschiedene Fehlernummern, Zeitraum: 13.11.12 / 08:15:00 bis "
              "13.11.12 / 08:20:30 "
              "(0:05:30)\n");
    // CSV uses ";" between fields and CR LF line ends; the text holding ";" is quoted, while empty
    // cells stay empty.
    EXPECT_EQ(
        formatStatisticsCsv(stats),
        "Fehler-Nr.;Anzahl;erstes Auftreten;letztes Auftreten;Gesamtdauer;l\xE4ngste "
        "Dauer;Fehlertext\r\n"
        "5;1;;;;;\r\n"
        "700012;1;13.11.12 / 08:15:00;13.11.12 / 08:15:00;0:05:30;0:05:30;\"T\xFCr; offen\"\r\n");
}

}  // namespace
}  // namespace karvelo
