// Copying rows, "gehe zu ..." and the recently opened logs on the real main window in this
// process: keys go through the main loop's key handling, the clipboard is read back by
// another process, the recent logs are read from the real menu.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/install_record.hpp"
#include "common/testing/scripted_message_boxes.hpp"
#include "common/testing/temp_folder.hpp"
#include "common/testing/win32/gui_reading.hpp"
#include "common/testing/win32/process_driver.hpp"
#include "common/win32/clipboard.hpp"
#include "viewer/app/commands.hpp"
#include "viewer/app/testing/fake_main_window.hpp"
#include "viewer/app/testing/viewer_world.hpp"
#include "viewer/app/win32/go_to_dialog_win32.hpp"
#include "viewer/app/win32/main_window_win32.hpp"
#include "viewer/app/win32/search_dialog_win32.hpp"

namespace karvelo {
namespace {

using testing::pump;
// Reads a control's caption, such as the dialog title or the detail line's row number.
constexpr auto text = testing::windowText;

// Reads through the real file system; an unreadable file gives an empty string.
std::string readReal(const std::string& path) {
    return makeSystemFileSystem()->readFile(path).value_or("");
}

// The command a key of the main window gives, as the window receives it.
void pressWithControl(Win32MainWindow& window, HWND, int command) {
    // WM_COMMAND with the command id is what an accelerator delivers, so the test skips the key
    // itself. The HWND parameter is not used.
    SendMessageA(window.handle(), WM_COMMAND, command, 0);
}

class Conveniences : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(window.create(GetModuleHandleA(nullptr), fonts, 0, 0, 800, 600, false));
        ShowWindow(window.handle(), SW_SHOW);
        // The program's key under the current user has to exist before commands read or write
        // settings there, for example the recent logs.
        world.registry.RegistryCreateKey(kCurrentUser, record::kProgramKey);
        logPath = folder.path() + "Alarmlog.com";
        // The sample log is copied into a temporary folder, so the test can hold it open, delete
        // it and open it as its own file.
        ASSERT_TRUE(files->writeFile(logPath, readReal(KARVELO_SAMPLE_LOG)));
        connectCommands(window, commands);
        // Copies go to the real clipboard, so the test can read them back in both text formats.
        commands.copyText = [this](const std::string& copied) {
            EXPECT_TRUE(win32::putTextOnClipboard(window.handle(), copied));
        };
        // The member is first built with a null owner, because the main window has no handle until
        // create has run.
        goTo = Win32GoToDialog(window.handle(), fonts.normal);  // the owner exists now
        commands.askGoTo = [this] { return goTo.run(); };
        pump();
    }
    void TearDown() override { DestroyWindow(window.handle()); }

    MainWindowFonts fonts = createViewerFonts(96);
    Win32MainWindow window;
    testing::TempFolder folder;
    std::unique_ptr<FileSystem> files = makeSystemFileSystem();
    std::string logPath;
    testing::ScriptedFileDialogs dialogs;
    testing::ViewerWorld world;
    testing::ScriptedMessageBoxes& boxes = world.boxes;
    Win32SearchDialog searchDialog{window.handle(), window.alarmTable(), fonts.normal};
    Win32GoToDialog goTo{nullptr, fonts.normal};
    ViewerCommands commands{window,         dialogs, searchDialog, world.messages,
                            world.registry, *files,  world.clock};
};

