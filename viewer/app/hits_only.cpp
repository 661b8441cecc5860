/*
 * Switches the alarm table between all log rows and only the rows marked red, keeping the user's
 * place. toggle collects the red rows from the log model and showAll restores the full list. Both
 * go through renumber, which notes the selection and the search position as log rows, applies the
 * change, and maps both back to shown rows. Menu check and status line follow each switch;
 * resetForLoad only clears the check.
 */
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

HitsOnlyView::HitsOnlyView(AlarmDocument& document, MainWindowView& window, Search& search,
                           ViewerMessages& messages)
    : document_(document), window_(window), search_(search), messages_(messages) {}

bool HitsOnlyView::active() const {
    return document_.showsOnlySome();
}

template <class Change>
void HitsOnlyView::renumber(Change&& change) {
    AlarmTable& table = window_.alarmTable();
    const AlarmDocument& shown = document_;
    constexpr int kBeyond = std::numeric_limits<int>::max();
    const int selected = table.selectedRow();
    const int selectedLogRow = selected >= 0 ? shown.logRow(selected) : -1;
    const int position = search_.position();
    // A search position past the last row becomes kBeyond so it stays past the end afterwards; -1
    // stays -1.
    const int positionLogRow = position < 0                   ? -1
                               : position >= shown.rowCount() ? kBeyond
                                                              : shown.logRow(position);

    // The change must sit between the snapshot above and the remapping below, which reads the new
    // shown rows.
    change(document_);

    const int rows = shown.rowCount();
    const auto shownAt = [&](int logRow) {  // the shown row of a log row, -1 when not shown
        const int row = shown.shownRowFrom(logRow);
        return row < rows && shown.logRow(row) == logRow ? row : -1;
    };
    int newPosition = -1;
    if (positionLogRow == kBeyond) {
        newPosition = rows;
    } else if (positionLogRow >= 0) {
        const int row = shown.shownRowFrom(positionLogRow);
        // A search row that is now hidden takes the position just before the one shownRowFrom
        // gives for it.
        newPosition = row < rows && shown.logRow(row) == positionLogRow ? row : row - 1;
    }
    search_.rowsRenumbered(newPosition);

    const int newSelected = selectedLogRow >= 0 ? shownAt(selectedLogRow) : -1;
    // Clearing a selection that is not there would still search the list for one.
    if (selected >= 0 || newSelected >= 0) table.selectRow(newSelected);
    // Scrolls the selection to the top, or the first row when nothing stays selected.
    table.scrollRowToTop(newSelected >= 0 ? newSelected : 0);
    showSelectedRow(window_);
}

void HitsOnlyView::toggle() {
    if (active()) {
        showAll();
        return;
    }
    const AlarmTableModel& model = document_.log();
    std::vector<int> marked;
    for (int row = 0; row < model.rowCount(); ++row) {
        // Only rows whose colour is exactly kMarkingRed count as marked.
        if (model.colour(row) == kMarkingRed) marked.push_back(row);
    }
    if (marked.empty()) {
        messages_.information(kMsgNoMarkedRows);
        return;
    }
    // The count is taken before marked is moved into the document by the lambda.
    const int shown = static_cast<int>(marked.size());
    renumber([&](AlarmDocument& d) { d.showOnlyRows(std::move(marked)); });
    window_.checkMenuItem(MenuItem::HitsOnly, true);
    window_.setSearchStatus(hitsOnlyStatus(shown, model.rowCount()));
}

void HitsOnlyView::showAll() {
    if (!active()) return;
    renumber([](AlarmDocument& d) { d.showAllRows(); });
    window_.checkMenuItem(MenuItem::HitsOnly, false);
    window_.setSearchStatus(allRowsStatus(document_.rowCount()));
}

void HitsOnlyView::resetForLoad() {
    window_.checkMenuItem(MenuItem::HitsOnly, false);
}

}  // namespace karvelo
