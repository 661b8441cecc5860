// The about window with its Copyright window, the change-log window and the help window's
// closing, opened from the real main window through the viewer's dispatch; their contents
// are read back from the controls and they are closed every way a user can.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "common/install_record.hpp"
#include "common/testing/fake_shell.hpp"
#include "common/testing/fixed_clock.hpp"
#include "common/testing/memory_file_system.hpp"
#include "common/testing/memory_key_value_store.hpp"
#include "common/testing/scripted_message_boxes.hpp"
#include "common/testing/temp_folder.hpp"
#include "common/testing/win32/gui_driver.hpp"
#include "common/testing/win32/gui_reading.hpp"
#include "common/testing/win32/process_driver.hpp"
#include "common/win32/handles.hpp"
#include "viewer/about/about.hpp"
#include "viewer/about/info_texts.hpp"
#include "viewer/about/win32/about_window_win32.hpp"
#include "viewer/about/win32/help_win32.hpp"
#include "viewer/app/commands.hpp"
#include "viewer/app/testing/fake_main_window.hpp"
#include "viewer/app/testing/viewer_world.hpp"
#include "viewer/app/win32/main_window_win32.hpp"
#include "viewer/app/win32/search_dialog_win32.hpp"
#include "viewer/todo/change_log.hpp"
#include "viewer/todo/changelog_snapshot.hpp"
#include "viewer/todo/win32/change_log_window_win32.hpp"

namespace karvelo {
namespace {

using testing::holdForScreenshot;
using testing::later;
using testing::pump;
using testing::windowText;
// Reads a cell's text from a list-view table.
constexpr auto cell = testing::listText;

// Built once and used by every test that closes a window every way.
const std::vector<testing::CloseWay> kCloseWays = testing::closeWays(testing::kByAnyWay);

// The fixture is also a ViewerWorld, so registry, shell, files, clock and messages are its own
// members and are handed straight to the commands and windows.
class InfoWindows : public ::testing::Test, public testing::ViewerWorld {
  protected:
    void SetUp() override {
        ASSERT_TRUE(window.create(GetModuleHandleA(nullptr), fonts, 0, 0, 800, 600, false));
        ShowWindow(window.handle(), SW_SHOW);
        // The change-log window is given this folder, and one test checks that no file is written
        // there.
        files.addFolder("C:\\Temp\\");
        connectCommands(window, commands);
        // The about and change-log commands are replaced with calls to the real windows, with the
        // fixture's hooks, so each test can act while the window is shown.
        commands.infoWindows.about = [this] {
            showAboutWindow(window.handle(),
                            {registry, shell, *measuring, 8, fonts.normal, fonts.bold}, aboutHooks);
        };
        commands.infoWindows.changeLog = [this] {
            showChangeLog(window.handle(), 200, {files, "C:\\Temp\\", fonts.normal},
                          changeLogShown);
        };
        pump();
    }
    void TearDown() override { DestroyWindow(window.handle()); }

    // After a window of ours has closed: the main window is back and takes commands.
    void expectMainWindowUsable() {
        // Lets the last messages of the closed window be handled before the checks.
        pump();
        EXPECT_TRUE(IsWindowVisible(window.handle()));
        EXPECT_TRUE(IsWindowEnabled(window.handle()));
        bool ran = false;
        // Replaces the help command with a flag, so a working dispatch is seen without opening any
        // help.
        commands.infoWindows.help = [&] { ran = true; };
        SendMessageA(window.handle(), WM_COMMAND, kCmdHelp, 0);
        EXPECT_TRUE(ran) << "the main window no longer dispatches its commands";
    }

