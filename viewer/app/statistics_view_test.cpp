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

}  // namespace
}  // namespace karvelo
