// The real main window in this process: menu, panel, tables and fields read back through
// the controls themselves.
#include "viewer/app/win32/main_window_win32.hpp"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

#include "common/testing/win32/gui_reading.hpp"
#include "viewer/core/alarm_log.hpp"

namespace karvelo {
namespace {

using testing::listText;
using testing::menuEnabled;
using testing::pump;
using testing::windowText;

// Reads a menu item's text by command number; with MF_BYCOMMAND the lookup also goes into the
// submenus, and for a number not in the menu the zero-filled buffer stays empty, which is how the
// menu test checks that an item is absent.
std::string menuText(HMENU menu, int command) {
    char buffer[128] = {};
    GetMenuStringA(menu, command, buffer, sizeof buffer, MF_BYCOMMAND);
    return buffer;
}

// Record i gets row text i, number 700000 + i and a message ending in i, so for n = 3 the last
// record carries "3", 700003 and a text ending in " 3", and a test can check row index i - 1 by
// those values.
std::vector<AlarmRecord> sampleRecords(int n) {
    std::vector<AlarmRecord> records;
    for (int i = 1; i <= n; ++i) {
        records.push_back({std::to_string(i), std::to_string(700000 + i), "13.11.12 / 08:15:00",
                           "13.11.12 / 08:20:30", "RESET",
                           "Schutzt\xFCr offen " + std::to_string(i)});
    }
    return records;
}

class MainWindow : public ::testing::Test {
  protected:
    // The fonts are made before create because the window uses them without copying them. The
    // handler only collects command numbers for the tests to compare, and the table is bound to
    // the still empty document and the queue pumped before any test runs.
    void SetUp() override {
        fonts = createViewerFonts(96);
        ASSERT_TRUE(fonts.normal && fonts.bold && fonts.underline);
        ASSERT_TRUE(window.create(GetModuleHandleA(nullptr), fonts, 20, 20, 800, 600, false));
        window.onCommand = [this](int command) { commands.push_back(command); };
        window.alarmTable().show(document);
        ShowWindow(window.handle(), SW_SHOW);
        pump();
    }
    // Tests that already destroyed the window leave a null handle here, and DestroyWindow on a
    // null handle just fails.
    void TearDown() override { DestroyWindow(window.handle()); }

    // Declared before the window, so as members are destroyed in reverse order the fonts outlive
    // it as create requires.
    MainWindowFonts fonts;
    Win32MainWindow window;
    AlarmDocument document;
    std::vector<int> commands;
};

// The count covers only the four top-level menus, while each item is found by command number
// inside them; the to-do item has no text because create was given developmentBuild false.
TEST_F(MainWindow, MenuHasEveryEntryAndTheStartStates) {
    HMENU menu = GetMenu(window.handle());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), 4);
    EXPECT_EQ(menuText(menu, kCmdSaveAsText), "als *.txt speichern");
    EXPECT_EQ(menuText(menu, kCmdClearMarks), "Markierungen l\xF6schen (F6)");
    EXPECT_EQ(menuText(menu, kCmdAbout),
              "\xFC"
              "ber das Programm");
    EXPECT_EQ(menuText(menu, kCmdToDoList), "");  // not in an installed viewer
    EXPECT_EQ(menuText(menu, kCmdPrintPreview), "Seitenansicht");
    for (int disabled : {kCmdContinueSearch, kCmdPrintAll, kCmdSaveAsText, kCmdPrintRange,
                         kCmdPrintPreview, kCmdRegisterFileType}) {
        EXPECT_FALSE(menuEnabled(window.handle(), disabled)) << disabled;
    }
    EXPECT_TRUE(menuEnabled(window.handle(), kCmdLoad));
    window.enableMenuItem(MenuItem::SaveAsText, true);
    EXPECT_TRUE(menuEnabled(window.handle(), kCmdSaveAsText));
}

