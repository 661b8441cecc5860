#include "viewer/todo/todo_window.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "common/testing/fixed_clock.hpp"
#include "common/testing/memory_file_system.hpp"

namespace karvelo {
namespace {

using testing::FixedClock;
using testing::MemoryFileSystem;

// Records each prompt as its kind plus text, and answers confirm from a queue.
struct RecordingPrompts final : ToDoPrompts {
    std::vector<std::string> shown;  // "warning: ...", "abort: ...", "confirm: ..."
    std::deque<bool> answers;
    void warning(std::string_view text) override {
        shown.push_back("warning: " + std::string(text));
    }
    void abort(std::string_view text) override { shown.push_back("abort: " + std::string(text)); }
    bool confirm(std::string_view text) override {
        shown.push_back("confirm: " + std::string(text));
        // An empty queue answers No.
        if (answers.empty()) return false;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
};

// The start entry is recognised by its priority alone; its text is arbitrary here.
const ToDoEntry kStart{20111031171500, "31.10.2011 - 17:15:00", "", "", "Starteintrag", "----"};
const ToDoEntry kOldDone{20111101080000,          "01.11.2011 - 08:00:00",
                         "07.12.2011 - 21:30:45", "V001.000.014",
                         "alt erledigt",          ""};  // format version 1: no priority
const ToDoEntry kNewDone{20111102080000, "02.11.2011 - 08:00:00", "01.12.2011 - 10:00:00",
                         "V001.000.014", "neu erledigt",          "erledigt"};
// Two open entries with different priorities, so their colours differ.
const ToDoEntry kOpenHigh{20111103080000, "03.11.2011 - 08:00:00", "", "", "dringend", "hoch"};
const ToDoEntry kOpenLow{20111104080000, "04.11.2011 - 08:00:00", "", "", "irgendwann", "niedrig"};

struct ToDoWindowTest : ::testing::Test {
    MemoryToDoTable table;
    RecordingPrompts prompts;
    FixedClock clock;  // 28.12.2012 09:05:07
    // Opened from the viewer, so program end stays disabled throughout.
    ToDoWindowLogic logic{table, prompts, clock, true};

