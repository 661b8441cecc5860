// The real main window and search dialog in this process, driven through the viewer's
// commands as the main loop dispatches them; cells, colours, fields and menu states are
// read back from the controls. Message boxes and the file dialogs are scripted.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "common/testing/fixed_clock.hpp"
#include "common/testing/memory_file_system.hpp"
#include "common/testing/memory_key_value_store.hpp"
#include "common/testing/scripted_message_boxes.hpp"
#include "common/testing/win32/gui_driver.hpp"
#include "common/testing/win32/gui_reading.hpp"
#include "viewer/app/commands.hpp"
#include "viewer/app/testing/fake_main_window.hpp"
#include "viewer/app/testing/viewer_world.hpp"
#include "viewer/app/win32/main_window_win32.hpp"
#include "viewer/app/win32/search_dialog_win32.hpp"

namespace karvelo {
namespace {

using testing::holdForScreenshot;
using testing::pump;
constexpr auto text = testing::windowText;
constexpr auto cell = testing::listText;
constexpr auto enabled = testing::menuEnabled;

// The sample alarm log of the repository, read from the checkout.
std::string sampleLog() {
    return makeSystemFileSystem()->readFile(KARVELO_SAMPLE_LOG).value_or("");
}

class Viewer : public ::testing::Test, public testing::ViewerWorld {
  protected:
    void SetUp() override {
        ASSERT_TRUE(window.create(GetModuleHandleA(nullptr), fonts, 0, 0, 800, 600, false));
        ShowWindow(window.handle(), SW_SHOW);
        registry.RegistryCreateKey(kCurrentUser, "Software\\Brenmoor\\KarveloRead\\");
        files.putFile("D:\\Logs\\Alarmlog.com", sampleLog());
        // What the dialog does once it is shown: set the text, tick or clear "ignore case",
        // then press a button (or keys).
        searchDialog.onShown = [this](HWND dialog) {
            if (act) act(dialog);
        };
        connectCommands(window, commands);
        pump();
    }
    void TearDown() override { DestroyWindow(window.handle()); }