    MainWindowFonts fonts = createViewerFonts(96);
    Win32MainWindow window;
    testing::ScriptedFileDialogs dialogs;
    std::unique_ptr<TextMeasuring> measuring = makeSystemTextMeasuring();
    Win32SearchDialog searchDialog{window.handle(), window.alarmTable(), fonts.normal};
    ViewerCommands commands{window, dialogs, searchDialog, messages, registry, files, clock};
    AboutWindowHooks aboutHooks;
    std::function<void(HWND)> changeLogShown;
};

TEST_F(InfoWindows, AboutWindowShowsItsDataAndClosesEveryWay) {
    // Built the same way as in the about window, so the shown text can be compared exactly.
    const InfoTexts texts = buildInfoTexts(*measuring, 8);
    ASSERT_FALSE(texts.about.empty());
    for (const auto& way : kCloseWays) {
        SCOPED_TRACE(way.name);
        HWND about = nullptr;
        // Runs while the about window is shown; dispatch returns only after it has closed, so the
        // checks after dispatch see the end result.
        aboutHooks.aboutShown = [&](HWND shown) {
            about = shown;
            EXPECT_EQ(windowText(shown), kAboutTitle);
            // The main window is hidden while the about window is open.
            EXPECT_FALSE(IsWindowVisible(window.handle()));
            EXPECT_EQ(windowText(GetDlgItem(shown, kIdAboutText)), texts.about);
            EXPECT_EQ(windowText(GetDlgItem(shown, kIdProgramLink)), programPageAddress());
            // Closes by this loop's way, with the window's "OK" as its button.
            way.close({shown, GetDlgItem(shown, kIdAboutOk)});
        };
        commands.dispatch(kCmdAbout);
        EXPECT_NE(about, nullptr);
        EXPECT_FALSE(IsWindow(about));
        expectMainWindowUsable();
    }
}

TEST_F(InfoWindows, AboutRowsShowTheVersionAndTheSetupDate) {
    // A setup time in the program's key of the local machine is what the about window shows as the
    // setup date.
    registry.RegistryCreateKey(kLocalMachine, record::kProgramKey);
    registry.RegistryWriteText(kLocalMachine, record::kProgramKey, record::kValueSetupTime,
                               "11.12.2026 - 10:00:00");
    std::vector<std::string> statics;
    aboutHooks.aboutShown = [&](HWND about) {
        // Collects the text of every child control, whatever its id.
        for (HWND child = GetWindow(about, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            statics.push_back(windowText(child));
        PostMessageA(about, WM_CLOSE, 0, 0);
    };
    commands.dispatch(kCmdAbout);
    const auto has = [&](const std::string& s) {
        return std::find(statics.begin(), statics.end(), s) != statics.end();
    };
    EXPECT_TRUE(has("V001.000.015 "));
    EXPECT_TRUE(has("11.12.2026 - 10:00:00 [LocalTime]"));
    EXPECT_TRUE(has("Kontakt über ..."));
}

TEST_F(InfoWindows, LinksOpenTheirAddressThroughTheShell) {
    aboutHooks.aboutShown = [&](HWND about) {
        for (int id : {kIdMakerLink, kIdProgramLink}) {
            PostMessageA(GetDlgItem(about, id), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
            PostMessageA(GetDlgItem(about, id), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        }
        PostMessageA(about, WM_CLOSE, 0, 0);
    };
    // Both links are clicked before the close is handled, so the shell sees the two addresses in
    // that order.
    commands.dispatch(kCmdAbout);
    // Without a program registered for ".html" the address goes to the shell to open; it
    // is never started as if it were a program.
    EXPECT_EQ(shell.opened, (std::vector<std::string>{makerAddress(), programPageAddress()}));
    EXPECT_TRUE(shell.started.empty());
}

TEST_F(InfoWindows, CopyrightWindowShowsTextAAndReturnsToTheAboutWindow) {
    const InfoTexts texts = buildInfoTexts(*measuring, 8);
    for (const auto& way : kCloseWays) {
        SCOPED_TRACE(way.name);
        HWND about = nullptr, copyright = nullptr;
        bool aboutBack = false;
        aboutHooks.aboutShown = [&](HWND shown) {
            about = shown;
            // Posted, so the click is handled inside the about window's own loop after the hook
            // returns.
            PostMessageA(GetDlgItem(shown, kIdAboutCopyright), BM_CLICK, 0, 0);
        };
        aboutHooks.copyrightShown = [&](HWND shown) {
            copyright = shown;
            EXPECT_EQ(windowText(shown), kCopyrightTitle);
            EXPECT_FALSE(IsWindowVisible(about));
            HWND area = FindWindowExA(shown, nullptr, "KarveloScrollArea", nullptr);
            EXPECT_EQ(windowText(GetDlgItem(area, kIdCopyrightText)), texts.copyright);
            way.close({shown, GetDlgItem(shown, kIdCopyrightOk)});
            later([&] {
                aboutBack = IsWindowVisible(about) && !IsWindow(copyright);
                PostMessageA(about, WM_CLOSE, 0, 0);
            });
        };
        commands.dispatch(kCmdAbout);
        EXPECT_TRUE(aboutBack);
        EXPECT_FALSE(IsWindow(about));
        expectMainWindowUsable();
    }
}

TEST_F(InfoWindows, ChangeLogShowsTheGroupedRowsAndClosesEveryWay) {
    const auto log = changeLogFromText(changeLogSnapshot());
    const auto rows = changeLogRows(orderChangeLog(log.entries));
    ASSERT_GE(rows.size(), 6u);  // at least two groups, each with two header rows
    const int count = static_cast<int>(rows.size());
    // The window has no button of its own; Esc goes to the table, which has the focus.
    for (const auto& way : testing::closeWays(testing::kByEsc | testing::kByAltF4 |
                                              testing::kByCloseBox | testing::kByCloseMessage)) {
        SCOPED_TRACE(way.name);
        HWND shownWindow = nullptr;
        changeLogShown = [&](HWND shown) {
            shownWindow = shown;
            EXPECT_EQ(windowText(shown),
                      "Karvelo - Show-Change-Log [V006.121.114] / Fileversion: TDL-V-002");
            EXPECT_FALSE(IsWindowVisible(window.handle()));
            HWND table = GetDlgItem(shown, kIdChangeLogTable);
            // Aborts only this hook; the window stays open, and the test then reports that it is
            // still there.
            ASSERT_EQ(ListView_GetItemCount(table), count);
            for (int r = 0; r < count; ++r)
                for (int c = 0; c < 5; ++c)
                    EXPECT_EQ(cell(table, r, c), rows[r].cells[c]) << r << "," << c;
            EXPECT_EQ(cell(table, 0, 3), "Änderung");
            EXPECT_EQ(cell(table, 2, 3), "V001.000.015");
            // No scroll bar with these few rows: the text column fills the rest of the 976 pixels.
            EXPECT_EQ(ListView_GetColumnWidth(table, 4), 976 - 350);
            // Showing the change log writes no file into the folder the window was given.
            EXPECT_FALSE(files.fileExists("C:\\Temp\\Karvelochangelog.txt"));
            // No button; Esc goes to the table given as third.
            way.close({shown, nullptr, table});
        };
        commands.dispatch(kCmdChangeLog);
        EXPECT_NE(shownWindow, nullptr);
        EXPECT_FALSE(IsWindow(shownWindow));
        expectMainWindowUsable();
    }
}

TEST_F(InfoWindows, ChangeLogHeaderDividersDoNotMove) {
    bool ran = false;
    changeLogShown = [&](HWND shown) {
        HWND table = GetDlgItem(shown, kIdChangeLogTable);
        NMHEADERW drag{};
        // A begin-drag notification from the table's own header, for its last column.
        drag.hdr = {ListView_GetHeader(table), 0, static_cast<UINT>(HDN_BEGINTRACKW)};
        drag.iItem = 4;
        // A nonzero answer to HDN_BEGINTRACK refuses the drag, so the divider stays where it is.
        EXPECT_EQ(SendMessageW(table, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&drag)), 1);
        NMHDR foreign{shown, 0, static_cast<UINT>(HDN_BEGINTRACKW)};
        // The same code from a window other than the header is not refused; the answer is 0.
        EXPECT_EQ(SendMessageW(table, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&foreign)), 0);
        // The text column keeps its width after the refused drag.
        EXPECT_EQ(ListView_GetColumnWidth(table, 4), 626);
        // The texts are drawn as wide as their title, not cut short of it.
        EXPECT_EQ(testing::rowsOffTheHeader(table), "");
        PostMessageA(shown, WM_CLOSE, 0, 0);
        ran = true;
    };
    commands.dispatch(kCmdChangeLog);
    EXPECT_TRUE(ran);
}

TEST_F(InfoWindows, ChangeLogResizeKeepsTheTableInTheWindow) {
    bool ran = false;
    changeLogShown = [&](HWND shown) {
        HWND table = GetDlgItem(shown, kIdChangeLogTable);
        RECT frame{};
        GetWindowRect(shown, &frame);
        // Only the width changes; SWP_NOMOVE and SWP_NOZORDER leave position and stacking as they
        // are.
        SetWindowPos(shown, nullptr, 0, 0, 700, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER);
        RECT client{}, tableRect{};
        GetClientRect(shown, &client);
        GetWindowRect(table, &tableRect);
        // The table's width follows the client width after the resize.
        EXPECT_EQ(tableRect.right - tableRect.left, client.right - 4 - 6);
        EXPECT_EQ(ListView_GetColumnWidth(table, 4), 610);  // narrower than 976: fixed width
        PostMessageA(shown, WM_CLOSE, 0, 0);
        ran = true;
    };
    commands.dispatch(kCmdChangeLog);
    EXPECT_TRUE(ran);
}

// Disabled, so these three run only when asked for; each holds a window open for a screenshot and
// then closes it.
TEST_F(InfoWindows, DISABLED_AboutForScreenshot) {
    aboutHooks.aboutShown = [](HWND about) {
        holdForScreenshot();
        PostMessageA(about, WM_CLOSE, 0, 0);
    };
    commands.dispatch(kCmdAbout);
}

TEST_F(InfoWindows, DISABLED_CopyrightForScreenshot) {
    aboutHooks.aboutShown = [](HWND about) {
        PostMessageA(GetDlgItem(about, kIdAboutCopyright), BM_CLICK, 0, 0);
    };
    aboutHooks.copyrightShown = [](HWND copyright) {
        holdForScreenshot();
        PostMessageA(copyright, WM_CLOSE, 0, 0);
        PostMessageA(GetWindow(copyright, GW_OWNER), WM_CLOSE, 0, 0);
    };
    commands.dispatch(kCmdAbout);
}

TEST_F(InfoWindows, DISABLED_ChangeLogForScreenshot) {
    changeLogShown = [](HWND shown) {
        holdForScreenshot();
        PostMessageA(shown, WM_CLOSE, 0, 0);
    };
    commands.dispatch(kCmdChangeLog);
}

// Makes two top-level windows of the class that the real help window has, one with the help
// caption of the viewer and one with another caption. Only the first one may go.
TEST(HelpWindow, ClosesOnlyOurHelpWindow) {
    WNDCLASSA cls{};
    cls.lpfnWndProc = DefWindowProcA;
    cls.hInstance = GetModuleHandleA(nullptr);
    // The same class name that the real help window is looked up by further below.
    cls.lpszClassName = "HH Parent";
    RegisterClassA(&cls);
    const auto make = [](const char* title) {
        return CreateWindowExA(0, "HH Parent", title, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
    };
    HWND ours = make("Karvelo_Hilfe");
    HWND foreign = make("Andere Hilfe");
    ASSERT_TRUE(ours && foreign);
    Win32HelpSystem help;
    // One closed window is expected: only the one captioned "Karvelo_Hilfe".
    EXPECT_EQ(closeHelpWindow(help), 1);
    EXPECT_FALSE(IsWindow(ours));
    EXPECT_TRUE(IsWindow(foreign));
    DestroyWindow(foreign);
}

// The real viewer, installed with the real help file beside it: F1 opens the help file
// (found from the viewer's working folder) and the viewer ends normally afterwards, closing
// the help window it opened instead of ending its own process.
class HelpInTheViewer : public ::testing::Test {
  protected:
    // Uses the real registry: the set path of the local machine is pointed at a temporary folder
    // holding a copy of the viewer and its help file, and TearDown writes the saved value back.
    void SetUp() override {
        folder = temp.path();
        // The help file lies beside the copied viewer, where the viewer is expected to find it.
        ASSERT_TRUE(CopyFileA(KARVELO_VIEWER_EXE, (folder + "karvelo.exe").c_str(), FALSE));
        ASSERT_TRUE(CopyFileA(KARVELO_HELP_FILE, (folder + "Karvelo.chm").c_str(), FALSE));
        registry.RegistryCreateKey(kLocalMachine, record::kProgramKey);
        savedSetPath =
            registry.RegistryReadText(kLocalMachine, record::kProgramKey, record::kValueSetPath);
        registry.RegistryWriteText(kLocalMachine, record::kProgramKey, record::kValueSetPath,
                                   folder);
    }
    void TearDown() override {
        registry.RegistryWriteText(kLocalMachine, record::kProgramKey, record::kValueSetPath,
                                   savedSetPath);
    }

    testing::TempFolder temp;
    std::string folder;
    std::unique_ptr<KeyValueStore> store = makeSystemKeyValueStore();
    HelperError error;
    RegistryHelper registry{*store, error};
    std::string savedSetPath;
};

// What one search looks for: the process, the window class and, once found, the window.
struct FoundWindow {
    DWORD process;
    const char* className;
    HWND window = nullptr;
};
// Walks the top-level windows until one belongs to the process and has exactly that class;
// returning FALSE from the callback ends the walk early.
HWND findWindowOf(DWORD process, const char* className) {
    FoundWindow search{process, className};
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<FoundWindow*>(param);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            char cls[64] = {};
            GetClassNameA(window, cls, sizeof cls);
            // TRUE goes on to the next window.
            if (owner != s->process || std::string(cls) != s->className) return TRUE;
            s->window = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.window;
}
// Polls every 100 ms until limitMs has passed; with visible set, a window that is still hidden
// does not count. The unsigned tick difference stays right even when the tick count wraps.
HWND waitForWindowOf(DWORD process, const char* className, DWORD limitMs, bool visible) {
    for (const DWORD start = GetTickCount(); GetTickCount() - start < limitMs; Sleep(100)) {
        HWND found = findWindowOf(process, className);
        if (found && (!visible || IsWindowVisible(found))) return found;
    }
    return nullptr;
}

TEST_F(HelpInTheViewer, F1OpensTheHelpFileBesideTheViewerAndTheViewerEndsNormally) {
    // Written again only by the settings save at the viewer's own end.
    registry.RegistryDeleteValue(kCurrentUser, record::kProgramKey, "_TopWin0");
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // Quoted, since the temporary folder's path may hold spaces; CreateProcessA needs a writable
    // command line, hence line.data().
    std::string line = "\"" + folder + "karvelo.exe\"";
    ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               folder.c_str(), &startup, &process));
    const win32::KernelHandle processHandle(process.hProcess), thread(process.hThread);
    HWND main = waitForWindowOf(process.dwProcessId, "KarveloMain", 30000, true);
    ASSERT_NE(main, nullptr) << "the viewer did not show its main window";
    PostMessageA(main, WM_KEYDOWN, VK_F1, 0);
    PostMessageA(main, WM_KEYUP, VK_F1, 0);
    // The caption comes from the help file's window type "Main".
    HWND help = waitForWindowOf(process.dwProcessId, "HH Parent", 10000, false);
    EXPECT_NE(help, nullptr) << "no help window";
    if (help) {
        char title[256] = {};
        GetWindowTextA(help, title, sizeof title);
        EXPECT_STREQ(title, "Karvelo_Hilfe");
    }
    PostMessageA(main, WM_CLOSE, 0, 0);
    // Waits up to 200 times 100 ms for the process to end, answering any message box in between.
    for (int i = 0; i < 200 && WaitForSingleObject(process.hProcess, 100) == WAIT_TIMEOUT; ++i) {
        // A message box would stand for a fault; answer it so the run ends.
        if (const auto box = testing::findMessageBox(process.dwProcessId)) {
            ADD_FAILURE() << "box: " << testing::readMessageBox(*box).text;
            testing::pressButton(*box, IDOK);
        }
    }
    // A wait of zero only tests whether the process has ended by now.
    ASSERT_EQ(WaitForSingleObject(process.hProcess, 0), WAIT_OBJECT_0);
    // Preset to 99, so a code that is never read is not taken for 0.
    DWORD code = 99;
    GetExitCodeProcess(process.hProcess, &code);
    EXPECT_EQ(code, 0u) << "the viewer did not end through its own end";
    // Reading the value sets the helper's last error; an error here means the value was not
    // written back at the end.
    registry.RegistryReadNumber(kCurrentUser, record::kProgramKey, "_TopWin0");
    EXPECT_FALSE(registry.HelperLastError().starts_with("ERROR")) << "settings not saved";
}

}  // namespace
}  // namespace karvelo
