// The statistics window, the hits-only view and the CSV save on the real main window in
// this process: keys, clicks and double-clicks go through real window messages, rows and
// menu states are read back from the controls, and the CSV goes through the real save
// dialog onto the disk.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>

#include "common/install_record.hpp"
#include "common/testing/scripted_message_boxes.hpp"
#include "common/testing/temp_folder.hpp"
#include "common/testing/win32/gui_driver.hpp"
#include "common/testing/win32/gui_reading.hpp"
#include "common/testing/win32/process_driver.hpp"
#include "common/text.hpp"
#include "common/win32/window_helpers.hpp"
#include "viewer/app/commands.hpp"
#include "viewer/app/statistics_view.hpp"
#include "viewer/app/testing/fake_main_window.hpp"
#include "viewer/app/testing/viewer_world.hpp"
#include "viewer/app/win32/file_dialogs_win32.hpp"
#include "viewer/app/win32/main_window_win32.hpp"
#include "viewer/app/win32/search_dialog_win32.hpp"
#include "viewer/app/win32/statistics_window_win32.hpp"

namespace karvelo {
namespace {

using testing::holdForScreenshot;
using testing::pump;
constexpr auto text = testing::windowText;
constexpr auto cell = testing::listText;

std::string readReal(const std::string& path) {
    return makeSystemFileSystem()->readFile(path).value_or("");
}

// The sample log with its first two records once more at its end: alarms 700012 and 25000
// come twice.
std::string fixtureLog() {
    const std::string sample = readReal(KARVELO_SAMPLE_LOG);
    std::size_t start = 0;
    for (int line = 0; line < 4; ++line) start = sample.find('\n', start) + 1;
    std::size_t end = start;
    for (int line = 0; line < 4; ++line) end = sample.find('\n', end) + 1;
    return sample + sample.substr(start, end - start);
}

// Runs the main loop's part that turns keys into commands (and hands the open statistics
// window its dialog keys), until nothing is waiting.
void pumpWithKeys(Win32MainWindow& window, HWND modeless = nullptr) {
    win32::pumpMessages(0, [&](MSG& msg) { return window.translateKeys(msg, modeless); });
}

void pressKey(HWND window, WPARAM key) {
    PostMessageA(window, WM_KEYDOWN, key, 0);
    PostMessageA(window, WM_KEYUP, key, 0xC0000000);
}

// A click on a column title of the list, as the mouse makes it.
void clickHeader(HWND list, int column) {
    HWND header = ListView_GetHeader(list);
    RECT rect{};
    Header_GetItemRect(header, column, &rect);
    const LPARAM where = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    PostMessageA(header, WM_MOUSEMOVE, 0, where);
    PostMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, where);
    PostMessageA(header, WM_LBUTTONUP, 0, where);
    pump();
    Sleep(GetDoubleClickTime() + 50);  // the next click is a click of its own
}

std::vector<std::string> column(HWND list, int c) {
    std::vector<std::string> texts;
    for (int row = 0; row < ListView_GetItemCount(list); ++row) texts.push_back(cell(list, row, c));
    return texts;
}

class Statistics : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(window.create(GetModuleHandleA(nullptr), fonts, 0, 0, 800, 600, false));
        ShowWindow(window.handle(), SW_SHOW);
        world.registry.RegistryCreateKey(kCurrentUser, "Software\\Brenmoor\\KarveloRead\\");
        logPath = folder.path() + "Alarmlog.com";
        ASSERT_TRUE(files->writeFile(logPath, fixtureLog()));
        searchDialog.onShown = [](HWND dialog) {
            SetDlgItemTextA(dialog, Win32SearchDialog::kIdText, "Kanal");
            PostMessageA(GetDlgItem(dialog, Win32SearchDialog::kIdDone), BM_CLICK, 0, 0);
        };
        commands.showStatistics = [this] {
            statistics.show(window.handle(), [this] { return commands.shownStatistics(); });
        };
        commands.logChanged = [this] {
            if (!statistics.isOpen()) return;
            if (commands.logShown())
                statistics.refresh(commands.shownStatistics());
            else
                statistics.close();
        };
        connectCommands(window, commands);
        pump();
    }
    void TearDown() override {
        statistics.close();
        DestroyWindow(window.handle());
    }
    void pumpKeys() { pumpWithKeys(window, statistics.handle()); }

    void load() {
        commands.openFile(logPath);
        pump();
        ASSERT_EQ(ListView_GetItemCount(window.alarmListHandle()), 9);
    }
    bool checked(int command) {
        return GetMenuState(GetMenu(window.handle()), command, MF_BYCOMMAND) & MF_CHECKED;
    }

    MainWindowFonts fonts = createViewerFonts(96);
    Win32MainWindow window;
    testing::TempFolder folder;
    std::unique_ptr<FileSystem> files = makeSystemFileSystem();
    std::string logPath;
    Win32FileDialogs dialogs{window.handle()};
    testing::ViewerWorld world;
    testing::ScriptedMessageBoxes& boxes = world.boxes;
    Win32SearchDialog searchDialog{window.handle(), window.alarmTable(), fonts.normal};
    ViewerCommands commands{window,         dialogs, searchDialog, world.messages,
                            world.registry, *files,  world.clock};
    std::function<void(HWND)> act;
    HWND opened = nullptr;
    StatisticsWindow statistics{{fonts.normal, fonts.bold,
                                 [this](std::string_view alarmNo) { commands.showAlarm(alarmNo); },
                                 [this](HWND shown) {
                                     opened = shown;
                                     if (act) act(shown);
                                 }}};
};

