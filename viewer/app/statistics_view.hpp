#pragma once
// What the statistics window shows, apart from the window: the statistics of the shown
// log, their order, and the alarm number of each row.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "viewer/app/alarm_document.hpp"
#include "viewer/app/summary_view.hpp"
#include "viewer/core/alarm_statistics.hpp"

namespace karvelo {

inline constexpr std::string_view kStatisticsTitle = "Statistik der Fehlermeldungen";

// The statistics over every row of the log (also those the hits-only view hides).
LogStatistics statisticsOf(const AlarmDocument& document);

// In the status line while the statistics are still being counted.
inline constexpr std::string_view kCountingStatus = "Statistik wird erstellt ...";

// Runs `work` and returns when it is done (the main window keeps responsive meanwhile).
using WaitFn = std::function<void(const std::function<void()>& work)>;

// The statistics of one document, counted once per generation of it: the statistics window
// and the comparison take them from here, so that looking again counts nothing again.
// After a load they are counted ahead on a worker thread from the log's lines (a copy of
// the list, which shares the file's unchanging bytes), so that they are ready by the time
// they are asked for; the document's rows are read only on the thread that shows them
// (reading a row is not safe beside another thread reading one).
class KeptStatistics {
  public:
    KeptStatistics() = default;
    KeptStatistics(const KeptStatistics&) = delete;
    KeptStatistics& operator=(const KeptStatistics&) = delete;
    // Waits for a count still running.
    ~KeptStatistics() { stopCounting(); }

    // Forgets what was kept and starts counting the document's log on a worker; a document
    // without lines (rows given as records, no log) is counted when it is asked for.
    void countAhead(const AlarmDocument& document);
    // The document's statistics: kept, or waited for through `wait` while the count ahead
    // still runs, or counted now. Throws std::bad_alloc when memory runs out.
    const LogStatistics& of(const AlarmDocument& document, const WaitFn& wait = {});
    // Gives their memory back (after waiting for a count still running).
    void forget();

  private:
    void stopCounting();
    bool keptFor(const AlarmDocument& document) const {
        return document_ == &document && generation_ == document.generation();
    }

    std::optional<LogStatistics> stats_;
    const AlarmDocument* document_ = nullptr;
    std::uint64_t generation_ = 0;
    // The count ahead: the worker writes only `counted_` (left empty when the count fails,
    // which leaves it to be counted when asked for), read after the join.
    std::thread worker_;
    std::optional<LogStatistics> counted_;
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
