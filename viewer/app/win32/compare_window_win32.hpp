#pragma once
// The comparison window: one row per alarm number of two logs, new alarms red, gone ones
// green, more frequent ones yellow, sortable by a click on a column title, both logs named
// below. A double-click on a row (or Return on it) marks that alarm's rows in the main
// table; "als *.csv speichern" saves the rows as shown. The window is modeless: the main
// window's keys and menus keep working beside it.
#include <windows.h>

#include <functional>
#include <string_view>

#include "viewer/app/compare_view.hpp"
#include "viewer/app/win32/summary_window_win32.hpp"

namespace karvelo {

struct CompareWindowPorts {
    HFONT font = nullptr;      // font 1, the table
    HFONT boldFont = nullptr;  // font 2, the line naming the logs
    // A double-click on a row: mark the rows of this alarm number in the main table.
    std::function<void(std::string_view alarmNo)> showAlarm;
    // "als *.csv speichern": save the rows in the order shown.
    std::function<void(const CompareView&)> saveCsv;
    // For GUI tests and screenshots: called once the window is shown.
    std::function<void(HWND)> shown;
};

inline constexpr int kIdCompareTable = 1351;
inline constexpr int kIdCompareSummary = 1352;
inline constexpr int kIdCompareSave = 1353;
inline constexpr int kIdCompareClose = 1354;

// Closed by its button, Esc, Alt+F4 and WM_CLOSE as every summary window is.
class CompareWindow : public SummaryWindow {
  public:
    explicit CompareWindow(CompareWindowPorts ports);

    // Shows the comparison beside `owner`; an open window shows the new one instead.
    void show(HWND owner, LogComparison comparison);
};

}  // namespace karvelo
