#pragma once
// The statistics window: one row per alarm number of the shown log, sortable by a click on
// a column title, the totals below. A double-click on a row marks that alarm's rows in the
// main table. It runs its own event loop; the main window stays in view beside it.
#include <windows.h>

#include <functional>
#include <string_view>

#include "viewer/core/alarm_statistics.hpp"

namespace karvelo {

struct StatisticsWindowPorts {
    HFONT font = nullptr;      // font 1, the table
    HFONT boldFont = nullptr;  // font 2, the line of totals
    // A double-click on a row: mark the rows of this alarm number in the main table.
    std::function<void(std::string_view alarmNo)> showAlarm;
    // For GUI tests and screenshots: called once the window is shown.
    std::function<void(HWND)> shown;
};

inline constexpr int kIdStatisticsTable = 1301;
inline constexpr int kIdStatisticsSummary = 1302;
inline constexpr int kIdStatisticsClose = 1303;

// Returns when the window has been closed (its button, Esc, Alt+F4, WM_CLOSE).
void showStatisticsWindow(HWND owner, LogStatistics statistics, const StatisticsWindowPorts& ports);

}  // namespace karvelo