TEST_F(Statistics, F7ShowsOneRowPerAlarmSortableAndADoubleClickMarksItsRows) {
    // The three entries, disabled until a log is shown; F7 does nothing meanwhile.
    const HMENU menu = GetMenu(window.handle());
    const std::pair<const char*, int> entries[] = {{"Statistik (F7)", kCmdStatistics},
                                                   {"als *.csv speichern", kCmdSaveAsCsv},
                                                   {"nur markierte Zeilen zeigen", kCmdHitsOnly}};
    for (const auto& [entry, command] : entries) {
        EXPECT_EQ(testing::menuCommand(menu, entry), command) << entry;
        EXPECT_FALSE(testing::menuEnabled(window.handle(), command)) << entry;
    }
    pressKey(window.handle(), VK_F7);
    pumpKeys();
    EXPECT_EQ(opened, nullptr);
    load();
    for (const auto& [entry, command] : entries)
        EXPECT_TRUE(testing::menuEnabled(window.handle(), command)) << entry;

    std::vector<std::string> numbers, counts, longest, byCount, afterClicks, marked;
    std::string summary, title;
    act = [&](HWND shown) {
        HWND list = GetDlgItem(shown, kIdStatisticsTable);
        title = text(shown);
        numbers = column(list, 0);
        counts = column(list, 1);
        longest = column(list, 5);
        summary = text(GetDlgItem(shown, kIdStatisticsSummary));
        clickHeader(list, 0);  // by alarm number
        byCount = column(list, 0);
        clickHeader(list, 0);  // reversed
        afterClicks = column(list, 0);
        clickHeader(list, 1);              // by count again
        testing::doubleClickRow(list, 1);  // 700012
        for (int row = 0; row < 9; ++row) {
            if (static_cast<Win32AlarmTable&>(window.alarmTable()).colourOf(row) == kMarkingRed) {
                marked.push_back(cell(window.alarmListHandle(), row, 1));
            }
        }
        PostMessageA(GetDlgItem(shown, kIdStatisticsClose), BM_CLICK, 0, 0);
    };
    pressKey(window.handle(), VK_F7);
    pumpKeys();

    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(IsWindow(opened));
    EXPECT_EQ(title, "Statistik der Fehlermeldungen");
    EXPECT_EQ(numbers, (std::vector<std::string>{"25000", "700012", "3000", "10208", "14760",
                                                 "700105", "700230"}));
    EXPECT_EQ(counts, (std::vector<std::string>{"2", "2", "1", "1", "1", "1", "1"}));
    EXPECT_EQ(longest[0], "0:43:38");
    EXPECT_EQ(longest[6], "");  // no go time
    EXPECT_EQ(summary,
              "9 Eintr\xE4ge, 7 verschiedene Fehlernummern, Zeitraum: 13.11.12 / 08:15:00 bis "
              "13.11.12 / 14:01:45 "
              "(5:46:45)");
    EXPECT_EQ(byCount, (std::vector<std::string>{"3000", "10208", "14760", "25000", "700012",
                                                 "700105", "700230"}));
    EXPECT_EQ(afterClicks.front(), "700230");
    EXPECT_EQ(marked, (std::vector<std::string>{"1", "8"}));
    EXPECT_EQ(window.alarmTable().selectedRow(), 0);
    EXPECT_EQ(text(window.control(Win32MainWindow::kIdSearchText)), "700012");
    // F3 goes on to the alarm's next row.
    commands.dispatch(kCmdContinueSearch);
    EXPECT_EQ(window.alarmTable().selectedRow(), 7);
}

