#include "viewer/app/main_window_view.hpp"

#include <utility>

namespace karvelo {

void AlarmTable::clear() {
    model_.clear();
    rowsChanged();
}

void AlarmTable::showLog(LineList lines) {
    try {
        model_.load(std::move(lines));
    } catch (...) {
        rowsChanged();  // the model emptied itself
        throw;
    }
    rowsChanged();
}

void AlarmTable::setRecords(std::span<const AlarmRecord> records) {
    model_.setRecords(records);
    rowsChanged();
}

void AlarmTable::setRowColour(int row, Colour colour) {
    if (model_.setColour(row, colour)) rowChanged(row);
}

void AlarmTable::shadeRows() {
    model_.shade();
    coloursChanged();
}

void showSelectedRow(MainWindowView& window) {
    AlarmTable& table = window.alarmTable();
    const int row = table.selectedRow();
    window.setDetail(table.cell(row, 1), table.cell(row, 2), table.cell(row, 6).substr(0, kDetailTextLimit));
}

}  // namespace karvelo
