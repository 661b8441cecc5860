#include "viewer/core/log_comparison.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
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

// The lines of a log: the head, three ignored lines, then the given lines.
LineList linesOf(const std::vector<std::string>& body) {
    std::string bytes = "Kopf\r\n-\r\nNummer Kommen Gehen\r\n-\r\n";
    for (const std::string& line : body) bytes += line + "\r\n";
    return LineList(std::move(bytes));
}

// A record's first line: number, come and go dates, clear text, colon in column 41, text.
std::string first(std::string no, std::string_view come, std::string_view go,
                  std::string_view text) {
    no.insert(0, 8 - std::min<std::size_t>(8, no.size()), ' ');
    std::string line = no + std::string(come) + " - " + std::string(go) + "  RESET      :   ";
    return line + std::string(text);
}
// A time line: come and go time, the text going on from column 42.
std::string times(std::string_view come, std::string_view go, std::string_view text = {}) {
    std::string line = "  " + std::string(come) + "  " + std::string(go);
    line.resize(41, ' ');
    return line + std::string(text);
}
std::string more(std::string_view text) {
    return std::string(41, ' ') + std::string(text);
}

// The statistics as the record reader gives them record by record.
LogStatistics readerStatistics(const LineList& lines) {
    StatisticsBuilder builder;
    std::string come, go;
    forEachRecord(lines, [&](const RecordParts& p) {
        joinDateTime(come, p.comeDate, p.comeTime);
        joinDateTime(go, p.goDate, p.goTime);
        builder.add(p.alarmNo, come, go, p.text);
    });
    return builder.finish();
}

// Counting a log straight from its lines gives what the record reader gives: times from a
// record's last time line (one before the first record belongs to it), texts joined from
// every line but a passed-over one, refused logs counted up to where the reader stops.
TEST(LogComparison, LinesCountedAsTheRecordReaderReadsThem) {
    const std::string passedOver = std::string(39, 'x') + ": nichts";
    const std::string overlong(kMaxRecordBytes + 1, 'y');
    const struct {
        const char* name;
        std::vector<std::string> body;
    } cases[] = {
        {"empty", {}},
        {"times before the first record",
         {times("07:00:00", "07:00:09"), more("vorab"), first("12", "01.02.12", "01.02.12", "A"),
          first("12", "02.02.12", "02.02.12", "B"), times("08:00:00", "08:30:00", " weiter")}},
        {"last time line, joined and trimmed texts",
         {first("5", "01.02.12", "01.02.12", "Anfang  "), times("10:00:00", "10:00:01", " Mitte"),
          passedOver, times("11:00:00", "12:00:00"), more("Ende   "),
          first("5", "01.02.12", "01.02.12", ""), times("11:00:00", "11:00:00", "gleiche Zeit"),
          first("6", "kaputt  ", "01.02.12", "ohne Zeit"), more("zwei")}},
        {"dates out of their columns and impossible times",
         {first("7", "01.02.2012", "01.02.2012", "lang"), times("10:00:00", "10:00:05"),
          first("7", "30.02.12", "01.03.12", "unmöglich"), times("10:00:00", "10:00:05"),
          first("", "01.02.12", "01.02.12", "ohne Nummer"), times("24:00:00", "10:00:05")}},
        {"a line too long",
         {first("1", "01.02.12", "01.02.12", "vorher"), times("10:00:00", "10:00:05"),
          first("2", "01.02.12", "01.02.12", "offen"), overlong,
          first("3", "01.02.12", "01.02.12", "danach")}},
        {"a text too long",
         {first("1", "01.02.12", "01.02.12", "vorher"),
          more(overlong.substr(0, kMaxRecordBytes - 60)), more(std::string(100, 'z')),
          first("3", "01.02.12", "01.02.12", "danach")}},
    };
    for (const auto& c : cases) {
        const LineList lines = linesOf(c.body);
        EXPECT_EQ(formatStatisticsTable(statisticsOfLines(lines), "\n"),
                  formatStatisticsTable(readerStatistics(lines), "\n"))
            << c.name;
    }
}

// A log long enough to be counted in two halves: records of every shape on both sides of
// the middle, alarms in one half only, equal times whose later record gives the text.
TEST(LogComparison, ALargeLogCountedInHalvesAsAWhole) {
    std::vector<std::string> body;
    for (int i = 0; i < 80000; ++i) {
        const std::string no = std::to_string(700000 + i % 13);
        const std::string text = "Meldung " + std::to_string(i);
        char date[16], time[16];
        std::snprintf(date, sizeof date, "%02d.%02d.12", i % 28 + 1, i / 28 % 12 + 1);
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", i % 24, i % 60, i * 7 % 60);
        switch (i % 13) {
            case 0:  // always the same time: the last record in the file gives the text
                body.push_back(first(no, "01.01.12", "01.01.12", text));
                body.push_back(times("00:00:00", "00:00:01"));
                break;
            case 1:  // no time line at all
                body.push_back(first(no, date, date, text));
                body.push_back(more("ohne Zeit"));
                break;
            case 2:  // only in the first half, with a passed-over line
                if (i > 30000) continue;
                body.push_back(first(no, date, date, text));
                body.push_back(std::string(39, '-') + ":");
                body.push_back(times(time, time));
                break;
            case 3:  // only in the second half
                if (i < 50000) continue;
                body.push_back(first(no, date, date, text));
                body.push_back(times(time, "kaputt  "));
                break;
            default:
                body.push_back(first(no, date, date, text));
                body.push_back(times(time, "23:59:59", " mehr"));
                body.push_back(more("(PLC)"));
        }
    }
    const LineList lines = linesOf(body);
    ASSERT_GT(lines.size(), 200000u);
    const LogStatistics counted = statisticsOfLines(lines);
    EXPECT_EQ(counted.alarms.size(), 13u);
    EXPECT_EQ(formatStatisticsTable(counted, "\n"),
              formatStatisticsTable(readerStatistics(lines), "\n"));
}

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