    // Lets the dialog's own loop see the clicks posted to it.
    static void click(HWND dialog, int id) { PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

    MainWindowFonts fonts = createViewerFonts(96);  // before the dialog that uses it
    Win32MainWindow window;
    testing::ScriptedFileDialogs dialogs;
    std::function<void(HWND)> act;
    Win32SearchDialog searchDialog{window.handle(), window.alarmTable(), fonts.normal};
    ViewerCommands commands{window, dialogs, searchDialog, messages, registry, files, clock};
};

TEST_F(Viewer, LoadShowsShadedRowsAndEnablesTheMenu) {
    dialogs.answers = {"D:\\Logs\\Alarmlog.com"};
    commands.dispatch(kCmdLoad);
    pump();
    HWND list = window.alarmListHandle();
    ASSERT_EQ(ListView_GetItemCount(list), 7);
    EXPECT_EQ(cell(list, 0, 2), "700012");
    EXPECT_EQ(cell(list, 5, 6),
              "Sp\xE4nef\xF6rderer \xDC"
              "berlast (Motorschutzschalter Q23)");
    EXPECT_EQ(cell(list, 5, 4), " / ");
    EXPECT_EQ(text(window.control(Win32MainWindow::kIdFileName)), "D:\\Logs\\Alarmlog.com");
    EXPECT_EQ(text(window.control(Win32MainWindow::kIdHead)).substr(0, 14), "ALARMPROTOKOLL");
    auto& table = static_cast<Win32AlarmTable&>(window.alarmTable());
    EXPECT_EQ(table.colourOf(0), kMint);
    EXPECT_EQ(table.colourOf(1), kWhite);
    for (int item : {kCmdSaveAsText, kCmdPrintAll, kCmdPrintRange, kCmdPrintPreview})
        EXPECT_TRUE(enabled(window.handle(), item));
    EXPECT_FALSE(enabled(window.handle(), kCmdContinueSearch));

    // A click below the last row clears the selection: the detail line says so.
    window.alarmTable().selectRow(2);
    commands.tableEvent();
    EXPECT_EQ(text(window.control(Win32MainWindow::kIdDetailNumber)), "10208");
    window.alarmTable().selectRow(-1);
    commands.tableEvent();
    EXPECT_EQ(text(window.control(Win32MainWindow::kIdDetailRow)), "keine Auswahl");
    EXPECT_EQ(text(window.control(Win32MainWindow::kIdDetailText)), "");

    // A cancelled load afterwards leaves the window without a file.
    commands.dispatch(kCmdLoad);
    EXPECT_EQ(ListView_GetItemCount(list), 0);
    EXPECT_EQ(text(window.control(Win32MainWindow::kIdFileName)), "kein File geladen");
    EXPECT_EQ(boxes.shown.back().text, "Laden vom Benutzer abgebrochen.");
    EXPECT_FALSE(enabled(window.handle(), kCmdSaveAsText));
}

TEST_F(Viewer, SearchThroughTheRealDialog) {
    dialogs.answers = {"D:\\Logs\\Alarmlog.com"};
    commands.dispatch(kCmdLoad);
    act = [](HWND dialog) {
        SetDlgItemTextA(dialog, Win32SearchDialog::kIdText, "achse");
        click(dialog, Win32SearchDialog::kIdDone);
    };
    commands.dispatch(kCmdNewSearch);
    pump();
    auto& table = static_cast<Win32AlarmTable&>(window.alarmTable());
    EXPECT_EQ(window.alarmTable().selectedRow(), 1);  // "Achse X1 Hardwarefehler"
    EXPECT_EQ(table.colourOf(1), kMarkingRed);
    EXPECT_EQ(table.colourOf(0), kMint);
    EXPECT_EQ(text(window.control(Win32MainWindow::kIdSearchText)), "ACHSE");
    EXPECT_TRUE(enabled(window.handle(), kCmdContinueSearch));
    commands.tableEvent();
    EXPECT_EQ(text(window.control(Win32MainWindow::kIdSearchStatus)),
              "Suche erfolgreich auf Zeile: 2 / weiter suchen F3 / neue Suche F2 / oder Men\xFC");

    // F3 after the only hit asks to start again; No changes nothing.
    boxes.answers = {mb::kIdNo};
    commands.dispatch(kCmdContinueSearch);
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().flags & 0xF, mb::kYesNo);
    EXPECT_EQ(table.colourOf(1), kMarkingRed);
    commands.dispatch(kCmdClearMarks);
    EXPECT_EQ(table.colourOf(1), kWhite);

