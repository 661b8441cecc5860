// The to-do window of a development build, opened from the real main window's menu item
// through the viewer's dispatch and at start-up: entries are added through real mouse,
// button and text messages, the window is closed every way a user can, and the file in
// the development folder is rebuilt from the table each time.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "common/file_system.hpp"
#include "common/testing/fixed_clock.hpp"
#include "common/testing/scripted_message_boxes.hpp"
#include "common/testing/temp_folder.hpp"
#include "common/testing/win32/gui_driver.hpp"
#include "common/testing/win32/gui_reading.hpp"
#include "viewer/app/commands.hpp"
#include "viewer/app/testing/fake_main_window.hpp"
#include "viewer/app/testing/viewer_world.hpp"
#include "viewer/app/todo_prompts.hpp"
#include "viewer/app/win32/main_window_win32.hpp"
#include "viewer/app/win32/search_dialog_win32.hpp"
#include "viewer/todo/todo_file.hpp"
#include "viewer/todo/win32/todo_window_win32.hpp"

namespace karvelo {
namespace {

using testing::listText;
using testing::pump;
using testing::runSteps;
using testing::windowText;

// A click of the mouse into a table row, as the list view receives it.
void clickRow(HWND table, int row, bool twice) {
    // LVM_GETITEMRECT reads the wanted part from rect.left on input and then overwrites the RECT
    // with the row's bounds, so LVIR_BOUNDS must be set before the call.
    RECT rect{};
    rect.left = LVIR_BOUNDS;
    SendMessageA(table, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
    // The click point lies 300 pixels in from the row's left edge at half the row's height, in the
    // list view's client coordinates.
    const LPARAM at = MAKELPARAM(rect.left + 300, (rect.top + rect.bottom) / 2);
    // The messages are posted, not sent, so they are handled only when a message loop next runs.
    // The caller's following step therefore sees their effect only after that.
    PostMessageA(table, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(table, WM_LBUTTONUP, 0, at);
    if (!twice) return;
    // This is a real double click as Windows delivers it: down, up, then WM_LBUTTONDBLCLK in place
    // of the second down, then up.
    PostMessageA(table, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageA(table, WM_LBUTTONUP, 0, at);
}
// The tests use this right click to ask for a row's deletion: on row 0 it is refused, and on an
// entry it brings the "Eintrag löschen?" question.
void rightClickRow(HWND table, int row) {
    RECT rect{};
    rect.left = LVIR_BOUNDS;
    SendMessageA(table, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
    const LPARAM at = MAKELPARAM(rect.left + 300, (rect.top + rect.bottom) / 2);
    PostMessageA(table, WM_RBUTTONDOWN, MK_RBUTTON, at);
    PostMessageA(table, WM_RBUTTONUP, 0, at);
}

// Returns the first entry with exactly this text, or nullptr. The pointer points into `entries`
// and is valid only while that vector lives unchanged.
const ToDoEntry* find(const std::vector<ToDoEntry>& entries, const std::string& text) {
    for (const auto& e : entries) {
        if (e.text == text) return &e;
    }
    return nullptr;
}

// The window has its "Weiter" button; Esc goes to the table, which has the focus.
const std::vector<testing::CloseWay> kCloseWays = testing::closeWays(testing::kByAnyWay);

// The fixture builds a real main window, and its menu command opens the to-do window on the temp
// folder. Each test sets `shown` before sending kCmdToDoList.
class ToDoWindowGui : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(window.create(GetModuleHandleA(nullptr), fonts, 0, 0, 800, 600, true));
        ShowWindow(window.handle(), SW_SHOW);
        connectCommands(window, commands);
        // This replaces the handler that connectCommands installed. `shown` is read at each call,
        // so a test's later assignment still counts.
        commands.infoWindows.toDoList = [this] {
            showToDoWindow(window.handle(), true, ports, shown);
        };
        // Handles the messages queued by creating and showing the main window before any test
        // drives it.
        pump();
    }
    void TearDown() override { DestroyWindow(window.handle()); }

    std::vector<ToDoEntry> fileEntries() {
        // This name differs from the one some tests write only in case. Where names ignore case,
        // as on Windows, both name the same file.
        return readToDoFile(*files, temp.path() + "karvelo_to_do_list.txt").entries;
    }
    std::vector<std::string> warnings() {
        // Collects the texts of all message boxes shown so far, in the order they appeared.
        std::vector<std::string> texts;
        for (const auto& box : boxes.shown) texts.push_back(box.text);
        return texts;
    }
    // Adds an entry through the input line: double click, text, priority, "OK".
    static std::deque<std::function<void()>> addEntry(HWND w, const std::string& text, int option) {
        HWND table = GetDlgItem(w, kIdToDoTable);
        return {
            [=] { clickRow(table, 0, true); },
            [=] {
                SendMessageA(GetDlgItem(w, kIdToDoText), WM_SETTEXT, 0,
                             reinterpret_cast<LPARAM>(text.c_str()));
                // `option` is the id of a priority button, such as kIdToDoMedium.
                SendMessageA(GetDlgItem(w, option), BM_CLICK, 0, 0);
            },
            [=] { SendMessageA(GetDlgItem(w, kIdToDoOk), BM_CLICK, 0, 0); },
        };
    }

    MainWindowFonts fonts = createViewerFonts(96);
    Win32MainWindow window;
    testing::ScriptedFileDialogs dialogs;
    testing::ViewerWorld world;
    testing::ScriptedMessageBoxes& boxes = world.boxes;
    testing::FixedClock& clock = world.clock;  // 28.12.2012 09:05:07
    std::unique_ptr<FileSystem> files = makeSystemFileSystem();
    testing::TempFolder temp;
    ViewerToDoPrompts prompts{world.messages};
    // `ports` refers to `files`, `clock` and `prompts`. Members are built in declaration order, so
    // these must stay declared above it.
    ToDoWindowPorts ports{*files, clock, prompts, temp.path(), true, fonts.normal, fonts.bold};
    Win32SearchDialog searchDialog{window.handle(), window.alarmTable(), fonts.normal};
    ViewerCommands commands{window,         dialogs, searchDialog, world.messages,
                            world.registry, *files,  clock};
    // Called with the to-do window once it is shown. All driving and checks run from here, because
    // the window's own loop is running.
    std::function<void(HWND)> shown;
};

TEST_F(ToDoWindowGui, AddsAnEntryAndRebuildsTheFileHoweverItIsClosed) {
    int added = 0;
    // One pass per close way. The window reopens each time on the file that the previous pass
    // wrote.
    for (const auto& way : kCloseWays) {
        SCOPED_TRACE(way.name);
        HWND toDo = nullptr;
        bool checked = false;
        shown = [&](HWND w) {
            toDo = w;
            // No file at first; then the one the window wrote.
            EXPECT_EQ(windowText(w), "Karvelo - ToDo-Liste [V006.121.114] / Fileversion: " +
                                         std::string(added ? "TDL-V-002" : "") +
                                         " / geladene Datei: karvelo_to_do_list.txt");
            EXPECT_FALSE(IsWindowVisible(window.handle()));
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(w, kIdToDoEndProgram)));
            HWND table = GetDlgItem(w, kIdToDoTable);
            // The input line, the entries added so far (open, oldest first), the start entry.
            ASSERT_EQ(ListView_GetItemCount(table), added + 2);
            EXPECT_EQ(listText(table, added + 1, kColPriority), "----");
            const std::string text = std::string("Eintrag ") + way.name + " äöü";
            auto steps = addEntry(w, text, kIdToDoMedium);
            steps.push_back([&, w, table, text] {
                checked = true;
                EXPECT_EQ(listText(table, 1, kColText), text);
                EXPECT_EQ(listText(table, 1, kColPriority), "mittel");
                // The id is the fixed clock's local time as digits: 28.12.2012 09:05:07 gives
                // 20121228090507.
                EXPECT_EQ(listText(table, 1, kColId), "20121228090507");
                EXPECT_EQ(listText(table, 0, kColText), "");
                EXPECT_EQ(windowText(GetDlgItem(w, kIdToDoText)), "");
                EXPECT_TRUE(IsWindowEnabled(table));
                EXPECT_FALSE(IsWindowEnabled(GetDlgItem(w, kIdToDoOk)));
                // The close way gets the window, its "Weiter" button and the table, where Esc
                // arrives because the table has the focus.
                way.close({w, GetDlgItem(w, kIdToDoNext), table});
            });
            runSteps(std::move(steps));
        };
        // SendMessageA returns only once the to-do window has closed, so `checked` and the
        // window's absence can be tested right after it.
        SendMessageA(window.handle(), WM_COMMAND, kCmdToDoList, 0);
        EXPECT_TRUE(checked);
        EXPECT_FALSE(IsWindow(toDo));
        // The main window is shown again only after the queued messages have been handled.
        pump();
        EXPECT_TRUE(IsWindowVisible(window.handle()));
        ++added;
        const auto entries = fileEntries();
        // The file is rebuilt from the whole table, so it holds every entry added so far plus the
        // start entry.
        ASSERT_EQ(entries.size(), static_cast<std::size_t>(added + 1));
        const ToDoEntry* entry = find(entries, std::string("Eintrag ") + way.name + " äöü");
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->priority, "mittel");
        EXPECT_EQ(entry->created, "28.12.2012 - 09:05:07");
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ToDoWindowGui, LimitsTheTextAndStaysOpenUntilTheInputIsFinished) {
    bool checked = false;
    shown = [&](HWND w) {
        HWND table = GetDlgItem(w, kIdToDoTable);
        HWND text = GetDlgItem(w, kIdToDoText);
        // These 300 characters exceed the input line's limit, which cuts them to 250.
        const std::string longText(300, 'x');
        // At the left screen edge and wider than its smallest size: the controls move right
        // with the window's width, the description column takes the rest of the table.
        RECT frame{}, client{}, next{};
        GetWindowRect(w, &frame);
        EXPECT_EQ(frame.left, 0);
        // With the window at the left edge and as wide as the screen less 6 pixels, the layout
        // below follows its client width.
        EXPECT_EQ(frame.right - frame.left, GetSystemMetrics(SM_CXSCREEN) - 6);
        GetClientRect(w, &client);
        // For example, a client width of 1270 gives inner 1260. "Weiter" then starts at 1200 and
        // the description column is 756 wide.
        const int inner = client.right - 10;
        ASSERT_GT(inner, 970);
        GetWindowRect(GetDlgItem(w, kIdToDoNext), &next);
        // Maps both corners of the button's screen RECT into the window's client coordinates.
        MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&next), 2);
        EXPECT_EQ(next.left, inner - 60);
        EXPECT_EQ(ListView_GetColumnWidth(table, kColText), inner - 504);
        runSteps({
            [=] { rightClickRow(table, 0); },
            [=] { clickRow(table, 0, true); },
            [=] {
                EXPECT_TRUE(IsWindowEnabled(text));
                // While the input line is open, the table and the "checked" button are disabled.
                EXPECT_FALSE(IsWindowEnabled(table));
                EXPECT_FALSE(IsWindowEnabled(GetDlgItem(w, kIdToDoChecked)));
                SendMessageA(text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(longText.c_str()));
                EXPECT_EQ(windowText(text).size(), 250u);
                EXPECT_EQ(windowText(GetDlgItem(w, kIdToDoCounter)), "Eingabe noch: 0 Zeichen");
                // No priority chosen: "OK" refuses.
                SendMessageA(GetDlgItem(w, kIdToDoOk), BM_CLICK, 0, 0);
                // Closing while a row is still open brings the third warning, and the window stays
                // open; the next step checks this.
                PostMessageA(w, WM_CLOSE, 0, 0);
            },
            [=, &checked] {
                EXPECT_TRUE(IsWindowVisible(w)) << "closed while a row was open";
                // Cancel discards the input, so the counter shows the full 250 characters again
                // and the table is enabled.
                SendMessageA(GetDlgItem(w, kIdToDoCancel), BM_CLICK, 0, 0);
                EXPECT_EQ(windowText(GetDlgItem(w, kIdToDoCounter)), "Eingabe noch: 250 Zeichen");
                EXPECT_TRUE(IsWindowEnabled(table));
                checked = true;
                PostMessageA(w, WM_CLOSE, 0, 0);
            },
        });
    };
    SendMessageA(window.handle(), WM_COMMAND, kCmdToDoList, 0);
    EXPECT_TRUE(checked);
    // These are the three warnings in the order the steps raised them.
    EXPECT_EQ(warnings(), (std::vector<std::string>{"Zeile 1 kann nicht gelöscht werden.",
                                                    "keine / falsche Priorität vergeben",
                                                    "Bitte zuerst die Eingabe\rzu Ende führen."}));
    // Only the start entry: the file is written all the same.
    ASSERT_EQ(fileEntries().size(), 1u);
}

