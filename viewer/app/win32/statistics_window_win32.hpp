#pragma once
// The statistics window: one row per alarm number of the shown log, sortable by a click on
// a column title, the totals below. A double-click on a row (or Return on it) marks that
// alarm's rows in the main table. The window is modeless: the main window's keys and menus
// keep working beside it, and the main loop hands it its dialog keys (translateKeys).
#include <windows.h>

#include <functional>
#include <string_view>

#include "viewer/app/win32/summary_window_win32.hpp"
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

// Closed by its button, Esc, Alt+F4 and WM_CLOSE as every summary window is.
class StatisticsWindow : public SummaryWindow {
  public:
    explicit StatisticsWindow(StatisticsWindowPorts ports);

    // Opens the window beside `owner` with the statistics that `statistics` makes; when it
    // is open already, brings it to the front as it is.
    void show(HWND owner, const std::function<LogStatistics()>& statistics);
    // Shows new statistics in the open window (another log was loaded); nothing when closed.
    void refresh(LogStatistics statistics);
};

}  // namespace karvelo