    // Take over the selected row's text with the check box, then Return twice.
    window.alarmTable().selectRow(3);
    act = [](HWND dialog) {
        click(dialog, Win32SearchDialog::kIdTakeOver);
        CheckDlgButton(dialog, Win32SearchDialog::kIdIgnoreCase, BST_UNCHECKED);
        HWND edit = GetDlgItem(dialog, Win32SearchDialog::kIdText);
        PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
        PostMessageA(GetDlgItem(dialog, Win32SearchDialog::kIdDone), WM_KEYDOWN, VK_RETURN, 0);
    };
    commands.dispatch(kCmdNewSearch);
    EXPECT_EQ(commands.search().searchText(), "K\xFChlmitteldruck zu niedrig");
    EXPECT_EQ(window.alarmTable().selectedRow(), 3);
}

// Clicks a row of the list the way the mouse does (the button-up message first, so that a
// list view that waits for it while tracking the mouse finds it).
void clickAt(HWND list, POINT at) {
    const LPARAM where = MAKELPARAM(at.x, at.y);
    PostMessageA(list, WM_LBUTTONUP, 0, where);
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, where);
    pump();
}

POINT rowPoint(HWND list, int row) {
    RECT rect{};
    rect.left = LVIR_LABEL;
    SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
    return {rect.left + 20, (rect.top + rect.bottom) / 2};
}

TEST_F(Viewer, TableClicksAndKeysReachTheDetailLine) {
    dialogs.answers = {"D:\\Logs\\Alarmlog.com"};
    SendMessageA(window.handle(), WM_COMMAND, kCmdLoad, 0);
    pump();
    HWND list = window.alarmListHandle();
    ASSERT_EQ(ListView_GetItemCount(list), 7);
    const HWND row = window.control(Win32MainWindow::kIdDetailRow);
    const HWND number = window.control(Win32MainWindow::kIdDetailNumber);
    const HWND detail = window.control(Win32MainWindow::kIdDetailText);

    clickAt(list, rowPoint(list, 2));
    EXPECT_EQ(window.alarmTable().selectedRow(), 2);
    EXPECT_EQ(text(row), cell(list, 2, 1));
    EXPECT_EQ(text(number), "10208");
    EXPECT_EQ(text(detail), cell(list, 2, 6));

    SetFocus(list);
    SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
    pump();
    EXPECT_EQ(text(number), cell(list, 3, 2));

    // Below the last row: no selection, and no column titles in the detail line.
    RECT client{};
    GetClientRect(list, &client);
    clickAt(list, {100, client.bottom - 5});
    EXPECT_EQ(window.alarmTable().selectedRow(), -1);
    EXPECT_EQ(text(row), "keine Auswahl");
    EXPECT_EQ(text(number), "");
    EXPECT_EQ(text(detail), "");

    // After a search hit the next table event shows the search status.
    act = [](HWND dialog) {
        SetDlgItemTextA(dialog, Win32SearchDialog::kIdText, "achse");
        click(dialog, Win32SearchDialog::kIdDone);
    };
    window.setSearchStatus("Suchfunktion nicht aktiv");
    SendMessageA(window.handle(), WM_COMMAND, kCmdNewSearch, 0);
    pump();
    EXPECT_EQ(text(window.control(Win32MainWindow::kIdSearchStatus)),
              "Suche erfolgreich auf Zeile: 2 / weiter suchen F3 / neue Suche F2 / oder Men\xFC");
    EXPECT_EQ(text(number), cell(list, 1, 2));
}

// Every way of closing the dialog other than its buttons counts as "Abbrechen", and the
// main window takes the next command.
TEST_F(Viewer, SearchDialogClosedAnyWayIsCancelled) {
    dialogs.answers = {"D:\\Logs\\Alarmlog.com"};
    commands.dispatch(kCmdLoad);
    auto& table = static_cast<Win32AlarmTable&>(window.alarmTable());
    struct Case {
        std::string name;
        std::function<void(HWND)> close;
    };
    // Esc goes to the text field, which has the focus.
    std::vector<Case> cases;
    for (const auto& way : testing::closeWays(testing::kByEsc | testing::kByAltF4 |
                                              testing::kByCloseBox | testing::kByCloseMessage)) {
        cases.push_back({way.name, [way](HWND d) {
                             way.close({d, nullptr, GetDlgItem(d, Win32SearchDialog::kIdText)});
                         }});
    }
    cases.push_back({"destroyed", [](HWND d) { DestroyWindow(d); }});
    cases.push_back({"end of program", [](HWND) { PostQuitMessage(3); }});
    for (const auto& c : cases) {
        HWND opened = nullptr;
        act = [&](HWND dialog) {
            opened = dialog;
            SetDlgItemTextA(dialog, Win32SearchDialog::kIdText, "achse");  // typed, not confirmed
            c.close(dialog);
        };
        SendMessageA(window.handle(), WM_COMMAND, kCmdNewSearch, 0);
        EXPECT_FALSE(IsWindow(opened)) << c.name;
        EXPECT_EQ(commands.search().searchText(), "") << c.name;
        EXPECT_EQ(table.colourOf(1), kWhite) << c.name;
        EXPECT_FALSE(enabled(window.handle(), kCmdContinueSearch)) << c.name;
        if (c.name == "end of program") {
            MSG quit{};
            EXPECT_TRUE(
                PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));  // for the main loop
        }

        act = [](HWND dialog) {
            SetDlgItemTextA(dialog, Win32SearchDialog::kIdText, "achse");
            click(dialog, Win32SearchDialog::kIdDone);
        };
        SendMessageA(window.handle(), WM_COMMAND, kCmdNewSearch, 0);
        EXPECT_EQ(commands.search().searchText(), "ACHSE") << c.name;
        EXPECT_EQ(table.colourOf(1), kMarkingRed) << c.name;
        dialogs.answers = {"D:\\Logs\\Alarmlog.com"};
        SendMessageA(window.handle(), WM_COMMAND, kCmdLoad, 0);  // a new load ends the search
        pump();
    }
}

