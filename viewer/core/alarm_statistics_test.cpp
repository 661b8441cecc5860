#include "viewer/core/alarm_statistics.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "common/dates.hpp"

namespace karvelo {
namespace {

struct Rec {
    std::string alarmNo, come, go, text;
};

LogStatistics statisticsOf(const std::vector<Rec>& records) {
    StatisticsBuilder builder;
    for (const Rec& r : records) builder.add(r.alarmNo, r.come, r.go, r.text);
    return builder.finish();
}

// The shown texts of every alarm, row by row.
std::vector<std::vector<std::string>> cells(const LogStatistics& stats) {
    std::vector<std::vector<std::string>> rows;
    for (const AlarmStatistic& a : stats.alarms) {
        auto& row = rows.emplace_back();
        for (int c = 0; c < kStatisticsColumnCount; ++c)
            row.push_back(statisticsCell(a, static_cast<StatisticsColumn>(c)));
    }
    return rows;
}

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
        const std::int64_t expected = c.expected.year == 0 ? -1 : dateValue(c.expected);
        EXPECT_EQ(readAlarmTime(c.text), expected) << c.text;
    }
    EXPECT_EQ(formatAlarmTime(dateValue({1985, 3, 4, 5, 6, 7})), "04.03.85 / 05:06:07");
    EXPECT_EQ(formatAlarmTime(-1), "");
}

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
    EXPECT_EQ(statisticsSummary(stats),
              "6 Eintr\xE4ge, 3 verschiedene Fehlernummern, Zeitraum: 13.11.12 / 08:15:00 bis "
              "01.01.13 / 00:10:00 "
              "(48 Tg 15:55:00)");
}

TEST(AlarmStatistics, OneRecordAndRecordsWithoutAnyReadableTime) {
    const LogStatistics one =
        statisticsOf({{"10", "01.02.12 / 10:00:00", "01.02.12 / 10:00:00", "Text"}});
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
    EXPECT_EQ(statisticsSummary(statisticsOf({})),
              "0 Eintr\xE4ge, 0 verschiedene Fehlernummern, Zeitraum: unbekannt");
}

TEST(AlarmStatistics, SortsByEachColumn) {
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
    EXPECT_EQ(
        formatStatisticsCsv(stats),
        "Fehler-Nr.;Anzahl;erstes Auftreten;letztes Auftreten;Gesamtdauer;l\xE4ngste "
        "Dauer;Fehlertext\r\n"
        "5;1;;;;;\r\n"
        "700012;1;13.11.12 / 08:15:00;13.11.12 / 08:15:00;0:05:30;0:05:30;\"T\xFCr; offen\"\r\n");
}

}  // namespace
}  // namespace karvelo