    // The entries are passed in mixed order, so fill must sort them itself.
    void SetUp() override { logic.fill({kNewDone, kOpenLow, kStart, kOpenHigh, kOldDone}); }
    // The text column of every row, the input line included.
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const auto& r : table.rows) out.push_back(r.cells[kColText]);
        return out;
    }
    // Index of the first row with this text, or -1; an empty text finds the input line at row 0.
    int rowOf(std::string_view text) {
        for (int i = 0; i < table.rowCount(); ++i) {
            if (table.cell(i, kColText) == text) return i;
        }
        return -1;
    }
};

TEST_F(ToDoWindowTest, FillsInputLineOpenDoneAndStartEntryWithColours) {
    // The input line comes first, then the open entries oldest first, the done entries newest
    // first, and the start entry last.
    EXPECT_EQ(texts(), (std::vector<std::string>{"", "dringend", "irgendwann", "neu erledigt",
                                                 "alt erledigt", "Starteintrag"}));
    // The priority-less done entry received the done priority while the table was filled.
    EXPECT_EQ(table.cell(4, kColPriority), "erledigt");
    // The input line has no colours of its own.
    const RowColours none{};
    const RowColours expected[] = {
        none,
        {rgb(255, 16, 16), rgb(255, 255, 255)},
        {rgb(255, 208, 208), rgb(128, 128, 128)},
        {kDoneRowBackground, std::nullopt},
        {kDoneRowBackground, std::nullopt},
        {rgb(192, 192, 192), rgb(128, 128, 128)},
    };
    for (int row = 0; row < table.rowCount(); ++row) {
        EXPECT_EQ(table.rows[row].colours, expected[row]) << row;
    }
    // "mittel" and an unknown priority are not in the fixture, so the function is called directly
    // for them.
    EXPECT_EQ(toDoRowColours("", "mittel"), (RowColours{rgb(255, 96, 96), rgb(32, 32, 32)}));
    EXPECT_EQ(toDoRowColours("", ""), (RowColours{rgb(255, 160, 160), rgb(0, 0, 0)}));
}

TEST_F(ToDoWindowTest, NewEntryIsSavedInTheSecondRowWithItsCreationTimeAsId) {
    logic.doubleClick(0);
    EXPECT_EQ(logic.state(), ToDoState::NewEntry);
    ToDoControls c = logic.controls();
    EXPECT_TRUE(c.textField && c.ok && c.cancel && c.options);
    // Everything that could leave this row or open another one is off during the edit.
    EXPECT_FALSE(c.checked || c.table || c.next || c.endProgram);

    logic.textChanged("Druckvorschau einbauen");
    logic.optionsChanged({false, true, false});
    logic.ok();
    EXPECT_EQ(logic.state(), ToDoState::Browsing);
    // Row 0 is an empty input line again; the saved entry moved down to row 1.
    EXPECT_EQ(table.rows[0].cells, ToDoRow{});
    // Both the id and the created text come from the fixed clock, so the id is the creation time's
    // digits.
    EXPECT_EQ(table.rows[1].cells, (ToDoRow{"20121228090507", "28.12.2012 - 09:05:07", "", "",
                                            "Druckvorschau einbauen", "mittel"}));
    EXPECT_EQ(table.rows[1].colours.background, kSavedRowBackground);
    c = logic.controls();
    EXPECT_EQ(c.text, "");
    // The counter is back at the full 250.
    EXPECT_EQ(c.counter, "Eingabe noch: 250 Zeichen");
    EXPECT_TRUE(c.table && c.next);
    EXPECT_FALSE(c.endProgram) << "opened from the viewer";
    EXPECT_TRUE(prompts.shown.empty());

    // After reopening it stands among the open entries in creation order.
    MemoryToDoTable reopened;
    ToDoWindowLogic again(reopened, prompts, clock, true);
    again.fill(logic.entries());
    EXPECT_EQ(reopened.cell(3, kColText), "Druckvorschau einbauen");
    EXPECT_EQ(reopened.rows[3].colours.background, rgb(255, 96, 96));
}

TEST_F(ToDoWindowTest, EditingAnOpenEntryKeepsItsIdAndCreationTime) {
    const int row = rowOf("irgendwann");
    logic.doubleClick(row);
    // An open entry opens as editable, with its priority ticked and checked enabled.
    EXPECT_EQ(logic.state(), ToDoState::EditingOpen);
    EXPECT_EQ(logic.controls().text, "irgendwann");
    EXPECT_EQ(logic.controls().priority, (std::array<bool, 3>{false, false, true}));
    EXPECT_TRUE(logic.controls().checked);
    logic.textChanged("bald");
    logic.optionsChanged({true, false, false});
    logic.ok();
    // The id and created time are unchanged; only the text and priority are replaced.
    EXPECT_EQ(table.rows[row].cells,
              (ToDoRow{"20111104080000", "04.11.2011 - 08:00:00", "", "", "bald", "hoch"}));
    EXPECT_EQ(table.rowCount(), 6) << "no new input line for an existing entry";
}

TEST_F(ToDoWindowTest, CheckedMarksTheEntryDone) {
    const int row = rowOf("dringend");
    logic.doubleClick(row);
    // checked works right after the double-click, without ok.
    logic.checked();
    EXPECT_EQ(logic.state(), ToDoState::Browsing);
    // The done time comes from the clock, the version is the program's own, and the priority is
    // the done marker.
    EXPECT_EQ(table.rows[row].cells,
              (ToDoRow{"20111103080000", "03.11.2011 - 08:00:00", "28.12.2012 - 09:05:07",
                       "V001.000.015", "dringend", "erledigt"}));
    // No row is open any more, so the close box is accepted.
    EXPECT_TRUE(logic.closeBox());
    MemoryToDoTable reopened;
    ToDoWindowLogic again(reopened, prompts, clock, true);
    again.fill(logic.entries());
    // The newly done entry has the largest id among the done ones, so it leads them at row 2.
    EXPECT_EQ(reopened.cell(2, kColText), "dringend") << "newest done entry first";
    EXPECT_EQ(reopened.rows[2].colours.background, kDoneRowBackground);
}

TEST_F(ToDoWindowTest, DoneEntriesAndTheStartEntryOnlyOpenForViewing) {
    for (const char* text : {"neu erledigt", "Starteintrag"}) {
        // Both rows open for viewing, where only cancel is enabled.
        logic.doubleClick(rowOf(text));
        EXPECT_EQ(logic.state(), ToDoState::Viewing) << text;
        const ToDoControls& c = logic.controls();
        EXPECT_TRUE(c.cancel);
        EXPECT_FALSE(c.ok || c.checked || c.textField || c.options || c.table || c.next);
        // ok and checked are ignored while disabled, so the done text checked below is untouched.
        logic.ok();
        logic.checked();
        // Warns once per pass, which gives the two warnings expected below.
        EXPECT_FALSE(logic.closeBox()) << "the input must be finished first";
        logic.cancel();
        EXPECT_EQ(logic.state(), ToDoState::Browsing);
    }
    EXPECT_EQ(prompts.shown,
              (std::vector<std::string>(2, "warning: Bitte zuerst die Eingabe\rzu Ende führen.")));
    EXPECT_EQ(table.cell(rowOf("neu erledigt"), kColDone), "01.12.2011 - 10:00:00");
    // After cancel, no row is open, so closing is allowed.
    EXPECT_TRUE(logic.closeBox());
    EXPECT_TRUE(logic.closing());
}

TEST_F(ToDoWindowTest, OkWithoutExactlyOnePriorityChangesNothing) {
    const std::vector<std::array<bool, 3>> wrong = {{false, false, false}, {true, true, false}};
    logic.doubleClick(0);
    // A 14-byte text, so the counter ends at 236.
    logic.textChanged("ohne Priorität");
    // No option and two options are both wrong: each ok aborts once and keeps the new row open.
    for (const auto& options : wrong) {
        logic.optionsChanged(options);
        logic.ok();
    }
    EXPECT_EQ(prompts.shown,
              (std::vector<std::string>(2, "abort: keine / falsche Priorität vergeben")));
    EXPECT_EQ(logic.state(), ToDoState::NewEntry);
    // Nothing was written into the input line.
    EXPECT_EQ(table.rows[0].cells, ToDoRow{});
    EXPECT_EQ(logic.controls().counter, "Eingabe noch: 236 Zeichen");
}

TEST_F(ToDoWindowTest, TextIsLimitedTo250Characters) {
    logic.doubleClick(0);
    // 300 characters are cut to 250, which leaves a counter of 0.
    logic.textChanged(std::string(300, 'x'));
    EXPECT_EQ(logic.controls().text, std::string(250, 'x'));
    EXPECT_EQ(logic.controls().counter, "Eingabe noch: 0 Zeichen");
    // A later shorter text restores the counter: 250 - 3 = 247.
    logic.textChanged("abc");
    EXPECT_EQ(logic.controls().counter, "Eingabe noch: 247 Zeichen");
}

TEST_F(ToDoWindowTest, SingleClicksFillTheTextFieldOrTheCounter) {
    struct Case {
        const char* row;
        std::string text;
        std::string counter;
    } cases[] = {
        {"irgendwann", "irgendwann", "Eingabe noch: 240 Zeichen"},
        {"neu erledigt", "irgendwann", "Eingabe noch: 0 Zeichen"},  // field unchanged
        {"Starteintrag", "irgendwann", "Eingabe noch: 0 Zeichen"},
        {"", "", "Eingabe noch: 250 Zeichen"},
    };
    // The cases share one logic and run in order. After a done or start row, the field keeps the
    // previous 10-character text, yet the counter shows 0.
    for (const auto& c : cases) {
        logic.leftClick(rowOf(c.row));
        EXPECT_EQ(logic.controls().text, c.text) << c.row;
        EXPECT_EQ(logic.controls().counter, c.counter) << c.row;
    }
}

TEST_F(ToDoWindowTest, DeletingRefusesTheInputLineAndTheStartEntry) {
    // The two refusals ask nothing, so the answers go to the three confirms: No, Yes, Yes.
    prompts.answers = {false, true, true};
    logic.rightClick(0);
    logic.rightClick(rowOf("Starteintrag"));
    logic.rightClick(rowOf("dringend"));  // answered no
    logic.rightClick(rowOf("dringend"));
    // A done entry can be deleted like an open one.
    logic.rightClick(rowOf("alt erledigt"));
    EXPECT_EQ(prompts.shown,
              (std::vector<std::string>{"warning: Zeile 1 kann nicht gelöscht werden.",
                                        "warning: Starteintrag kann nicht gelöscht werden.",
                                        "confirm: Eintrag löschen?", "confirm: Eintrag löschen?",
                                        "confirm: Eintrag löschen?"}));
    EXPECT_EQ(texts(),
              (std::vector<std::string>{"", "irgendwann", "neu erledigt", "Starteintrag"}));
}

TEST_F(ToDoWindowTest, TableEventsAreIgnoredWhileARowIsOpen) {
    logic.doubleClick(rowOf("dringend"));
    // Right-click, a second double-click and Weiter are all ignored while the row is open.
    logic.rightClick(rowOf("irgendwann"));
    logic.doubleClick(0);
    logic.next();
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(logic.state(), ToDoState::EditingOpen);
    EXPECT_FALSE(logic.closing());
}

TEST(ToDoWindow, ProgramEndOnlyWhenOpenedAtStartUp) {
    MemoryToDoTable table;
    RecordingPrompts prompts;
    FixedClock clock;
    ToDoWindowLogic fromViewer(table, prompts, clock, true);
    // From the viewer this button is disabled, so the request is ignored.
    fromViewer.endProgram();
    EXPECT_FALSE(fromViewer.closing());
    ToDoWindowLogic atStart(table, prompts, clock, false);
    EXPECT_TRUE(atStart.controls().endProgram);
    // Cancelling an edit goes through browse, which enables program end again.
    atStart.doubleClick(0);
    atStart.cancel();
    EXPECT_TRUE(atStart.controls().endProgram) << "enabled again after an edit";
    atStart.endProgram();
    EXPECT_TRUE(atStart.closing() && atStart.endProgramRequested());
}

// Opening without a file starts from the start entry; closing rebuilds the file from the
// table, keeping entries that were read cut short.
TEST(ToDoWindow, OpenAndCloseThroughTheDevelopmentFolder) {
    MemoryFileSystem files;
    FixedClock clock;
    const std::string folder(kDevelopmentFolder);
    files.addFolder(folder);
    // With no file yet, the list is one start entry from the clock, and the empty version text
    // leaves a double blank in the title.
    ToDoOpening opening = openToDoList(files, folder, clock);
    EXPECT_EQ(opening.entries, std::vector<ToDoEntry>{newStartEntry(clock.local)});
    EXPECT_EQ(toDoWindowTitle(opening.versionText),
              "Karvelo - ToDo-Liste [V006.121.114] / Fileversion:  / geladene Datei: "
              "karvelo_to_do_list.txt");

    // A file cut right after the first id gives one entry that has only its id.
    files.putFile(folder + "Karvelo_to_do_list.txt",
                  "TDL-V-002\r\nBegListContents\r\n" + std::to_string(kOpenHigh.id) + "\r\n");
    opening = openToDoList(files, folder, clock);
    MemoryToDoTable table;
    RecordingPrompts prompts;
    ToDoWindowLogic logic(table, prompts, clock, false);
    logic.fill(opening.entries);
    // The entry with empty texts survives fill and entries, because only row 0 is taken as the
    // input line.
    ASSERT_TRUE(closeToDoList(files, folder, logic.entries(), clock, prompts));
    // The list is written under the lower-case spelling.
    const ToDoFile file = readToDoFile(files, folder + "karvelo_to_do_list.txt");
    EXPECT_EQ(file.entries, (std::vector<ToDoEntry>{{kOpenHigh.id, "", "", "", "", ""}}));
    EXPECT_TRUE(prompts.shown.empty());
}

// Closing must not lose the list unnoticed: a missing folder is made, a file that cannot
// be written is reported.
TEST(ToDoWindow, ClosingCreatesTheFolderOrWarns) {
    MemoryFileSystem files;
    // Only the drive root exists, so closeToDoList must create every folder below it.
    files.addFolder("C:\\");
    FixedClock clock;
    RecordingPrompts prompts;
    const std::string folder(kDevelopmentFolder);
    const std::vector<ToDoEntry> list = {kOpenHigh};
    ASSERT_TRUE(closeToDoList(files, folder, list, clock, prompts));
    EXPECT_EQ(readToDoFile(files, folder + "karvelo_to_do_list.txt").entries, list);

    // With the file read-only, the write fails, a warning with the full path follows, and the
    // earlier list stays as it was.
    files.makeReadOnly(folder + "karvelo_to_do_list.txt");
    // An empty list is written, so a write that succeeded would show in the check below.
    EXPECT_FALSE(closeToDoList(files, folder, {}, clock, prompts));
    EXPECT_EQ(prompts.shown,
              std::vector<std::string>{"warning: Die ToDo-Liste konnte nicht gespeichert werden:\r"
                                       "C:\\Entwicklung\\Karvelo\\karvelo_to_do_list.txt"});
    EXPECT_EQ(readToDoFile(files, folder + "karvelo_to_do_list.txt").entries, list);
}

TEST(ToDoWindow, Layout) {
    // A 980-pixel client gives an inner width of 970, the smallest window, so the fixed positions
    // and the 450-pixel text column apply.
    const ToDoLayout smallest = toDoLayout(980, 660, 17);
    EXPECT_EQ(smallest.table, (Rect{10, 70, 960, 580}));
    EXPECT_EQ(smallest.textField, (Rect{10, 4, 620, 18}));
    // x = 970 - 200 = 770.
    EXPECT_EQ(smallest.endProgram, (Rect{770, 38, 130, 24}));
    EXPECT_EQ(smallest.textColumnWidth, 450);
    const ToDoLayout wide = toDoLayout(1290, 800, 17);  // inner width 1280
    EXPECT_EQ(wide.table, (Rect{10, 70, 1270, 720}));
    EXPECT_EQ(wide.textField, (Rect{10, 4, 930, 18}));
    // With right at 1280, the priority box sits at 1280 - 330 = 950.
    EXPECT_EQ(wide.priorityBox, (Rect{950, 4, 120, 58}));
    EXPECT_EQ(wide.ok, (Rect{1080, 4, 60, 24}));
    EXPECT_EQ(wide.cancel, (Rect{1150, 4, 60, 24}));
    EXPECT_EQ(wide.checked, (Rect{1220, 4, 60, 24}));
    EXPECT_EQ(wide.next, (Rect{1220, 38, 60, 24}));
    // 1280 - 504 - 17 = 759.
    EXPECT_EQ(wide.textColumnWidth, 759);
    // A "Checked" text wider than 60 pixels: the button grows to the left and takes the
    // controls beside it along, so nothing overlaps and the right edge stays.
    const ToDoLayout measured = toDoLayout(980, 660, 17, 72);
    // extra is 12: Checked starts at 970 - 72 = 898, and the controls to its left move 12 further
    // left.
    EXPECT_EQ(measured.checked, (Rect{898, 4, 72, 24}));
    EXPECT_EQ(measured.cancel, (Rect{828, 4, 60, 24}));
    EXPECT_EQ(measured.ok, (Rect{758, 4, 60, 24}));
    EXPECT_EQ(measured.priorityBox, (Rect{628, 4, 120, 58}));
    EXPECT_EQ(measured.textField, (Rect{10, 4, 608, 18}));
    // Weiter does not move: 970 - 60 = 910.
    EXPECT_EQ(measured.next, (Rect{910, 38, 60, 24}));
}

}  // namespace
}  // namespace karvelo
