#include "viewer/todo/todo_window.hpp"

#include <algorithm>

#include "common/product.hpp"

namespace karvelo {
namespace {

constexpr std::string_view kTitle = "Karvelo - ToDo-Liste [V006.121.114] / Fileversion: ";

// The id is shown as decimal text; entries() parses it back with leadingNumber.
ToDoRow rowOf(const ToDoEntry& e) {
    return {std::to_string(e.id), e.created, e.done, e.version, e.text, e.priority};
}

bool isEmptyEntry(const ToDoEntry& e) {
    return e == ToDoEntry{};
}

}  // namespace

// A done entry gets the done background and keeps the table's text colour. Otherwise the priority
// picks both colours, and an empty or unknown priority falls through to the last pair.
RowColours toDoRowColours(std::string_view done, std::string_view priority) {
    if (!done.empty()) return {kDoneRowBackground, std::nullopt};
    if (priority == "hoch") return {rgb(255, 16, 16), rgb(255, 255, 255)};
    if (priority == "mittel") return {rgb(255, 96, 96), rgb(32, 32, 32)};
    if (priority == "niedrig") return {rgb(255, 208, 208), rgb(128, 128, 128)};
    if (priority == kStartPriority) return {rgb(192, 192, 192), rgb(128, 128, 128)};
    return {rgb(255, 160, 160), rgb(0, 0, 0)};
}

ToDoWindowLogic::ToDoWindowLogic(ToDoTable& table, ToDoPrompts& prompts, Clock& clock,
                                 bool openedFromViewer)
    : table_(table), prompts_(prompts), clock_(clock), openedFromViewer_(openedFromViewer) {
    // Program end is offered only when the window was not opened from the viewer.
    controls_.endProgram = !openedFromViewer;
}

void ToDoWindowLogic::fill(std::vector<ToDoEntry> entries) {
    // Empty entries are dropped first, so they never become rows.
    std::erase_if(entries, isEmptyEntry);
    // Newest id first; equal ids keep their read order. The done and start groups keep this order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ToDoEntry& a, const ToDoEntry& b) { return a.id > b.id; });
    // The groups fix the table order as open, then done, then start, whatever order the file had.
    std::vector<ToDoEntry> open, done, start;
    for (auto& e : entries) {
        // A done text puts an entry among the done ones whatever its priority, the start priority
        // included.
        if (!e.done.empty()) {
            // Files of format version 1 carry no priority.
            if (e.priority.empty()) e.priority = kDonePriority;
            done.push_back(std::move(e));
        } else if (e.priority == kStartPriority) {
            start.push_back(std::move(e));
        } else {
            open.push_back(std::move(e));
        }
    }
    // The open entries were taken newest first; the table shows them oldest first.
    std::reverse(open.begin(), open.end());
    // The input line stays row 0 for the whole life of the window; every other row is an
    // entry, whatever its texts, so an entry read without a created text is not taken
    // for the input line and dropped when the file is written.
    table_.insertRow(table_.rowCount(), ToDoRow{});
    // Each row's colours are set right after it is inserted, at the index it received.
    for (const auto* part : {&open, &done, &start}) {
        for (const auto& e : *part) {
            const int row = table_.rowCount();
            table_.insertRow(row, rowOf(e));
            table_.setRowColours(row, toDoRowColours(e.done, e.priority));
        }
    }
}

void ToDoWindowLogic::doubleClick(int row) {
    // Ignored while the table is disabled, which is the case during every edit, so a second row
    // cannot be opened.
    if (!controls_.table || row < 0 || row >= table_.rowCount()) return;
    editedRow_ = row;
    editing_ = true;
    controls_.cancel = true;
    // With the table, Weiter and program end disabled, the window stays on this row until ok,
    // checked or cancel.
    controls_.table = controls_.endProgram = controls_.next = false;
    // Row 0 starts a new entry with an empty text and no priority chosen.
    if (row == 0) {
        controls_.textField = controls_.ok = controls_.options = true;
        controls_.checked = false;
        controls_.priority = {};
        editingExisting_ = false;
        setText("");
        return;
    }
    // Only an open entry that is not the start entry becomes editable. Done and start entries open
    // for viewing, with only cancel enabled.
    editingExisting_ = true;
    const std::string priority = table_.cell(row, kColPriority);
    if (table_.cell(row, kColDone).empty() && priority != kStartPriority) {
        controls_.ok = controls_.checked = controls_.textField = controls_.options = true;
    }
    // Ticks the option that matches the row's priority; the done and start priorities tick none.
    for (std::size_t i = 0; i < kPriorities.size(); ++i) {
        controls_.priority[i] = priority == kPriorities[i];
    }
    setText(table_.cell(row, kColText));
}

void ToDoWindowLogic::leftClick(int row) {
    if (!controls_.table || row < 0 || row >= table_.rowCount()) return;
    // A click on the input line clears the text field.
    if (row == 0) {
        setText("");
        return;
    }
    const std::string priority = table_.cell(row, kColPriority);
    // Done, start and priority-less rows leave the field's text as it is and only show a zero
    // counter.
    if (priority.empty() || priority == kDonePriority || priority == kStartPriority) {
        controls_.counter = "Eingabe noch: 0 Zeichen";
        return;
    }
    // Copies an open entry's text into the field without starting an edit.
    setText(table_.cell(row, kColText));
}

void ToDoWindowLogic::rightClick(int row) {
    if (!controls_.table || row < 0 || row >= table_.rowCount()) return;
    if (row == 0) {
        prompts_.warning(kFirstRowRefusal);
    } else if (table_.cell(row, kColPriority) == kStartPriority) {
        prompts_.warning(kStartEntryRefusal);
    } else if (prompts_.confirm(kDeleteQuestion)) {
        table_.removeRow(row);
        editing_ = editingExisting_ = false;
    }
}

void ToDoWindowLogic::textChanged(std::string_view text) {
    setText(text);
}

void ToDoWindowLogic::optionsChanged(const std::array<bool, 3>& priority) {
    controls_.priority = priority;
}

void ToDoWindowLogic::ok() {
    // Does nothing unless ok is enabled, which happens only for a new entry or an open one being
    // edited.
    if (!controls_.ok) return;
    const auto chosen = std::count(controls_.priority.begin(), controls_.priority.end(), true);
    // Exactly one priority must be ticked. None, or several, shows the abort prompt and keeps the
    // row open.
    if (chosen != 1) {
        prompts_.abort(kPriorityMissing);
        updateCounter();
        return;
    }
    // The position of the single ticked option selects the priority text from kPriorities.
    const auto index = std::find(controls_.priority.begin(), controls_.priority.end(), true) -
                       controls_.priority.begin();
    saveRow(static_cast<int>(index));
}

void ToDoWindowLogic::saveRow(int priority) {
    std::string id, created;
    // An existing entry keeps its id and created time. A new one takes both from the clock, so its
    // id is its creation time.
    if (editingExisting_) {
        id = table_.cell(editedRow_, kColId);
        created = table_.cell(editedRow_, kColCreated);
    } else {
        const DateTime now = clock_.localTime();
        id = formatDateMask(kIdMask, now);
        created = formatDateMask(kEntryTimeMask, now);
    }
    const std::string text = controls_.text.substr(0, kMaxEntryText);
    // browse only changes the controls, so it can run before the cells are written.
    browse();
    table_.setCell(editedRow_, kColId, id);
    table_.setCell(editedRow_, kColCreated, created);
    table_.setCell(editedRow_, kColText, text);
    table_.setCell(editedRow_, kColPriority, kPriorities[priority]);
    // The new entry was written into row 0. An empty row is inserted above it so that row 0 stays
    // the input line, and editedRow_ follows the entry down to row 1.
    if (!editingExisting_) {
        table_.insertRow(0, ToDoRow{});
        ++editedRow_;
    }
    setText("");
    // The saved row gets the saved background whatever its priority, until the table is filled
    // again.
    table_.setRowColours(editedRow_, {kSavedRowBackground, std::nullopt});
    editing_ = false;
}

void ToDoWindowLogic::cancel() {
    // The row's cells stay unchanged; only the controls and the edit flags are reset.
    if (!controls_.cancel) return;
    browse();
    controls_.priority = {};
    setText("");
    editing_ = editingExisting_ = false;
}

void ToDoWindowLogic::checked() {
    if (!controls_.checked) return;
    // Stamps the done time and the program version and sets the done priority; the text field's
    // content is not saved.
    table_.setCell(editedRow_, kColDone, formatDateMask(kEntryTimeMask, clock_.localTime()));
    table_.setCell(editedRow_, kColVersion, kVersionText);
    table_.setCell(editedRow_, kColPriority, kDonePriority);
    browse();
    controls_.priority = {};
    editing_ = editingExisting_ = false;
}

void ToDoWindowLogic::next() {
    if (controls_.next) closing_ = true;
}

void ToDoWindowLogic::endProgram() {
    if (!controls_.endProgram) return;
    closing_ = true;
    endProgram_ = true;
}

bool ToDoWindowLogic::closeBox() {
    // Refused while a row is open, so closing cannot discard an edit.
    if (editing_) {
        prompts_.warning(kFinishInputFirst);
        return false;
    }
    closing_ = true;
    return true;
}

std::vector<ToDoEntry> ToDoWindowLogic::entries() {
    std::vector<ToDoEntry> list;
    // Starts at row 1 to skip the input line.
    for (int row = 1; row < table_.rowCount(); ++row) {
        // An id text that is empty or not a number becomes its leading digits, or 0.
        list.push_back({leadingNumber(table_.cell(row, kColId)), table_.cell(row, kColCreated),
                        table_.cell(row, kColDone), table_.cell(row, kColVersion),
                        table_.cell(row, kColText), table_.cell(row, kColPriority)});
    }
    return list;
}

ToDoState ToDoWindowLogic::state() const {
    if (!editing_) return ToDoState::Browsing;
    if (!editingExisting_) return ToDoState::NewEntry;
    // doubleClick enables ok only for open entries, so an existing row without ok is one that is
    // only being viewed.
    return controls_.ok ? ToDoState::EditingOpen : ToDoState::Viewing;
}

void ToDoWindowLogic::setText(std::string_view text) {
    controls_.text = text.substr(0, kMaxEntryText);
    updateCounter();
}

void ToDoWindowLogic::updateCounter() {
    // Remaining characters: a 14-byte text leaves 250 - 14 = 236.
    controls_.counter =
        "Eingabe noch: " + std::to_string(kMaxEntryText - controls_.text.size()) + " Zeichen";
}

void ToDoWindowLogic::browse() {
    controls_.textField = controls_.ok = controls_.cancel = controls_.checked = false;
    controls_.options = false;
    controls_.table = controls_.next = true;
    // Program end comes back only when the window was opened at start-up.
    controls_.endProgram = !openedFromViewer_;
}

ToDoOpening openToDoList(FileSystem& files, std::string_view folder, Clock& clock) {
    ToDoFile file = readToDoFile(files, toDoFileToRead(files, folder));
    // With no readable file, the list is a single new start entry from the clock, and the version
    // text is empty.
    if (!file.opened) return {{newStartEntry(clock.localTime())}, {}};
    return {std::move(file.entries), std::move(file.versionText)};
}

std::string toDoWindowTitle(std::string_view versionText) {
    // The title names the spelling the list is written under, whichever spelling was read.
    return std::string(kTitle) + std::string(versionText) +
           " / geladene Datei: " + std::string(kToDoFileWrittenName);
}

bool closeToDoList(FileSystem& files, std::string_view folder,
                   const std::vector<ToDoEntry>& entries, Clock& clock, ToDoPrompts& prompts) {
    if (!files.folderExists(folder)) {
        for (auto at = folder.find_first_of("\\/"); at != std::string_view::npos;
             at = folder.find_first_of("\\/", at + 1)) {
            const auto above = folder.substr(0, at + 1);
            if (!files.folderExists(above)) files.createFolder(above);
        }
    }
    const std::string path = toDoFileToWrite(folder);
    if (writeToDoFile(files, path, entries, clock.localTime())) return true;
    // The warning ends with the full path that could not be written.
    prompts.warning(std::string(kListNotSaved) + path);
    return false;
}

ToDoLayout toDoLayout(int clientWidth, int clientHeight, int scrollBarWidth, int checkedWidth) {
    // The inner size is 10 pixels less each way.
    const int w = clientWidth - 10;
    const int h = clientHeight - 10;
    // A Checked button narrower than 60 is widened to 60. `extra` is how far it grows beyond 60,
    // and every control left of it shifts by that much.
    checkedWidth = std::max(checkedWidth, 60);
    const int extra = checkedWidth - 60;
    // The right edge of the button row: the window's when it is wider than the smallest one.
    const int right = w > 970 ? w : 970;
    ToDoLayout l;
    // The table fills everything below the top 70 pixels: a 980×660 client gives 960 by 580.
    l.table = {10, 70, w - 10, h - 70};
    l.textField = {10, 4, right - 350 - extra, 18};
    l.priorityBox = {right - 330 - extra, 4, 120, 58};
    l.ok = {right - 200 - extra, 4, 60, 24};
    l.cancel = {right - 130 - extra, 4, 60, 24};
    // Checked sits flush with the right edge; at width 72, extra is 12 and the button starts at
    // 970 - 72 = 898.
    l.checked = {right - checkedWidth, 4, checkedWidth, 24};
    l.endProgram = {right - 200 - extra, 38, 130, 24};
    // Weiter ignores extra and stays under the right edge.
    l.next = {right - 60, 38, 60, 24};
    // The text column takes what the other columns leave: 1280 - 504 - 17 = 759. The smallest
    // window uses 450.
    l.textColumnWidth = w > 970 ? w - 504 - scrollBarWidth : 450;
    return l;
}

}  // namespace karvelo
