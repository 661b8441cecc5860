#include "viewer/app/statistics_view.hpp"

#include <utility>

#include "viewer/core/log_comparison.hpp"

namespace karvelo {

LogStatistics statisticsOf(const AlarmDocument& document) {
    const AlarmTableModel& model = document.log();
    StatisticsCounter counter;
    AlarmTimeReader times;
    for (int row = 0; row < model.rowCount(); ++row) {
        // The alarm number is a view of the row's own bytes; the times are read before the
        // next cell reuses their buffer; the text is read only for each alarm's latest row.
        const std::size_t slot = counter.slotOf(model.cell(row, 2));
        const std::int64_t come = times.read(model.cell(row, 3));
        counter.add(slot, come, come >= 0 ? times.read(model.cell(row, 4)) : -1,
                    static_cast<std::uint64_t>(row));
    }
    return counter.finish(
        [&](std::uint64_t row) { return std::string(model.cell(static_cast<int>(row), 6)); });
}

void KeptStatistics::stopCounting() {
    if (worker_.joinable()) worker_.join();
}

void KeptStatistics::forget() {
    stopCounting();
    stats_.reset();
    counted_.reset();
    document_ = nullptr;
}

void KeptStatistics::countAhead(const AlarmDocument& document) {
    forget();
    const LineList* lines = document.log().lines();
    if (!lines) return;
    document_ = &document;
    generation_ = document.generation();
    try {
        worker_ = std::thread([this, lines = *lines]() mutable {
            try {
                counted_ = statisticsOfLines(lines);
            } catch (...) {
                // out of memory: counted when asked for, where a failure is reported
            }
            lines = LineList();  // the file is let go as soon as it is counted
        });
    } catch (const std::exception&) {
        // No thread (or no memory for the copy): counted when asked for.
    }
}

const LogStatistics& KeptStatistics::of(const AlarmDocument& document, const WaitFn& wait) {
    if (stats_ && keptFor(document)) return *stats_;
    const bool ahead = worker_.joinable() && keptFor(document);
    if (worker_.joinable()) {
        if (ahead && wait) {
            wait([this] { worker_.join(); });
        } else {
            worker_.join();
        }
    }
    stats_.reset();
    if (ahead && counted_) {
        stats_ = std::move(counted_);
    } else {
        stats_ = statisticsOf(document);
    }
    counted_.reset();
    document_ = &document;
    generation_ = document.generation();
    return *stats_;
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
