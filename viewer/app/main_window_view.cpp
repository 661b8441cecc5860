#include "viewer/app/main_window_view.hpp"

#include <algorithm>
#include <utility>

namespace karvelo {

int AlarmTable::logRow(int row) const {
    if (!onlySome_ || row < 0) return row;
    return row < static_cast<int>(shown_.size()) ? shown_[static_cast<std::size_t>(row)]
                                                 : model_.rowCount();
}

int AlarmTable::shownRowFrom(int logRow) const {
    if (!onlySome_) return std::clamp(logRow, 0, model_.rowCount());
    return static_cast<int>(std::lower_bound(shown_.begin(), shown_.end(), logRow) -
                            shown_.begin());
}

void AlarmTable::showOnlyRows(std::vector<int> logRows) {
    shown_ = std::move(logRows);
    onlySome_ = true;
    rowsChanged();
}

void AlarmTable::showAllRows() {
    if (!onlySome_) return;
    forgetShownRows();
    rowsChanged();
}

void AlarmTable::forgetShownRows() {
    onlySome_ = false;
    std::vector<int>().swap(shown_);
}

void AlarmTable::clear() {
    model_.clear();
    forgetShownRows();
    rowsChanged();
}

void AlarmTable::showLog(LineList lines) {
    forgetShownRows();
    try {
        model_.load(std::move(lines));
    } catch (...) {
        rowsChanged();  // the model emptied itself
        throw;
    }
    rowsChanged();
}

void AlarmTable::setRecords(std::span<const AlarmRecord> records) {
    forgetShownRows();
    model_.setRecords(records);
    rowsChanged();
}

void AlarmTable::setRowColour(int row, Colour colour) {
    if (row >= 0 && row < rowCount() && model_.setColour(logRow(row), colour)) rowChanged(row);
}

void AlarmTable::shadeRows() {
    model_.shade();
    coloursChanged();
}

void showSelectedRow(MainWindowView& window) {
    AlarmTable& table = window.alarmTable();
    const int row = table.selectedRow();
    // Row -1 would read the column titles: without a data row the line says so instead.
    if (row < 0 || row >= table.rowCount()) {
        window.setDetail(kNoSelection, "", "");
        return;
    }
    window.setDetail(table.cell(row, 1), table.cell(row, 2),
                     table.cell(row, 6).substr(0, kDetailTextLimit));
}

}  // namespace karvelo