TEST_F(Statistics, EveryWayOfClosingEndsTheWindow) {
    load();
    struct Case {
        std::string name;
        std::function<void(HWND)> close;
    };
    // "Schließen" is the window's button; Esc goes to the table, which has the focus.
    std::vector<Case> cases;
    for (const auto& way : testing::closeWays(testing::kByAnyWay)) {
        cases.push_back({way.name, [way](HWND w) {
                             way.close({w, GetDlgItem(w, kIdStatisticsClose),
                                        GetDlgItem(w, kIdStatisticsTable)});
                         }});
    }
    cases.push_back({"destroyed", [](HWND w) { DestroyWindow(w); }});
    for (const auto& c : cases) {
        opened = nullptr;
        act = c.close;
        SendMessageA(window.handle(), WM_COMMAND, kCmdStatistics, 0);
        pumpKeys();
        ASSERT_NE(opened, nullptr) << c.name;
        EXPECT_FALSE(IsWindow(opened)) << c.name;
        // The main window takes the next command.
        SendMessageA(window.handle(), WM_COMMAND, kCmdHitsOnly, 0);
        EXPECT_EQ(boxes.shown.size(), 1u) << c.name;  // nothing marked yet: it says so
        boxes.shown.clear();
    }
}

// The window stays open beside the main window: F3, F6 and a menu command act on the main
// window meanwhile, whichever window has the focus; a second F7 brings it to the front;
// Return on a row marks its alarm; another load shows the new log's statistics, and a load
// that leaves no log closes it.
TEST_F(Statistics, StaysOpenWhileTheMainWindowWorks) {
    load();
    pressKey(window.handle(), VK_F7);
    pumpKeys();
    ASSERT_NE(opened, nullptr);
    HWND shown = opened;
    HWND list = GetDlgItem(shown, kIdStatisticsTable);
    EXPECT_EQ(testing::cutColumnTitles(list), "");  // "erstes Auftreten" whole
    EXPECT_EQ(GetFocus(), list);

    // Return on the second row (700012, the table in its first order) marks its rows.
    ListView_SetItemState(list, 1, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    pressKey(list, VK_RETURN);
    pumpKeys();
    EXPECT_TRUE(IsWindow(shown));
    EXPECT_EQ(text(window.control(Win32MainWindow::kIdSearchText)), "700012");
    EXPECT_EQ(window.alarmTable().selectedRow(), 0);

    // F3 pressed in the statistics window goes on in the main table.
    pressKey(list, VK_F3);
    pumpKeys();
    EXPECT_EQ(window.alarmTable().selectedRow(), 7);
    EXPECT_TRUE(IsWindow(shown));
    // F6 clears the marks, also with the focus in the main window.
    SetForegroundWindow(window.handle());
    SetFocus(window.alarmListHandle());
    pressKey(window.alarmListHandle(), VK_F6);
    pumpKeys();
    EXPECT_NE(static_cast<Win32AlarmTable&>(window.alarmTable()).colourOf(7), kMarkingRed);
    // A menu command: "nur markierte Zeilen zeigen" says there is nothing marked.
    SendMessageA(window.handle(), WM_COMMAND, kCmdHitsOnly, 0);
    pumpKeys();
    EXPECT_EQ(boxes.shown.size(), 1u);
    boxes.shown.clear();

    // A second F7: the same window comes to the front.
    opened = nullptr;
    pressKey(window.alarmListHandle(), VK_F7);
    pumpKeys();
    EXPECT_EQ(opened, nullptr);
    EXPECT_EQ(GetForegroundWindow(), shown);
    EXPECT_EQ(GetFocus(), list);
    // Tab reaches "Schließen"; Return there closes the window.
    pressKey(list, VK_TAB);
    pumpKeys();
    EXPECT_EQ(GetFocus(), GetDlgItem(shown, kIdStatisticsClose));

    // Another log: the window shows its statistics.
    const std::string other = folder.path() + "Zweites.com";
    ASSERT_TRUE(files->writeFile(other, readReal(KARVELO_SAMPLE_LOG)));
    commands.openFile(other);
    pumpKeys();
    ASSERT_TRUE(IsWindow(shown));
    EXPECT_EQ(column(list, 1), (std::vector<std::string>{"1", "1", "1", "1", "1", "1", "1"}));
    EXPECT_EQ(text(GetDlgItem(shown, kIdStatisticsSummary)).substr(0, 11), "7 Eintr\xE4ge,");
    // A load that fails leaves no log: the window closes.
    commands.openFile(folder.path() + "fehlt.com");
    pumpKeys();
    EXPECT_FALSE(IsWindow(shown));
    EXPECT_FALSE(statistics.isOpen());
}

TEST_F(Statistics, HitsOnlyViewAfterASearch) {
    load();
    SendMessageA(window.handle(), WM_COMMAND, kCmdNewSearch, 0);
    pump();
    HWND list = window.alarmListHandle();
    SendMessageA(window.handle(), WM_COMMAND, kCmdHitsOnly, 0);
    pump();
    EXPECT_EQ(column(list, 1), (std::vector<std::string>{"3", "5"}));
    EXPECT_EQ(column(list, 2), (std::vector<std::string>{"10208", "14760"}));
    EXPECT_TRUE(checked(kCmdHitsOnly));
    EXPECT_EQ(text(window.control(Win32MainWindow::kIdSearchStatus)),
              "nur markierte Zeilen: 2 von 9 Zeilen werden gezeigt");
    EXPECT_EQ(text(window.control(Win32MainWindow::kIdDetailRow)), "3");  // the selected first hit

    // F3 moves to the second shown row; F6 shows all rows again.
    pressKey(window.handle(), VK_F3);
    pumpKeys();
    EXPECT_EQ(window.alarmTable().selectedRow(), 1);
    EXPECT_EQ(text(window.control(Win32MainWindow::kIdDetailRow)), "5");
    pressKey(window.handle(), VK_F6);
    pumpKeys();
    EXPECT_EQ(ListView_GetItemCount(list), 9);
    EXPECT_FALSE(checked(kCmdHitsOnly));
    EXPECT_EQ(window.alarmTable().selectedRow(), 4);
}

TEST_F(Statistics, CsvThroughTheRealSaveDialog) {
    ASSERT_TRUE(files->writeFile(logPath, readReal(KARVELO_SAMPLE_LOG)));
    commands.openFile(logPath);
    ASSERT_EQ(ListView_GetItemCount(window.alarmListHandle()), 7);
    const std::string target = folder.path() + "Alarmlog.csv";
    {
        // The save dialog opens in the log's folder with the log's name and ".csv": OK.
        testing::DialogAnswer confirm(
            GetCurrentThreadId(), [](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDOK, 0); });
        SendMessageA(window.handle(), WM_COMMAND, kCmdSaveAsCsv, 0);
        confirm.finish();
        EXPECT_TRUE(confirm.answered());
    }
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The dialog hands over the folder as the system writes it; the note names that path.
    EXPECT_EQ(upperAnsi(boxes.shown[0].text),
              upperAnsi("Die Liste wurde als CSV-Datei gespeichert:\r" + target));
    EXPECT_EQ(readReal(target), readReal(KARVELO_SAMPLE_CSV));
}

