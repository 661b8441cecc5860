#include "viewer/core/log_comparison.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace karvelo {
namespace {

struct Rec {
    std::string alarmNo, come, go, text;
};
using Log = std::vector<Rec>;

LogStatistics statisticsOf(const Log& records) {
    StatisticsBuilder builder;
    for (const Rec& r : records) builder.add(r.alarmNo, r.come, r.go, r.text);
    return builder.finish();
}

// Every row as its shown cells joined by "|".
std::vector<std::string> rows(const LogComparison& comparison) {
    std::vector<std::string> out;
    for (const ComparedAlarm& a : comparison.alarms) {
        std::string line;
        for (int c = 0; c < kCompareColumnCount; ++c) {
            if (c > 0) line += '|';
            line += comparisonCell(a, static_cast<CompareColumn>(c));
        }
        out.push_back(line);
    }
    return out;
}

// A repair on 10.03.: before it the door alarm came three times and the axis once; after
// it the door once, the axis once, and a new pressure alarm twice.
const Log kBefore = {
    {"700012", "01.03.12 / 08:00:00", "01.03.12 / 08:01:00", "T\xFCr offen"},
    {"700012", "02.03.12 / 08:00:00", "02.03.12 / 08:00:30", "T\xFCr offen"},
    {"25000", "03.03.12 / 09:00:00", "03.03.12 / 10:00:00", "Achse X1"},
    {"700012", "04.03.12 / 08:00:00", " / ", "T\xFCr offen alt"},
    {"4711", "05.03.12 / 07:00:00", "05.03.12 / 07:00:05", "Schmierung"},
};
const Log kAfter = {
    {"700012", "11.03.12 / 08:00:00", "11.03.12 / 08:00:10", "T\xFCr offen neu"},
    {"25000", "12.03.12 / 09:00:00", "12.03.12 / 09:30:00", "Achse X1"},
    {"3000", "12.03.12 / 10:00:00", "12.03.12 / 10:00:02", "Druck"},
    {"3000", "13.03.12 / 10:00:00", " / ", "Druck zu gering"},
};
const std::vector<std::string> kExpected = {
    "3000|0|2|2||0:00:02|Druck zu gering",             // new
    "25000|1|1|0|1:00:00|0:30:00|Achse X1",            // equal
    "4711|1|0|-1|0:00:05||Schmierung",                 // gone
    "700012|3|1|-2|0:01:30|0:00:10|T\xFCr offen neu",  // fewer
};

TEST(LogComparison, RowsPerAlarmOfEitherLogInEitherOrder) {
    const struct {
        const char* what;
        Log first, second;
        bool swapped;
        std::vector<std::string> expected;
    } cases[] = {
        {"in order", kBefore, kAfter, false, kExpected},
        // The later log named first: the earlier one is found by its first come time.
        {"wrong order", kAfter, kBefore, true, kExpected},
        {"same log twice",
         kBefore,
         kBefore,
         false,
         {"4711|1|1|0|0:00:05|0:00:05|Schmierung", "25000|1|1|0|1:00:00|1:00:00|Achse X1",
          "700012|3|3|0|0:01:30|0:01:30|T\xFCr offen alt"}},
        // Without readable times the order given stands, even against the other's times.
        {"no readable times",
         {{"10", " / ", " / ", "a"}, {"10", "kaputt", " / ", "b"}},
         {{"10", " / ", " / ", "c"}, {"11", " / ", " / ", "d"}},
         false,
         {"11|0|1|1|||d", "10|2|1|-1|||c"}},
        {"times in the second only",
         {{"10", " / ", " / ", "a"}},
         {{"10", "01.01.12 / 00:00:00", "01.01.12 / 00:00:01", "b"}},
         false,
         {"10|1|1|0||0:00:01|b"}},
        {"both empty", {}, {}, false, {}},
    };
    for (const auto& c : cases) {
        const LogComparison comparison =
            compareLogs(statisticsOf(c.first), statisticsOf(c.second), "eins.com", "zwei.com");
        EXPECT_EQ(rows(comparison), c.expected) << c.what;
        EXPECT_EQ(comparison.swapped, c.swapped) << c.what;
        EXPECT_EQ(comparison.before.name, c.swapped ? "zwei.com" : "eins.com") << c.what;
        EXPECT_EQ(comparison.before.records, (c.swapped ? c.second : c.first).size()) << c.what;
    }
}

TEST(LogComparison, ColoursFollowTheChange) {
    const LogComparison comparison = compareLogs(statisticsOf(kBefore), statisticsOf(kAfter));
    std::vector<AlarmChange> changes;
    for (const auto& a : comparison.alarms) changes.push_back(a.change());
    EXPECT_EQ(changes, (std::vector<AlarmChange>{AlarmChange::New, AlarmChange::Same,
                                                 AlarmChange::Gone, AlarmChange::Fewer}));
    ComparedAlarm more;
    more.before = 1;
    more.after = 4;
    EXPECT_EQ(more.change(), AlarmChange::More);
}

TEST(LogComparison, SortsByEachColumn) {
    const LogComparison comparison = compareLogs(statisticsOf(kBefore), statisticsOf(kAfter));
    using C = CompareColumn;
    const struct {
        C column;
        std::string expected;
    } cases[] = {
        {C::AlarmNo, "3000 4711 25000 700012 "},        {C::Before, "700012 4711 25000 3000 "},
        {C::After, "3000 25000 700012 4711 "},          {C::Difference, "3000 25000 4711 700012 "},
        {C::DurationBefore, "25000 700012 4711 3000 "},  // absent last
        {C::DurationAfter, "25000 700012 3000 4711 "},  {C::Text, "25000 3000 4711 700012 "},
    };
    for (const auto& c : cases) {
        std::vector<ComparedAlarm> alarms = comparison.alarms;
        sortComparison(alarms, c.column, sortsDescending(c.column));
        std::string order;
        for (const auto& a : alarms) order += a.alarmNo + " ";
        EXPECT_EQ(order, c.expected) << static_cast<int>(c.column);
    }
}

TEST(LogComparison, TableAndCsvForms) {
    const LogComparison comparison = compareLogs(
        statisticsOf({{"5", " / ", " / ", "alt"}}),
        statisticsOf({{"700012", "13.11.12 / 08:15:00", "13.11.12 / 08:20:30", "T\xFCr; offen"},
                      {"700012", "14.11.12 / 08:15:00", " / ", "=1+2"}}),
        "D:\\vorher.com", "D:\\nachher.com");
    EXPECT_EQ(
        formatComparisonTable(comparison, "\n"),
        "Fehler-Nr.  vorher  nachher  Differenz  Gesamtdauer vorher  Gesamtdauer nachher  "
        "Fehlertext\n"
        "700012           0        2          2                                  0:05:30  "
        "=1+2\n"
        "5                1        0         -1                                           alt\n"
        "\n"
        "vorher:  D:\\vorher.com (1 Eintrag, Zeitraum unbekannt)\n"
        "nachher: D:\\nachher.com (2 Eintr\xE4ge, 13.11.12 / 08:15:00 bis 14.11.12 / "
        "08:15:00)\n");
    EXPECT_EQ(comparisonSummary(comparison),
              "vorher: D:\\vorher.com (1 Eintrag, Zeitraum unbekannt);  nachher: D:\\nachher.com "
              "(2 Eintr\xE4ge, 13.11.12 / 08:15:00 bis 14.11.12 / 08:15:00)");
    EXPECT_EQ(formatComparisonCsv(comparison),
              "Fehler-Nr.;vorher;nachher;Differenz;Gesamtdauer vorher;Gesamtdauer "
              "nachher;Fehlertext\r\n"
              "700012;0;2;2;;0:05:30;'=1+2\r\n"
              "5;1;0;-1;;;alt\r\n");
}

}  // namespace
}  // namespace karvelo