TEST_F(Conveniences, CtrlCCopiesTheSelectedRowsForAnotherProgram) {
    commands.openFile(logPath);
    HWND list = window.alarmListHandle();
    // The sample log holds seven records.
    ASSERT_EQ(ListView_GetItemCount(list), 7);
    EXPECT_EQ(testing::menuCommand(GetMenu(window.handle()), "Zeilen kopieren (Strg+C)"),
              kCmdCopyRows);
    // Rows 1 and 4 (Ctrl+click picks several), the focus on row 4: the detail line shows it.
    window.alarmTable().selectRow(0);
    // Adds row 4 to the selection and moves the focus there while row 1 stays selected, as
    // Ctrl+click does.
    ListView_SetItemState(list, 3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Tells the commands that the table changed, which updates the detail line to the focused row.
    commands.tableEvent();
    EXPECT_EQ(ListView_GetSelectedCount(list), 2u);
    EXPECT_EQ(text(window.control(Win32MainWindow::kIdDetailRow)), "4");
    pressWithControl(window, list, kCmdCopyRows);

    // The copy is one title line and then one line per selected row, with the cells separated by
    // tabs and each line ended by CR LF.
    const std::string expected =
        "Lfd.-Nr.\tFehler-Nr.\tKommen\tGehen\tL\xF6schen\tFehlertext\r\n"
        "1\t700012\t13.11.12 / 08:15:00\t13.11.12 / 08:20:30\tRESET\tSchutzt\xFCr offen - "
        "Vorschub gesperrt, bitte T\xFCr schlie\xDF"
        "en\r\n"
        "4\t700105\t13.11.12 / 10:12:40\t13.11.12 / 10:31:02\tQUIT\tK\xFChlmitteldruck zu "
        "niedrig\r\n";
    // A null owner is enough for reading, and the clipboard is closed again before the checks.
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE ansi = GetClipboardData(CF_TEXT);
    HANDLE wide = GetClipboardData(CF_UNICODETEXT);
    const std::string plain = ansi ? static_cast<const char*>(GlobalLock(ansi)) : "";
    const std::wstring units = wide ? static_cast<const wchar_t*>(GlobalLock(wide)) : L"";
    CloseClipboard();
    EXPECT_EQ(plain, expected);
    // The same text as UTF-16: "ü" is U+00FC, one unit per character.
    ASSERT_EQ(units.size(), expected.size());
    EXPECT_EQ(units[expected.find('\xFC')], L'\u00FC');

    // Ctrl+A selects every row; the copy holds the titles and all seven.
    pressWithControl(window, list, kCmdSelectAll);
    EXPECT_EQ(ListView_GetSelectedCount(list), 7u);
    pressWithControl(window, list, kCmdCopyRows);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE all8 = GetClipboardData(CF_TEXT);
    const std::string all = all8 ? static_cast<const char*>(GlobalLock(all8)) : "";
    CloseClipboard();
    // Eight line ends: the title line plus all seven rows.
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 8);
    // A click moves the selection to one row again.
    window.alarmTable().selectRow(5);
    EXPECT_EQ(ListView_GetSelectedCount(list), 1u);
    EXPECT_EQ(window.alarmTable().selectedRow(), 5);
}

