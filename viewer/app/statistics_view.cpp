#include "viewer/app/statistics_view.hpp"

#include <utility>

namespace karvelo {

LogStatistics statisticsOf(const AlarmDocument& document) {
    const AlarmTableModel& model = document.log();
    StatisticsBuilder builder;
    for (int row = 0; row < model.rowCount(); ++row) {
        builder.add(model.cell(row, 2), model.cell(row, 3), model.cell(row, 4), model.cell(row, 6));
    }
    return builder.finish();
}

StatisticsView::StatisticsView(LogStatistics stats)
    : stats_(std::move(stats)), summary_(statisticsSummary(stats_)) {}

std::string StatisticsView::cell(int row, int column) const {
    if (column < 0 || column >= kStatisticsColumnCount) return {};
    if (row < 0) return kStatisticsTitles[column];
    if (row >= rowCount()) return {};
    return statisticsCell(stats_.alarms[static_cast<std::size_t>(row)],
                          static_cast<StatisticsColumn>(column));
}

const std::string& StatisticsView::alarmNo(int row) const {
    static const std::string kNone;
    return row >= 0 && row < rowCount() ? stats_.alarms[static_cast<std::size_t>(row)].alarmNo
                                        : kNone;
}

void StatisticsView::sortBy(int column) {
    if (column < 0 || column >= kStatisticsColumnCount) return;
    const auto chosen = static_cast<StatisticsColumn>(column);
    descending_ = chosen == column_ ? !descending_ : sortsDescending(chosen);
    column_ = chosen;
    sortStatistics(stats_.alarms, column_, descending_);
}

}  // namespace karvelo
