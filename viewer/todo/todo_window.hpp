#pragma once
// The to-do window of development builds without a window: what each event does to the
// table, the controls' states and texts, the questions asked, and how the list comes from
// the file and goes back to it. The Win32 window mirrors `controls()` after each event.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/clock.hpp"
#include "common/file_system.hpp"
#include "viewer/todo/colours.hpp"
#include "viewer/todo/todo_file.hpp"
#include "viewer/todo/todo_table.hpp"

namespace karvelo {

// The longest entry text; the window limits its text field to it as well.
inline constexpr std::size_t kMaxEntryText = 250;
inline constexpr std::array<std::string_view, 3> kPriorities = {"hoch", "mittel", "niedrig"};

inline constexpr std::string_view kFirstRowRefusal = "Zeile 1 kann nicht gelöscht werden.";
inline constexpr std::string_view kStartEntryRefusal = "Starteintrag kann nicht gelöscht werden.";
inline constexpr std::string_view kDeleteQuestion = "Eintrag löschen?";
inline constexpr std::string_view kPriorityMissing = "keine / falsche Priorität vergeben";
inline constexpr std::string_view kFinishInputFirst = "Bitte zuerst die Eingabe\rzu Ende führen.";
inline constexpr std::string_view kListNotSaved =
    "Die ToDo-Liste konnte nicht gespeichert werden:\r";
inline constexpr std::string_view kHint1 =
    "Rechtsklick auf Eintrag: löschen | Linksklick auf Eintrag: editieren";
inline constexpr std::string_view kHint2 =
    "Linksklick auf erste leere Zeile: neuer Eintrag | maximale Textlänge: 250 Zeichen";

inline constexpr Colour kSavedRowBackground = rgb(128, 128, 255);
inline constexpr Colour kDoneRowBackground = rgb(128, 255, 128);

// The viewer's message operations the window uses, always shown on top.
class ToDoPrompts {
  public:
    virtual ~ToDoPrompts() = default;
    virtual void warning(std::string_view text) = 0;  // showWarning
    virtual void abort(std::string_view text) = 0;    // showAbort
    // askYesNo with the second button (No) preselected; true for Yes.
    virtual bool confirm(std::string_view text) = 0;
};

// What the window's controls show and which of them take input.
struct ToDoControls {
    std::string text;                // the text field
    std::array<bool, 3> priority{};  // "hoch", "mittel", "niedrig"
    std::string counter = "Eingabe noch: 250 Zeichen";
    bool textField = false;
    bool options = false;
    bool ok = false;
    bool cancel = false;
    bool checked = false;
    bool table = true;
    bool next = true;        // "Weiter"
    bool endProgram = true;  // "Programm beenden"
    friend bool operator==(const ToDoControls&, const ToDoControls&) = default;
};

enum class ToDoState { Browsing, NewEntry, EditingOpen, Viewing };

// Colours of an entry's row: the done colour, or by priority for an open entry.
RowColours toDoRowColours(std::string_view done, std::string_view priority);

class ToDoWindowLogic {
  public:
    ToDoWindowLogic(ToDoTable& table, ToDoPrompts& prompts, Clock& clock, bool openedFromViewer);

    // Fills the table from the entries read: the input line on top, then the open entries
    // oldest first, the done entries newest first and the start entry last, all coloured.
    void fill(std::vector<ToDoEntry> entries);

    // Table events; `row` is the selected row (clicks without a selection are not
    // reported). They are ignored while the table is disabled.
    void doubleClick(int row);
    void leftClick(int row);
    void rightClick(int row);
    // The text field's new content; cut to 250 characters.
    void textChanged(std::string_view text);
    void optionsChanged(const std::array<bool, 3>& priority);
    void ok();
    void cancel();
    void checked();
    void next();
    void endProgram();
    // The title bar's close box; false (after a warning) while a row is open.
    bool closeBox();

    // The entries as the table holds them now, for writing the file.
    std::vector<ToDoEntry> entries();

    const ToDoControls& controls() const { return controls_; }
    ToDoState state() const;
    bool editing() const { return editing_; }
    bool editingExisting() const { return editingExisting_; }
    bool closing() const { return closing_; }
    bool endProgramRequested() const { return endProgram_; }

  private:
    void setText(std::string_view text);
    void updateCounter();
    void browse();
    void saveRow(int priority);

    ToDoTable& table_;
    ToDoPrompts& prompts_;
    Clock& clock_;
    bool openedFromViewer_;
    ToDoControls controls_;
    bool editing_ = false;
    bool editingExisting_ = false;
    int editedRow_ = -1;
    bool closing_ = false;
    bool endProgram_ = false;
};

// Opening: the list read from the development folder, or a new start entry when there is
// no file; the file's version text for the title.
struct ToDoOpening {
    std::vector<ToDoEntry> entries;
    std::string versionText;
};
ToDoOpening openToDoList(FileSystem& files, std::string_view folder, Clock& clock);
std::string toDoWindowTitle(std::string_view versionText);
// Closing: the list written back, the development folder created first when it is
// missing. When the file cannot be written the developer is warned, since every change
// made in the window would otherwise vanish unnoticed; false then.
bool closeToDoList(FileSystem& files, std::string_view folder,
                   const std::vector<ToDoEntry>& entries, Clock& clock, ToDoPrompts& prompts);

// The window's layout for its client size (the positions of the smallest window when the
// scroll area's inner width is at most 970).
struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};
struct ToDoLayout {
    Rect table, textField, priorityBox, ok, cancel, checked, endProgram, next;
    int textColumnWidth = 450;
    friend bool operator==(const ToDoLayout&, const ToDoLayout&) = default;
};
// `checkedWidth` is the width the "Checked" button needs for its text (at least 60): a
// wider button pushes the controls left of it further left.
ToDoLayout toDoLayout(int clientWidth, int clientHeight, int scrollBarWidth, int checkedWidth = 60);

}  // namespace karvelo
