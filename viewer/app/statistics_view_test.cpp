#include "viewer/app/statistics_view.hpp"

#include <gtest/gtest.h>

namespace karvelo {
namespace {

TEST(StatisticsView, TakesEveryRowOfTheLogAndSortsByClickedColumns) {
    AlarmDocument document;
    const std::vector<AlarmRecord> records = {
        {"1", "20", "01.02.12 / 10:00:00", "01.02.12 / 10:00:30", "RESET", "kurz"},
        {"2", "3", "01.02.12 / 11:00:00", "01.02.12 / 13:00:00", "QUIT", "lang"},
        {"3", "20", "02.02.12 / 09:00:00", " / ", "RESET", "offen"},
    };
    document.setRecords(records);
    document.showOnlyRows({1});  // rows hidden by the hits-only view count as well
    StatisticsView view(statisticsOf(document));
    const auto column = [&](int c) {
        std::string texts;
        for (int row = 0; row < view.rowCount(); ++row) texts += view.cell(row, c) + "|";
        return texts;
    };
    EXPECT_EQ(view.cell(-1, 5), "l\xE4ngste Dauer");
    EXPECT_EQ(column(0), "20|3|");
    EXPECT_EQ(column(6), "offen|lang|");
    EXPECT_EQ(view.alarmNo(1), "3");
    EXPECT_EQ(view.alarmNo(2), "");
    EXPECT_EQ(view.summary(),
              "3 Eintr\xE4ge, 2 verschiedene Fehlernummern, Zeitraum: 01.02.12 / 10:00:00 bis "
              "02.02.12 / 09:00:00 "
              "(23:00:00)");

    const struct {
        int click;
        std::string order;
        bool descending;
    } clicks[] = {
        {0, "3|20|", false}, {0, "20|3|", true},  {4, "3|20|", true},
        {1, "20|3|", true},  {1, "3|20|", false},
    };
    for (const auto& c : clicks) {
        view.sortBy(c.click);
        EXPECT_EQ(column(0), c.order) << c.click;
        EXPECT_EQ(view.sortColumn(), c.click);
        EXPECT_EQ(view.descending(), c.descending);
    }
}

// A log of the control: four head lines, then per record its first line and its time line.
std::string logOf(std::initializer_list<std::string_view> lines) {
    std::string log = "Kopf\r\n2\r\n3\r\n4\r\n";
    for (const std::string_view line : lines) log += std::string(line) + "\r\n";
    return log;
}

// After a load the statistics are counted ahead from the log's lines; what the windows get
// is what counting the shown rows gives, and never the count of a log shown before.
TEST(KeptStatistics, CountedAheadAsTheRowsCountThem) {
    const std::string logs[] = {
        logOf({"  70001220.11.12 - 20.11.12  RESET      :   T\xFCr zu", "  08:15:00  08:15:10",
               "     30020.11.12 - 20.11.12  RESET      :   Druck  ", "  09:00:00  09:00:01",
               "     30020.11.12 - 20.11.12  RESET      :   Druck neu", "  10:00:00  10:00:01"}),
        // no readable times, a record without a time line
        logOf({"     30031.02.12 - 31.02.12  RESET      :   unm\xF6glich", "  09:00:00  09:00:01",
               "     400xx.xx.xx - xx.xx.xx  RESET      :   ohne Zeit"}),
        logOf({}),  // the head alone
    };
    AlarmDocument document;
    KeptStatistics kept;
    int waits = 0;
    const WaitFn wait = [&](const std::function<void()>& work) {
        ++waits;
        work();
    };
    for (const std::string& log : logs) {
        document.load("D:\\Logs\\A.com", LineList(log));
        kept.countAhead(document);
        waits = 0;
        EXPECT_EQ(formatStatisticsTable(kept.of(document, wait), "\n"),
                  formatStatisticsTable(statisticsOf(document), "\n"))
            << log;
        EXPECT_EQ(waits, 1);
        kept.of(document, wait);
        EXPECT_EQ(waits, 1);  // kept: nothing waited for again
    }

    // Another log shown without a count ahead: counted when asked for, not taken from the
    // count ahead of the log before.
    document.load("D:\\Logs\\A.com", LineList(logs[0]));
    kept.countAhead(document);
    document.load("D:\\Logs\\B.com", LineList(logs[1]));
    waits = 0;
    EXPECT_EQ(kept.of(document, wait).records, 2u);
    EXPECT_EQ(waits, 0);

    // Rows given as records have no lines to count ahead.
    const std::vector<AlarmRecord> records = {
        {"1", "20", "01.02.12 / 10:00:00", "01.02.12 / 10:00:30", "RESET", "kurz"}};
    document.setRecords(records);
    kept.countAhead(document);
    EXPECT_EQ(kept.of(document, wait).records, 1u);
    EXPECT_EQ(waits, 0);
}

}  // namespace
}  // namespace karvelo
