#include "viewer/app/hits_only.hpp"

#include <limits>
#include <utility>
#include <vector>

namespace karvelo {

std::string hitsOnlyStatus(int shown, int total) {
    return "nur markierte Zeilen: " + std::to_string(shown) + " von " + std::to_string(total) +
           " Zeilen werden gezeigt";
}

std::string allRowsStatus(int total) {
    return "alle " + std::to_string(total) + " Zeilen werden gezeigt";
}

HitsOnlyView::HitsOnlyView(MainWindowView& window, Search& search, ViewerMessages& messages)
    : window_(window), search_(search), messages_(messages) {}

bool HitsOnlyView::active() const {
    return window_.alarmTable().showsOnlySome();
}

template <class Change>
void HitsOnlyView::renumber(Change&& change) {
    AlarmTable& table = window_.alarmTable();
    constexpr int kBeyond = std::numeric_limits<int>::max();
    const int selected = table.selectedRow();
    const int selectedLogRow = selected >= 0 ? table.logRow(selected) : -1;
    const int position = search_.position();
    const int positionLogRow = position < 0                   ? -1
                               : position >= table.rowCount() ? kBeyond
                                                              : table.logRow(position);

    change(table);

    const int rows = table.rowCount();
    const auto shownAt = [&](int logRow) {  // the shown row of a log row, -1 when not shown
        const int row = table.shownRowFrom(logRow);
        return row < rows && table.logRow(row) == logRow ? row : -1;
    };
    int newPosition = -1;
    if (positionLogRow == kBeyond) {
        newPosition = rows;
    } else if (positionLogRow >= 0) {
        const int row = table.shownRowFrom(positionLogRow);
        newPosition = row < rows && table.logRow(row) == positionLogRow ? row : row - 1;
    }
    search_.rowsRenumbered(newPosition);

    const int newSelected = selectedLogRow >= 0 ? shownAt(selectedLogRow) : -1;
    // Clearing a selection that is not there would still search the list for one.
    if (selected >= 0 || newSelected >= 0) table.selectRow(newSelected);
    table.scrollRowToTop(newSelected >= 0 ? newSelected : 0);
    showSelectedRow(window_);
}

void HitsOnlyView::toggle() {
    if (active()) {
        showAll();
        return;
    }
    AlarmTable& table = window_.alarmTable();
    const AlarmTableModel& model = table.model();
    std::vector<int> marked;
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.colour(row) == kMarkingRed) marked.push_back(row);
    }
    if (marked.empty()) {
        messages_.information(kMsgNoMarkedRows);
        return;
    }
    const int shown = static_cast<int>(marked.size());
    renumber([&](AlarmTable& t) { t.showOnlyRows(std::move(marked)); });
    window_.checkMenuItem(MenuItem::HitsOnly, true);
    window_.setSearchStatus(hitsOnlyStatus(shown, model.rowCount()));
}

void HitsOnlyView::showAll() {
    if (!active()) return;
    renumber([](AlarmTable& t) { t.showAllRows(); });
    window_.checkMenuItem(MenuItem::HitsOnly, false);
    window_.setSearchStatus(allRowsStatus(window_.alarmTable().rowCount()));
}

void HitsOnlyView::resetForLoad() {
    window_.checkMenuItem(MenuItem::HitsOnly, false);
}

}  // namespace karvelo
