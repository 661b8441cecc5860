#include "viewer/app/search.hpp"

#include <algorithm>

namespace karvelo {
namespace {
// F5 asks the table to bring this row to the top, which scrolls as far down as it allows.
constexpr int kScrollToEndRow = 10000;
}  // namespace

std::string searchHitStatus(int position) {
    return "Suche erfolgreich auf Zeile: " + std::to_string(position + 1) +
           " / weiter suchen F3 / neue Suche F2 / oder Men\xFC";
}

Search::Search(AlarmDocument& document, MainWindowView& window, ViewerMessages& messages,
               SearchDialog& dialog)
    : document_(document), window_(window), messages_(messages), dialog_(dialog) {}

void Search::setSearch(std::string text, bool ignoreCase) {
    ignoreCase_ = ignoreCase;
    pattern_ = SearchPattern(text, ignoreCase);
    wholeAlarmNo_ = false;
    // A case-insensitive search keeps its text in upper case; the next dialog shows it so.
    searchText_ = pattern_.text();
}

bool Search::searchDialog() {
    const auto result = dialog_.run(searchDialogPreset(searchText_));
    if (!result) {
        window_.enableMenuItem(MenuItem::ContinueSearch, false);
        return false;
    }
    if (result->closedWith == SearchDialogResult::ClosedWith::Done) {
        clearMarks();
        setSearch(result->text, result->ignoreCase);
    } else {
        setSearch(searchText_, result->ignoreCase);  // "Abbrechen" keeps the earlier text
    }
    if (searchText_.empty()) {
        window_.enableMenuItem(MenuItem::ContinueSearch, false);
        return false;
    }
    window_.setSearchText(searchText_);
    return true;
}

bool Search::matches(std::string_view alarmNo, std::string_view text) const {
    return wholeAlarmNo_ ? alarmNo == searchText_ : karvelo::rowMatches(pattern_, alarmNo, text);
}

bool Search::rowMatches(int row) {
    if (wholeAlarmNo_ && (row < 0 || row >= document_.rowCount())) return false;
    return matches(document_.cell(row, 2), document_.cell(row, 6));
}

void Search::showHit() {
    AlarmTable& table = window_.alarmTable();
    lastSearchHit_ = true;
    table.focus();
    table.selectRow(position_);
    table.scrollRowToTop(position_);
    document_.setRowColour(position_, kMarkingRed);
}

void Search::newSearch() {
    if (!searchDialog()) {
        window_.enableMenuItem(MenuItem::ContinueSearch, false);
        setSearch({}, ignoreCase_);
        rowCount_ = 0;
        position_ = -1;
        return;
    }
    window_.enableMenuItem(MenuItem::ContinueSearch, true);
    markHits();
}

void Search::markAlarm(std::string_view alarmNo) {
    clearMarks();
    setSearch(std::string(alarmNo), false);
    wholeAlarmNo_ = true;
    window_.setSearchText(searchText_);
    window_.enableMenuItem(MenuItem::ContinueSearch, !searchText_.empty());
    markHits();
}

void Search::rowsRenumbered(int position) {
    position_ = position;
    if (rowCount_ > 0 || !searchText_.empty()) rowCount_ = document_.rowCount();
}

// The first hit from the top, selected, and every further hit marked.
void Search::markHits() {
    AlarmTable& table = window_.alarmTable();
    rowCount_ = document_.rowCount();
    position_ = -1;
    for (;;) {
        ++position_;
        if (rowMatches(position_)) {
            // Marked without scrolling: the one scroll after marking the other hits brings
            // this row to the top.
            lastSearchHit_ = true;
            table.focus();
            table.selectRow(position_);
            document_.setRowColour(position_, kMarkingRed);
            break;
        }
        if (position_ >= rowCount_) {
            messages_.information(kMsgNoHit);
            break;
        }
    }
    // Further hits are only coloured: scrolling to each of them would cost a scroll per hit
    // and end where the view goes back to anyway. The view returns to the first hit, or,
    // without a hit, to the end of the table.
    document_.markRowsWhere(
        position_ + 1, kMarkingRed,
        [this](std::string_view alarmNo, std::string_view text) { return matches(alarmNo, text); });
    table.scrollRowToTop(position_);
}

void Search::continueSearch() {
    if (searchText_.empty()) return;
    for (;;) {
        ++position_;
        if (rowMatches(position_)) break;
        if (position_ >= rowCount_) {
            if (messages_.question(kMsgSearchAgain, 0) != mb::kIdYes) return;
            position_ = -1;
        }
    }
    showHit();
}

void Search::scrollToTop() {
    window_.alarmTable().scrollRowToTop(0);
}

void Search::scrollToEnd() {
    // A log longer than 10000 rows must reach its end too.
    window_.alarmTable().scrollRowToTop(std::max(kScrollToEndRow, document_.rowCount()));
}

void Search::clearMarks() {
    document_.shade();
}

void Search::onTableEvent() {
    if (!lastSearchHit_) return;
    // The row's place in the log, which is also its running number in the hits-only view.
    window_.setSearchStatus(searchHitStatus(document_.logRow(position_)));
    lastSearchHit_ = false;
}

void Search::resetForLoad() {
    setSearch({}, false);
    position_ = -1;
    rowCount_ = 0;
    // A hit not yet shown must not overwrite the status the load has just reset.
    lastSearchHit_ = false;
}

}  // namespace karvelo