// A list view of another process read from outside: the item and its text buffer live in
// memory of that process, which the list view fills.
class RemoteList {
  public:
    RemoteList(HANDLE process, HWND list)
        : process_(process),
          list_(list),
          memory_(
              VirtualAllocEx(process, nullptr, kSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {}
    ~RemoteList() {
        if (memory_) VirtualFreeEx(process_, memory_, 0, MEM_RELEASE);
    }
    int rowCount() const { return ListView_GetItemCount(list_); }
    std::string text(int row, int column) const {
        auto* remoteText = static_cast<char*>(memory_) + sizeof(LVITEMA);
        LVITEMA item{};
        item.iSubItem = column;
        item.pszText = remoteText;
        item.cchTextMax = kSize - sizeof(LVITEMA);
        WriteProcessMemory(process_, memory_, &item, sizeof item, nullptr);
        SendMessageA(list_, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(memory_));
        char buffer[kSize] = {};
        ReadProcessMemory(process_, remoteText, buffer, kSize - sizeof(LVITEMA) - 1, nullptr);
        return buffer;
    }
    std::vector<std::string> column(int c) const {
        std::vector<std::string> texts;
        for (int row = 0; row < rowCount(); ++row) texts.push_back(text(row, c));
        return texts;
    }
    POINT rowPoint(int row) const {
        RECT rect{LVIR_LABEL, 0, 0, 0};
        WriteProcessMemory(process_, memory_, &rect, sizeof rect, nullptr);
        SendMessageA(list_, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(memory_));
        ReadProcessMemory(process_, memory_, &rect, sizeof rect, nullptr);
        return {rect.left + 20, (rect.top + rect.bottom) / 2};
    }

  private:
    static constexpr std::size_t kSize = 1024;
    HANDLE process_;
    HWND list_;
    void* memory_;
};

HWND waitForWindowOf(DWORD process, const char* className, DWORD limitMs) {
    for (const DWORD start = GetTickCount(); GetTickCount() - start < limitMs; Sleep(100)) {
        if (HWND found = testing::findWindowOfClass(process, className)) return found;
    }
    return nullptr;
}

// The installed viewer started with the fixture log on its command line, driven from
// outside with posted keys, clicks and menu commands.
TEST(StatisticsInTheViewer, F7DoubleClickAndHitsOnlyInTheRealViewer) {
    testing::TempFolder temp;
    const std::string folder = temp.path();
    ASSERT_TRUE(CopyFileA(KARVELO_VIEWER_EXE, (folder + "karvelo.exe").c_str(), FALSE));
    ASSERT_TRUE(makeSystemFileSystem()->writeFile(folder + "Alarmlog.com", fixtureLog()));
    const std::unique_ptr<KeyValueStore> store = makeSystemKeyValueStore();
    HelperError error;
    RegistryHelper registry{*store, error};
    registry.RegistryCreateKey(kLocalMachine, record::kProgramKey);
    const std::string savedSetPath =
        registry.RegistryReadText(kLocalMachine, record::kProgramKey, record::kValueSetPath);
    registry.RegistryWriteText(kLocalMachine, record::kProgramKey, record::kValueSetPath, folder);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string line = "\"" + folder + "karvelo.exe\" " + folder + "Alarmlog.com";
    ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               folder.c_str(), &startup, &process));
    CloseHandle(process.hThread);
    HWND main = waitForWindowOf(process.dwProcessId, "KarveloMain", 30000);
    ASSERT_NE(main, nullptr) << "the viewer did not show its main window";
    HWND panelList = nullptr;
    for (const DWORD start = GetTickCount(); GetTickCount() - start < 10000 && !panelList;
         Sleep(100)) {
        EnumChildWindows(
            main,
            [](HWND child, LPARAM out) -> BOOL {
                if (GetDlgCtrlID(child) != Win32MainWindow::kIdAlarmList ||
                    ListView_GetItemCount(child) == 0) {
                    return TRUE;
                }
                *reinterpret_cast<HWND*>(out) = child;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&panelList));
    }
    ASSERT_NE(panelList, nullptr) << "the log was not shown";
    RemoteList table(process.hProcess, panelList);
    EXPECT_EQ(table.rowCount(), 9);

