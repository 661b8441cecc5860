/*
 * Keeps the main window's alarm table and the file dialogs in memory for tests. FakeAlarmTable
 * reads every row and colour from the real document and copies list-view behaviour for selection
 * and scrolling. It can also throw once on a fill, so tests can see how the caller handles a
 * failed fill. ScriptedFileDialogs records each dialog call, then answers it from a queue of
 * paths.
 */
#include "viewer/app/testing/fake_main_window.hpp"

#include <new>

namespace karvelo::testing {

std::vector<Colour> FakeAlarmTable::colours() const {
    std::vector<Colour> out;
    for (int row = 0; row < rowCount(); ++row) out.push_back(document().rowColour(row));
    return out;
}

std::vector<AlarmRecord> FakeAlarmTable::records() const {
    std::vector<AlarmRecord> out;
    for (int row = 0; row < rowCount(); ++row) {
        auto text = [&](int column) { return std::string(document().cell(row, column)); };
        // Document columns 1 to 6 map in order onto the six record fields; column 0 is not part of
        // a record.
        out.push_back({text(1), text(2), text(3), text(4), text(5), text(6)});
    }
    return out;
}

void FakeAlarmTable::rowsChanged() {
    // Like a list view whose item count changes: a selection beyond the end goes, and the
    // view scrolls back as far as the rows allow.
    if (selected >= rowCount()) selected = -1;
    if (rowCount() == 0) topRow = 0;
    // The flag is kept while the table is empty, so clearing the table does not use up the planned
    // failure; only the next fill with rows throws.
    if (failNextFill && rowCount() > 0) {
        failNextFill = false;
        throw std::bad_alloc();
    }
}

void FakeAlarmTable::selectRow(int row) {
    selected = row >= 0 && row < rowCount() ? row : -1;
}

// With 25 rows, lastTop is 5: a request for row 10 leaves row 5 on top, and a request for row -3
// leaves row 0 on top. The requested row is still recorded as it was asked.
void FakeAlarmTable::scrollRowToTop(int row) {
    scrolls.push_back(row);
    // A list view scrolls no further than its last row allows; 20 rows are in view.
    const int lastTop = rowCount() > 20 ? rowCount() - 20 : 0;
    topRow = row < 0 ? 0 : (row > lastTop ? lastTop : row);
}

// Answers are used in call order across all three dialog kinds; once the queue is empty, each
// dialog returns empty text, which callers take as cancel.
std::string ScriptedFileDialogs::next() {
    if (answers.empty()) return {};
    std::string answer = answers.front();
    answers.pop_front();
    return answer;
}

std::string ScriptedFileDialogs::openFile(std::string_view title, std::string_view filter,
                                          std::string_view startFolder) {
    calls.push_back(
        {"open", std::string(title), std::string(filter), std::string(startFolder), {}});
    return next();
}

std::string ScriptedFileDialogs::chooseFolder(std::string_view title,
                                              std::string_view startFolder) {
    calls.push_back({"folder", std::string(title), {}, std::string(startFolder), {}});
    return next();
}

std::string ScriptedFileDialogs::saveFile(std::string_view title, std::string_view filter,
                                          std::string_view startFolder, std::string_view fileName) {
    calls.push_back({"save", std::string(title), std::string(filter), std::string(startFolder),
                     std::string(fileName)});
    return next();
}

}  // namespace karvelo::testing