TEST_F(Conveniences, CtrlGGoesToANumberOrATime) {
    commands.openFile(logPath);
    HWND list = window.alarmListHandle();
    EXPECT_EQ(testing::menuCommand(GetMenu(window.handle()), "gehe zu ... (Strg+G)"), kCmdGoTo);
    // One entry typed into "gehe zu ...", and how it is confirmed.
    struct Case {
        const char* typed;
        bool withReturn;
        int row;  // -1: a message, the selection stays
    };
    // "5" is a running number and goes to row index 4; the two times land on rows 2 and 3; the
    // date alone, "14.11.12", gives a message and leaves the selection where it was.
    const Case cases[] = {
        {"5", true, 4},
        {"13.11.12 10:00", false, 2},
        {"13.11.12 10:00:01", true, 3},
        {"14.11.12", false, -1},
    };
    window.alarmTable().selectRow(0);
    // The last row reached; a case that fails keeps the previous value.
    int expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Runs inside run() before its loop starts, so the posted key or click is handled by the
        // dialog's own loop.
        goTo.onShown = [&](HWND dialog) {
            EXPECT_EQ(text(dialog), "gehe zu ...");
            // The owner is disabled while the dialog runs.
            EXPECT_FALSE(IsWindowEnabled(window.handle()));
            SetDlgItemTextA(dialog, Win32GoToDialog::kIdText, c.typed);
            HWND field = GetDlgItem(dialog, Win32GoToDialog::kIdText);
            // Return is sent to the field as a key; the other cases click "OK" through BM_CLICK,
            // so both ways of confirming are covered.
            if (c.withReturn)
                PostMessageA(field, WM_KEYDOWN, VK_RETURN, 0);
            else
                PostMessageA(GetDlgItem(dialog, Win32GoToDialog::kIdOk), BM_CLICK, 0, 0);
        };
        boxes.shown.clear();
        // SendMessageA returns only after the dialog's modal loop has ended.
        pressWithControl(window, list, kCmdGoTo);
        pump();
        EXPECT_TRUE(IsWindowEnabled(window.handle()));
        if (c.row >= 0) expected = c.row;
        EXPECT_EQ(window.alarmTable().selectedRow(), expected);
        EXPECT_EQ(boxes.shown.size(), c.row >= 0 ? 0u : 1u);
        // The detail line shows the row's 1-based running number, so index 4 shows "5".
        EXPECT_EQ(text(window.control(Win32MainWindow::kIdDetailRow)),
                  std::to_string(expected + 1));
    }
    // Esc cancels: nothing moves, nothing is said.
    goTo.onShown = [](HWND dialog) {
        SetDlgItemTextA(dialog, Win32GoToDialog::kIdText, "1");
        PostMessageA(GetDlgItem(dialog, Win32GoToDialog::kIdText), WM_KEYDOWN, VK_ESCAPE, 0);
    };
    boxes.shown.clear();
    pressWithControl(window, list, kCmdGoTo);
    // Still the row from the last case that succeeded.
    EXPECT_EQ(window.alarmTable().selectedRow(), expected);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Conveniences, RecentLogsStandAboveBeendenNumberedMostRecentFirst) {
    const std::string second = folder.path() + "Zweites.com";
    ASSERT_TRUE(files->writeFile(second, readReal(KARVELO_SAMPLE_LOG)));
    // The second file is opened first, so logPath is the most recent and takes number 1.
    commands.openFile(second);
    commands.openFile(logPath);
    const HMENU file = GetSubMenu(GetMenu(window.handle()), 0);
    std::vector<std::string> entries;
    for (int i = 0; i < GetMenuItemCount(file); ++i) {
        // Zeroed so that an entry with no text, such as the separator, reads as an empty string.
        char entry[300] = {};
        GetMenuStringA(file, i, entry, sizeof entry, MF_BYPOSITION);
        entries.push_back(entry);
    }
    ASSERT_GE(entries.size(), 4u);
    EXPECT_EQ(entries[entries.size() - 1], "Beenden");
    // The separator between the recent logs and "Beenden".
    EXPECT_EQ(entries[entries.size() - 2], "");  // separator
    EXPECT_EQ(entries[entries.size() - 3], "&2  " + second);
    EXPECT_EQ(entries[entries.size() - 4], "&1  " + logPath);

    // The shown log's file is held while it is shown; the other one is free.
    EXPECT_FALSE(DeleteFileA(logPath.c_str()));
    // The second log is gone: its entry leaves the menu with a message naming it.
    ASSERT_TRUE(DeleteFileA(second.c_str()));
    // kCmdRecentLog1 + 1 is the menu entry "&2".
    SendMessageA(window.handle(), WM_COMMAND, kCmdRecentLog1 + 1, 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(second), std::string::npos);
    char first[300] = {};
    // Looked up by command id, not by position, so the entry "&1" is found wherever it now stands.
    GetMenuStringA(file, kCmdRecentLog1, first, sizeof first, MF_BYCOMMAND);
    EXPECT_EQ(std::string(first), "&1  " + logPath);
    // Zero means no item has that command any more.
    EXPECT_EQ(GetMenuStringA(file, kCmdRecentLog1 + 1, first, sizeof first, MF_BYCOMMAND), 0);
}

// Disabled, so it runs only when asked for; it holds the dialog open with a date in its field for
// a screenshot, then closes it.
TEST_F(Conveniences, DISABLED_GoToForScreenshot) {
    commands.openFile(logPath);
    goTo.onShown = [](HWND dialog) {
        SetDlgItemTextA(dialog, Win32GoToDialog::kIdText, "13.11.12 10:00");
        testing::holdForScreenshot();
        PostMessageA(dialog, WM_CLOSE, 0, 0);
    };
    pressWithControl(window, window.alarmListHandle(), kCmdGoTo);
}

}  // namespace
}  // namespace karvelo
