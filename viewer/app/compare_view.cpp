/*
 * Backs the comparison window with its own copy of a two-log comparison. The constructor builds
 * the summary once from that copy. cell, alarmNo and rowColour read comparison_.alarms by row
 * index, and give empty or -1 outside the rows. sortBy reorders that same vector in place, so
 * every later query and the CSV follow the new order.
 */
#include "viewer/app/compare_view.hpp"

#include <utility>

#include "common/text.hpp"

namespace karvelo {

std::int32_t compareRowColour(AlarmChange change) {
    // Only three change kinds get a colour; any other kind falls to -1 and keeps the list's own
    // background.
    switch (change) {
        case AlarmChange::New:
            return 0x9090FF;  // red
        case AlarmChange::Gone:
            return 0x90E090;  // green
        case AlarmChange::More:
            return 0x80FFFF;  // yellow
        default:
            return -1;
    }
}

LogComparison compareWithShown(KeptStatistics& kept, const AlarmDocument& shown,
                               const LogStatistics& other, std::string_view otherPath,
                               const WaitFn& wait) {
    // Both logs are labelled by the file-name part of their paths only, with the shown log passed
    // first.
    return compareLogs(kept.of(shown, wait), other, fileNamePart(shown.fileName()),
                       fileNamePart(otherPath));
}

CompareView::CompareView(LogComparison comparison)
    : comparison_(std::move(comparison)), summary_(comparisonSummary(comparison_)) {}

std::string CompareView::cell(int row, int column) const {
    if (column < 0 || column >= kCompareColumnCount) return {};
    if (row < 0) return kCompareTitles[column];
    if (row >= rowCount()) return {};
    return comparisonCell(comparison_.alarms[static_cast<std::size_t>(row)],
                          static_cast<CompareColumn>(column));
}

const std::string& CompareView::alarmNo(int row) const {
    // A static empty string lets a reference be returned for rows outside the list without
    // dangling.
    static const std::string kNone;
    return row >= 0 && row < rowCount() ? comparison_.alarms[static_cast<std::size_t>(row)].alarmNo
                                        : kNone;
}

std::int32_t CompareView::rowColour(int row) const {
    if (row < 0 || row >= rowCount()) return -1;
    return compareRowColour(comparison_.alarms[static_cast<std::size_t>(row)].change());
}

void CompareView::sortBy(int column) {
    if (column < 0 || column >= kCompareColumnCount) return;
    const auto chosen = static_cast<CompareColumn>(column);
    // column_ is compared before it is overwritten on the next line; reversing these two steps
    // would make every click look like a second click.
    descending_ = chosen == column_ ? !descending_ : sortsDescending(chosen);
    column_ = chosen;
    sortComparison(comparison_.alarms, column_, descending_);
}

}  // namespace karvelo
