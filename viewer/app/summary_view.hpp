#pragma once
// What a window of one row per alarm number shows beside the main window (the statistics,
// the comparison), apart from the window: the cells, the order, each row's alarm number and
// colour, and the line below the table.
#include <cstdint>
#include <string>

namespace karvelo {

class SummaryView {
  public:
    virtual ~SummaryView() = default;

    virtual int rowCount() const = 0;
    // A cell's text; row -1 gives the column titles.
    virtual std::string cell(int row, int column) const = 0;
    virtual const std::string& alarmNo(int row) const = 0;
    virtual const std::string& summary() const = 0;
    // A click on a column title: sorts by that column in its own direction; a second click
    // on the same column reverses it.
    virtual void sortBy(int column) = 0;
    // The row's background as 0xBBGGRR (a Win32 COLORREF); -1 for the list's own.
    virtual std::int32_t rowColour(int) const { return -1; }
};

}  // namespace karvelo
