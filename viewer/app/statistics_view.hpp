#pragma once
// What the statistics window shows, apart from the window: the statistics of the shown
// log, their order, and the alarm number of each row.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "viewer/app/alarm_document.hpp"
#include "viewer/app/summary_view.hpp"
#include "viewer/core/alarm_statistics.hpp"

namespace karvelo {

inline constexpr std::string_view kStatisticsTitle = "Statistik der Fehlermeldungen";

// The statistics over every row of the log (also those the hits-only view hides).
LogStatistics statisticsOf(const AlarmDocument& document);

// The statistics of one document, counted once per generation of it: the statistics window
// and the comparison take them from here, so that looking again counts nothing again. They
// are counted on the calling thread, the one that also shows the document (reading a row
// of the document is not safe beside another thread reading one).
class KeptStatistics {
  public:
    const LogStatistics& of(const AlarmDocument& document);
    // Gives their memory back.
    void forget() { stats_.reset(); }

  private:
    std::optional<LogStatistics> stats_;
    const AlarmDocument* document_ = nullptr;
    std::uint64_t generation_ = 0;
};

class StatisticsView final : public SummaryView {
  public:
    explicit StatisticsView(LogStatistics stats);

    int rowCount() const override { return static_cast<int>(stats_.alarms.size()); }
    // A cell's text; row -1 gives the column titles.
    std::string cell(int row, int column) const override;
    const std::string& alarmNo(int row) const override;
    const std::string& summary() const override { return summary_; }

    // A click on a column title: sorts by that column in its own direction; a second click
    // on the same column reverses it.
    void sortBy(int column) override;
    int sortColumn() const { return static_cast<int>(column_); }
    bool descending() const { return descending_; }

  private:
    LogStatistics stats_;
    std::string summary_;
    StatisticsColumn column_ = StatisticsColumn::Count;
    bool descending_ = true;
};

}  // namespace karvelo