TEST_F(ToDoWindowGui, CheckedAndDeletedEntriesReachTheFile) {
    // The file holds the start entry and two open entries, written before the window opens and so
    // read at its start.
    ASSERT_TRUE(
        writeToDoFile(*files, temp.path() + "Karvelo_to_do_list.txt",
                      {newStartEntry(clock.local),
                       {20121201080000, "01.12.2012 - 08:00:00", "", "", "fertig machen", "hoch"},
                       {20121202080000, "02.12.2012 - 08:00:00", "", "", "weg damit", "niedrig"}},
                      clock.local));
    // The scripted answer "Yes" to the delete question makes the right click on row 2 delete "weg
    // damit".
    boxes.answers = {mb::kIdYes};
    bool checked = false;
    shown = [&](HWND w) {
        HWND table = GetDlgItem(w, kIdToDoTable);
        EXPECT_EQ(listText(table, 1, kColText), "fertig machen");
        // Each cell lies under its title ("hoch" under "Priorität", not under "Beschreibung").
        EXPECT_EQ(testing::rowsOffTheHeader(table), "");
        EXPECT_TRUE(testing::textFits(GetDlgItem(w, kIdToDoChecked), 8));  // not "Checkec"
        runSteps({
            [=] { rightClickRow(table, 2); },
            [=] { clickRow(table, 1, true); },
            [=] {
                EXPECT_TRUE(IsWindowEnabled(GetDlgItem(w, kIdToDoChecked)));
                SendMessageA(GetDlgItem(w, kIdToDoChecked), BM_CLICK, 0, 0);
            },
            [=, &checked] {
                // Checking an entry stamps its done column with the fixed clock's time.
                EXPECT_EQ(listText(table, 1, kColDone), "28.12.2012 - 09:05:07");
                checked = true;
                // The click is posted, so "Weiter" is pressed after this step has returned.
                PostMessageA(GetDlgItem(w, kIdToDoNext), BM_CLICK, 0, 0);
            },
        });
    };
    SendMessageA(window.handle(), WM_COMMAND, kCmdToDoList, 0);
    EXPECT_TRUE(checked);
    EXPECT_EQ(warnings(), std::vector<std::string>{"Eintrag löschen?"});
    // The delete question has its second button as the default.
    EXPECT_EQ(boxes.shown[0].flags & MB_DEFBUTTON2, static_cast<std::uint32_t>(MB_DEFBUTTON2));
    const auto entries = fileEntries();
    // What remains is the start entry and the checked entry; the deleted one is gone.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(find(entries, "weg damit"), nullptr);
    const ToDoEntry* done = find(entries, "fertig machen");
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->done, "28.12.2012 - 09:05:07");
    EXPECT_EQ(done->version, "V001.000.015");
    EXPECT_EQ(done->priority, "erledigt");
}