// Drops a file onto the window the way the shell does.
void dropFile(HWND window, const std::string& path) {
    const SIZE_T size = sizeof(DROPFILES) + path.size() + 2;
    HGLOBAL memory = GlobalAlloc(GHND, size);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = FALSE;
    memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), path.c_str(), path.size());
    GlobalUnlock(memory);
    SendMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
}

TEST_F(Viewer, DroppedFilesLoadWithTheLoadsChecks) {
    dropFile(window.handle(), "D:\\Logs\\Alarmlog.com");
    EXPECT_EQ(ListView_GetItemCount(window.alarmListHandle()), 7);
    EXPECT_TRUE(dialogs.calls.empty());  // no open dialog
    files.putFile("D:\\Logs\\notiz.txt", "x");
    dropFile(window.handle(), "D:\\Logs\\notiz.txt");
    EXPECT_EQ(ListView_GetItemCount(window.alarmListHandle()), 0);
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().text, "Das File ist keine *.com Datei.");
}

TEST_F(Viewer, AlarmTextFileTakesTheTablePlace) {
    files.putFile("D:\\Texte\\alarmtexte.com",
                  "; Alarmtexte\r\n10000 0 0 \"Achse nicht referenziert\"\r\n700012 0 0 "
                  "\"Schutzt\xFCr offen\"\r\n"
                  "ohne Anfuehrungszeichen\r\n");
    dialogs.answers = {"D:\\Texte\\alarmtexte.com"};
    commands.dispatch(kCmdViewErrorTexts);
    pump();
    HWND list = window.errorTextListHandle();
    EXPECT_TRUE(IsWindowVisible(list));
    EXPECT_FALSE(IsWindowVisible(window.alarmListHandle()));
    ASSERT_EQ(ListView_GetItemCount(list), 2);
    EXPECT_EQ(cell(list, 0, 1), "10000");
    EXPECT_EQ(cell(list, 0, 2), "Achse nicht referenziert");
    EXPECT_EQ(cell(list, 1, 2), "Schutzt\xFCr offen");
}

TEST_F(Viewer, DISABLED_SearchDialogForScreenshot) {
    dialogs.answers = {"D:\\Logs\\Alarmlog.com"};
    commands.dispatch(kCmdLoad);
    window.alarmTable().selectRow(0);
    commands.tableEvent();
    act = [](HWND dialog) {
        SetDlgItemTextA(dialog, Win32SearchDialog::kIdText, "Achse");
        holdForScreenshot();
        click(dialog, Win32SearchDialog::kIdCancel);
    };
    commands.dispatch(kCmdNewSearch);
}

TEST_F(Viewer, DISABLED_AlarmTextsForScreenshot) {
    files.putFile("D:\\Texte\\alarmtexte.com",
                  makeSystemFileSystem()->readFile(KARVELO_SAMPLE_TEXTS).value_or(""));
    dialogs.answers = {"D:\\Texte\\alarmtexte.com"};
    commands.dispatch(kCmdViewErrorTexts);
    holdForScreenshot();
}

}  // namespace
}  // namespace karvelo