// With 100000 records the item count is checked at once after one pump: the list asks for row
// texts as it draws them. Row index 3 shows "4" in the detail line, and cell row -1 gives a column
// title, not a record.
TEST_F(MainWindow, VirtualTableShowsRowsAndColours) {
    document.setRecords(sampleRecords(100000));
    pump();
    HWND list = window.alarmListHandle();
    EXPECT_EQ(ListView_GetItemCount(list), 100000);
    EXPECT_EQ(listText(list, 0, 1), "1");
    EXPECT_EQ(listText(list, 99999, 6), "Schutzt\xFCr offen 100000");
    EXPECT_EQ(listText(list, 4, 0), "");
    EXPECT_EQ(document.cell(-1, 5), "L\xF6schen");
    document.setRowColour(3, kMarkingRed);
    window.alarmTable().selectRow(3);
    EXPECT_EQ(window.alarmTable().selectedRow(), 3);
    showSelectedRow(window);
    EXPECT_EQ(windowText(window.control(Win32MainWindow::kIdDetailRow)), "4");
    EXPECT_EQ(windowText(window.control(Win32MainWindow::kIdDetailText)),
              "Schutzt\xFC"
              "r offen 4");
    window.alarmTable().selectRow(99990);  // the selection moves: one row selected, one focused
    EXPECT_EQ(ListView_GetSelectedCount(list), 1u);
    EXPECT_EQ(window.alarmTable().selectedRow(), 99990);
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), 99990);
    window.alarmTable().selectRow(3);
    window.alarmTable().selectRow(-1);
    EXPECT_EQ(ListView_GetSelectedCount(list), 0u);
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), -1);
    showSelectedRow(window);  // no row: no column titles in the detail line
    EXPECT_EQ(windowText(window.control(Win32MainWindow::kIdDetailRow)), "keine Auswahl");
    EXPECT_EQ(windowText(window.control(Win32MainWindow::kIdDetailNumber)), "");
    EXPECT_EQ(windowText(window.control(Win32MainWindow::kIdDetailText)), "");
    // Clicks as the list receives them: the row clicked last (the focused one) is the
    // selected row, also when a Shift+click selected the rows from an earlier one.
    window.alarmTable().scrollRowToTop(0);
    // The point is 300 pixels right of the row's left edge, halfway down its bounds;
    // LVM_GETITEMRECT takes the rectangle kind in rect.left. The messages are posted, not sent, so
    // the list handles down and up in order during pump.
    const auto click = [&](int row, WPARAM keys) {
        RECT rect{};
        rect.left = LVIR_BOUNDS;
        SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
        const LPARAM at = MAKELPARAM(rect.left + 300, (rect.top + rect.bottom) / 2);
        PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
        PostMessageA(list, WM_LBUTTONUP, keys, at);
        pump();
    };
    click(2, 0);
    EXPECT_EQ(window.alarmTable().selectedRow(), 2);
    // Shift+click from row 2 to row 5 selects rows 2 to 5, four rows; the following Shift+click on
    // row 1 keeps row 2 as the anchor and selects rows 1 and 2, two rows, while the reported row
    // follows the click each time.
    click(5, MK_SHIFT);
    EXPECT_EQ(ListView_GetSelectedCount(list), 4u);
    EXPECT_EQ(window.alarmTable().selectedRow(), 5);
    click(1, MK_SHIFT);
    EXPECT_EQ(ListView_GetSelectedCount(list), 2u);
    EXPECT_EQ(window.alarmTable().selectedRow(), 1);
    window.alarmTable().selectRow(7);
    EXPECT_EQ(ListView_GetSelectedCount(list), 1u);
    EXPECT_EQ(window.alarmTable().selectedRow(), 7);
    window.alarmTable().scrollRowToTop(500);
    EXPECT_EQ(ListView_GetTopIndex(list), 500);
    // A row past the end cannot come to the top, so the list stops at its last full page, whose
    // top index is above 99900.
    window.alarmTable().scrollRowToTop(10000 * 100);
    EXPECT_GT(ListView_GetTopIndex(list), 99900);
}

// The work sleeps at most 300 x 10 ms = 3 s, well past kBusyStatusDelayMs, and stops as soon as
// the reader saw the busy text; once whileBusy returns the earlier status must be back.
TEST_F(MainWindow, LongWorkShowsItsStatusAndKeepsTheWindowAnswering) {
    window.setSearchStatus("Suchfunktion nicht aktiv");
    const HWND status = window.control(Win32MainWindow::kIdSearchStatus);
    constexpr const char* kReading = "Protokoll wird gelesen ...";
    std::atomic<bool> working{true}, shown{false};
    // Another thread reads the status field while the work runs: a window that stopped
    // dispatching its messages would answer only after the work, with the old text.
    std::thread reader([&] {
        // The loop ends when the text was seen or when the work gave up, so join cannot wait
        // forever.
        while (working && !shown) {
            Sleep(20);
            if (windowText(status) == kReading) shown = true;
        }
    });
    window.whileBusy(kReading, [&] {
        for (int i = 0; i < 300 && !shown; ++i) Sleep(10);
        working = false;
    });
    reader.join();
    EXPECT_TRUE(shown);
    EXPECT_EQ(windowText(status), "Suchfunktion nicht aktiv");

    // Short work leaves the status alone; what the work throws comes out of the call.
    EXPECT_THROW(window.whileBusy("x", [] { throw std::bad_alloc(); }), std::bad_alloc);
    EXPECT_EQ(windowText(status), "Suchfunktion nicht aktiv");
}