    pressKey(main, VK_F7);
    HWND statistics = waitForWindowOf(process.dwProcessId, "KarveloStatisticsWindow", 10000);
    ASSERT_NE(statistics, nullptr) << "F7 opened no statistics window";
    RemoteList rows(process.hProcess, GetDlgItem(statistics, kIdStatisticsTable));
    EXPECT_EQ(rows.column(0), (std::vector<std::string>{"25000", "700012", "3000", "10208", "14760",
                                                        "700105", "700230"}));
    EXPECT_EQ(rows.column(1), (std::vector<std::string>{"2", "2", "1", "1", "1", "1", "1"}));
    EXPECT_EQ(rows.text(0, 4), "1:27:16");

    // A double-click on 700012 marks its rows; the hits-only view then shows just them.
    const POINT at = rows.rowPoint(1);
    const LPARAM where = MAKELPARAM(at.x, at.y);
    HWND statisticsList = GetDlgItem(statistics, kIdStatisticsTable);
    PostMessageA(statisticsList, WM_LBUTTONDOWN, MK_LBUTTON, where);
    PostMessageA(statisticsList, WM_LBUTTONUP, 0, where);
    PostMessageA(statisticsList, WM_LBUTTONDBLCLK, MK_LBUTTON, where);
    PostMessageA(statisticsList, WM_LBUTTONUP, 0, where);
    HWND searchText = nullptr;
    EnumChildWindows(
        main,
        [](HWND child, LPARAM out) -> BOOL {
            if (GetDlgCtrlID(child) != Win32MainWindow::kIdSearchText) return TRUE;
            *reinterpret_cast<HWND*>(out) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&searchText));
    for (const DWORD start = GetTickCount();
         GetTickCount() - start < 5000 && text(searchText) != "700012";)
        Sleep(100);
    EXPECT_EQ(text(searchText), "700012");

