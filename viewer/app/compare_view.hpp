#pragma once
// What the comparison window shows, apart from the window: the rows of two compared logs,
// their order, each row's colour and alarm number, and the CSV of the rows as shown.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "viewer/app/statistics_view.hpp"
#include "viewer/app/summary_view.hpp"
#include "viewer/core/log_comparison.hpp"

namespace karvelo {

inline constexpr std::string_view kCompareTitle = "Protokolle vergleichen";
inline constexpr std::string_view kCompareDialogTitle =
    "Auswahl der Fehlerprotokolldatei zum Vergleich mit dem angezeigten Protokoll";

// In the status line while a comparison takes long.
inline constexpr std::string_view kComparingStatus = "Protokolle werden verglichen ...";

inline constexpr std::string_view kCompareCsvDialogTitle =
    "Vergleich als *.csv speichern unter ... (Startverzeichnis gleich Quellverzeichnis)";

// Background of a row as 0xBBGGRR (a Win32 COLORREF): new alarms red, gone ones green,
// more frequent ones yellow; -1 for the list's own background.
std::int32_t compareRowColour(AlarmChange change);

class CompareView final : public SummaryView {
  public:
    explicit CompareView(LogComparison comparison);

    int rowCount() const override { return static_cast<int>(comparison_.alarms.size()); }
    // A cell's text; row -1 gives the column titles.
    std::string cell(int row, int column) const override;
    const std::string& alarmNo(int row) const override;
    // The row's colour (see compareRowColour); -1 outside the rows.
    std::int32_t rowColour(int row) const override;
    const std::string& summary() const override { return summary_; }
    // The rows in their shown order as CSV.
    std::string csv() const { return formatComparisonCsv(comparison_); }
    const LogComparison& comparison() const { return comparison_; }

    // A click on a column title: sorts by that column in its own direction; a second click
    // on the same column reverses it.
    void sortBy(int column) override;
    int sortColumn() const { return static_cast<int>(column_); }
    bool descending() const { return descending_; }

  private:
    LogComparison comparison_;
    std::string summary_;
    CompareColumn column_ = CompareColumn::Difference;
    bool descending_ = true;
};

// The comparison of the shown log with a second log whose statistics are counted, as
// "Protokolle vergleichen" makes it: the shown log's statistics come from `kept`, waited for
// through `wait` while they are still being counted. Throws std::bad_alloc when memory runs
// out.
LogComparison compareWithShown(KeptStatistics& kept, const AlarmDocument& shown,
                               const LogStatistics& other, std::string_view otherPath,
                               const WaitFn& wait);

// The name the comparison's CSV is saved under: "Vergleich_<earlier>_<later>.csv", each
// log's file name without its extension.
std::string comparisonFileName(const LogComparison& comparison);

}  // namespace karvelo