// The accelerator is translated by hand into the frame's message, and F3 still reaches onCommand
// although its menu item is disabled.
TEST_F(MainWindow, KeysArriveEvenForDisabledItems) {
    MSG msg{window.handle(), WM_KEYDOWN, VK_F3, 0, 0, {}};
    ASSERT_FALSE(menuEnabled(window.handle(), kCmdContinueSearch));
    EXPECT_TRUE(TranslateAcceleratorA(window.handle(), window.accelerators(), &msg));
    pump();
    EXPECT_EQ(commands, std::vector<int>{kCmdContinueSearch});
}

// 300 x 200 is below the window's minimum, so the client area stays at least 600 wide and, with
// the menu bar, 399 high; the list keeps its 780 pixels because the panel keeps its size and the
// scroll area gets smaller.
TEST_F(MainWindow, PanelKeepsItsSizeAndScrolls) {
    SetWindowPos(window.handle(), nullptr, 0, 0, 300, 200,
                 SWP_NOMOVE | SWP_NOZORDER);  // below the minimum
    pump();
    RECT client{};
    GetClientRect(window.handle(), &client);
    EXPECT_GE(client.right, 600);
    EXPECT_GE(client.bottom + GetSystemMetrics(SM_CYMENU), 399);
    HWND list = window.alarmListHandle();
    RECT listRect{};
    GetWindowRect(list, &listRect);
    EXPECT_EQ(listRect.right - listRect.left, 780);  // the panel does not shrink
}

TEST_F(MainWindow, PlacementIsTheNormalRectangleWhenMinimisedOrMaximised) {
    SetWindowPos(window.handle(), nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    pump();
    const WindowPlacement normal = window.placement();
    // The frame was moved to x 40, y 30, so the placement lists top before left, followed by the
    // 800 x 600 inner size given to create.
    EXPECT_EQ(normal, (WindowPlacement{30, 40, 800, 600}));
    for (int show : {SW_MINIMIZE, SW_MAXIMIZE, SW_RESTORE}) {
        ShowWindow(window.handle(), show);
        pump();
        EXPECT_EQ(window.placement(), normal) << show;
    }
    // Kept from the last moment the window existed.
    ShowWindow(window.handle(), SW_MAXIMIZE);
    DestroyWindow(window.handle());
    EXPECT_EQ(window.placement(), normal);
}

// WM_CLOSE and SC_CLOSE both only call onClose and leave the window alive; once onClose is null,
// WM_CLOSE destroys the window before SendMessageA returns and handle() becomes null.
TEST_F(MainWindow, CloseBoxAndAltF4AskTheOwnerAndKeepTheWindow) {
    int closes = 0;
    window.onClose = [&] { ++closes; };
    SendMessageA(window.handle(), WM_CLOSE, 0, 0);
    SendMessageA(window.handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    pump();
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(IsWindow(window.handle()));
    window.onClose = nullptr;  // nobody to ask: closing destroys the window
    SendMessageA(window.handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window.handle()));
    EXPECT_EQ(window.handle(), nullptr);
}

// Keeps a filled window open for a screenshot taken from outside (scripts/screenshots.sh).
TEST_F(MainWindow, DISABLED_ShowForScreenshot) {
    window.setFileName("C:\\Logs\\Alarmlog.com");
    window.setHead(
        "ALARMPROTOKOLL  NCU 1  Maschine: BAZ 3 / Halle 2          Stand 13.11.12 14:02");
    document.setRecords(sampleRecords(40));
    document.setRowColour(2, kMarkingRed);
    window.alarmTable().selectRow(2);
    showSelectedRow(window);
    window.setSearchStatus(
        "Suche erfolgreich auf Zeile: 3 / weiter suchen F3 / neue Suche F2 / oder Men\xFC");
    window.setSearchText("SCHUTZT\xDCR");
    const char* seconds = std::getenv("KARVELO_SHOW_SECONDS");
    // KARVELO_SHOW_SECONDS sets how long the window stays up, 5 seconds without it; "12" gives
    // 12000 ms, and text that is not a number gives 0, so the loop ends at once.
    const DWORD until = GetTickCount() + 1000 * (seconds ? std::atoi(seconds) : 5);
    // Pumping every 20 ms keeps the window painting and answering while it waits.
    while (GetTickCount() < until) {
        pump();
        Sleep(20);
    }
}

}  // namespace
}  // namespace karvelo
