/*
 * Holds the log's rows and the optional hits-only selection, and tells the one attached display
 * after each change. Shown rows map to log rows through shown_, an ascending list that is used
 * only while onlySome_ is set. clear, both loads and setRecords each bump generation_ and drop the
 * selection before the display hears of the change, so the display never reads through a stale
 * selection.
 */
#include "viewer/app/alarm_document.hpp"

#include <algorithm>
#include <utility>

namespace karvelo {

AlarmDocument::~AlarmDocument() {
    if (display_) display_->documentGone();
}

int AlarmDocument::rowCount() const {
    return onlySome_ ? static_cast<int>(shown_.size()) : log_.rowCount();
}

// Example: with shown_ = {1, 4}, shown row 1 is log row 4, and shown row 2 maps to the log's
// rowCount, which the model reads as an empty row.
int AlarmDocument::logRow(int row) const {
    if (!onlySome_ || row < 0) return row;
    return row < static_cast<int>(shown_.size()) ? shown_[static_cast<std::size_t>(row)]
                                                 : log_.rowCount();
}

// Relies on shown_ being ascending. With shown_ = {1, 4}, log row 2 gives shown row 1 and log row
// 5 gives 2, which is rowCount().
int AlarmDocument::shownRowFrom(int logRow) const {
    if (!onlySome_) return std::clamp(logRow, 0, log_.rowCount());
    return static_cast<int>(std::lower_bound(shown_.begin(), shown_.end(), logRow) -
                            shown_.begin());
}

void AlarmDocument::rowsChanged() {
    if (display_) display_->rowsChanged();
}

void AlarmDocument::showOnlyRows(std::vector<int> logRows) {
    shown_ = std::move(logRows);
    onlySome_ = true;
    rowsChanged();
}

void AlarmDocument::showAllRows() {
    if (!onlySome_) return;
    forgetShownRows();
    rowsChanged();
}

void AlarmDocument::forgetShownRows() {
    onlySome_ = false;
    std::vector<int>().swap(shown_);
}

void AlarmDocument::clear() {
    ++generation_;
    log_.clear();
    forgetShownRows();
    std::string().swap(fileName_);
    std::string().swap(head_);
    rowsChanged();
}

void AlarmDocument::load(std::string fileName, LineList lines) {
    // Clearing first gives back the old log's memory before the new rows are built. If building
    // them throws, the document stays empty.
    clear();
    // The head is copied out before the lines are handed to the model.
    std::string head = lines.empty() ? std::string() : std::string(lines[0]);
    AlarmTableModel rows;
    rows.load(std::move(lines));
    load(std::move(fileName), std::move(head), std::move(rows));
}

void AlarmDocument::load(std::string fileName, std::string head, AlarmTableModel rows) {
    ++generation_;
    forgetShownRows();
    log_ = std::move(rows);
    fileName_ = std::move(fileName);
    head_ = std::move(head);
    rowsChanged();
}

void AlarmDocument::setRecords(std::span<const AlarmRecord> records) {
    ++generation_;
    forgetShownRows();
    log_.setRecords(records);
    rowsChanged();
}

void AlarmDocument::setRowColour(int row, Colour colour) {
    // Checked against the shown rows, so a row past the selection changes nothing and tells the
    // display nothing.
    if (row < 0 || row >= rowCount()) return;
    log_.setColour(logRow(row), colour);
    if (display_) display_->rowChanged(row);
}

void AlarmDocument::shade() {
    log_.shade();
    if (display_) display_->coloursChanged();
}

}  // namespace karvelo