    PostMessageA(GetDlgItem(statistics, kIdStatisticsClose), BM_CLICK, 0, 0);
    for (int i = 0; i < 50 && IsWindow(statistics); ++i) Sleep(100);
    EXPECT_FALSE(IsWindow(statistics));
    PostMessageA(main, WM_COMMAND, kCmdHitsOnly, 0);
    for (int i = 0; i < 50 && table.rowCount() != 2; ++i) Sleep(100);
    EXPECT_EQ(table.column(1), (std::vector<std::string>{"1", "8"}));

    PostMessageA(main, WM_CLOSE, 0, 0);
    for (int i = 0; i < 200 && WaitForSingleObject(process.hProcess, 100) == WAIT_TIMEOUT; ++i) {
        if (const auto box = testing::findMessageBox(process.dwProcessId)) {
            ADD_FAILURE() << "box: " << testing::readMessageBox(*box).text;
            testing::pressButton(*box, IDOK);
        }
    }
    DWORD code = 99;
    GetExitCodeProcess(process.hProcess, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(process.hProcess);
    registry.RegistryWriteText(kLocalMachine, record::kProgramKey, record::kValueSetPath,
                               savedSetPath);
}

TEST_F(Statistics, DISABLED_StatisticsForScreenshot) {
    load();
    act = [](HWND) { holdForScreenshot(); };
    commands.dispatch(kCmdStatistics);
}

TEST_F(Statistics, DISABLED_HitsOnlyForScreenshot) {
    load();
    commands.showAlarm("700012");
    commands.dispatch(kCmdHitsOnly);
    commands.tableEvent();
    holdForScreenshot();
}

}  // namespace
}  // namespace karvelo