// At start-up there is no window to hide, and "Programm beenden" ends the viewer after the
// list is written; any other build never opens the window.
TEST_F(ToDoWindowGui, AtStartUpProgramEndIsOffered) {
    bool opened = false;
    const auto end = [&](HWND w) {
        opened = true;
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(w, kIdToDoEndProgram)));
        PostMessageA(GetDlgItem(w, kIdToDoEndProgram), BM_CLICK, 0, 0);
    };
    // No owner is given, so there is no main window to hide. The call returns true because the
    // window opened, and the file is still written before the program end.
    EXPECT_TRUE(showToDoWindow(nullptr, false, ports, end));
    EXPECT_TRUE(opened);
    EXPECT_EQ(fileEntries().size(), 1u);

    opened = false;
    // This is a copy of the ports with only the development-build flag turned off. The window then
    // never opens, and the hook is never called.
    ToDoWindowPorts installed = ports;
    installed.developmentBuild = false;
    EXPECT_FALSE(showToDoWindow(nullptr, false, installed, end));
    EXPECT_FALSE(opened);
}

// Keeps the window on the screen for scripts/screenshots.sh, which names the seconds.
TEST_F(ToDoWindowGui, DISABLED_ToDoForScreenshot) {
    writeToDoFile(
        *files, temp.path() + "Karvelo_to_do_list.txt",
        {newStartEntry({2012, 11, 30, 8, 0, 0}),
         {20121201080000, "01.12.2012 - 08:00:00", "", "", "Seitenansicht vor dem Druck", "hoch"},
         {20121202080000, "02.12.2012 - 08:00:00", "", "", "Hilfe zu jedem Fenster", "mittel"},
         {20121203080000, "03.12.2012 - 08:00:00", "", "", "Fehlertexte bearbeiten", "niedrig"},
         {20121101080000, "01.11.2012 - 08:00:00", "27.12.2012 - 16:40:12", "V001.000.015",
          "Change-Log im Programm anzeigen", "erledigt"},
         {20121102080000, "02.11.2012 - 08:00:00", "20.12.2012 - 11:02:55", "V001.000.015",
          "Suche markiert alle Treffer", "erledigt"}},
        clock.local);
    shown = [](HWND w) {
        const char* seconds = std::getenv("KARVELO_SHOW_SECONDS");
        // KARVELO_SHOW_SECONDS sets the wait, and it is 5 seconds when unset. For example, "12"
        // gives 12000 ms. A non-numeric value gives 0, so the window closes at once.
        const DWORD until = GetTickCount() + 1000 * (seconds ? std::atoi(seconds) : 5);
        while (GetTickCount() < until) {
            // Pumping every 20 ms keeps the window painted and responsive during the wait.
            pump();
            Sleep(20);
        }
        PostMessageA(w, WM_CLOSE, 0, 0);
    };
    // Opens the window through the menu command. This returns after the hook has closed it.
    SendMessageA(window.handle(), WM_COMMAND, kCmdToDoList, 0);
}

}  // namespace
}  // namespace karvelo
