// "Protokolle vergleichen" on the real main window in this process: F8 goes through the
// main loop's keys, the second log through the real open dialog, and the comparison window
// is read back from its controls (texts, row colours as painted), double-clicked and
// closed every way there is.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/testing/temp_folder.hpp"
#include "common/testing/win32/gui_driver.hpp"
#include "common/testing/win32/gui_reading.hpp"
#include "common/win32/window_helpers.hpp"
#include "viewer/app/commands.hpp"
#include "viewer/app/testing/viewer_world.hpp"
#include "viewer/app/win32/compare_window_win32.hpp"
#include "viewer/app/win32/file_dialogs_win32.hpp"
#include "viewer/app/win32/main_window_win32.hpp"
#include "viewer/app/win32/search_dialog_win32.hpp"
#include "viewer/core/log_file_check.hpp"

namespace karvelo {
namespace {

using testing::pump;
constexpr auto text = testing::windowText;
constexpr auto cell = testing::listText;

std::string logOf(std::initializer_list<std::string_view> records) {
    std::string log = "Kopf\r\n2\r\n3\r\n4\r\n";
    for (const std::string_view r : records) log += std::string(r) + "\r\n";
    return log;
}

// After the repair: the door alarm twice, a new pressure alarm; before it the door once
// and the axis, which is gone since.
const std::string kLater = logOf({
    "  70001220.11.12 - 20.11.12  RESET      :   T\xFCr zu",
    "  08:15:00  08:15:10",
    "     30020.11.12 - 20.11.12  RESET      :   Druck",
    "  09:00:00  09:00:01",
    "  70001220.11.12 - 20.11.12  RESET      :   T\xFCr zu",
    "  10:00:00  10:00:05",
});
const std::string kEarlier = logOf({
    "  70001213.11.12 - 13.11.12  RESET      :   T\xFCr offen",
    "  08:15:00  08:20:30",
    "   2500013.11.12 - 13.11.12  POWER ON   :   Achse X1",
    "  23:00:00  23:30:00",
});

void pressKey(HWND window, WPARAM key) {
    PostMessageA(window, WM_KEYDOWN, key, 0);
    PostMessageA(window, WM_KEYUP, key, 0xC0000000);
}

std::vector<std::string> column(HWND list, int c) {
    std::vector<std::string> texts;
    for (int row = 0; row < ListView_GetItemCount(list); ++row) texts.push_back(cell(list, row, c));
    return texts;
}

// The colour the list paints a row's background in, from the list drawn into a bitmap:
// the pixel just left of the last cell's text, where nothing but the background is.
COLORREF paintedRowColour(HWND list, int row) {
    RECT client{};
    GetClientRect(list, &client);
    HDC screen = GetDC(list);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageA(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    RECT cellRect{};
    cellRect.top = kCompareColumnCount - 2;  // "Gesamtdauer nachher", right-aligned
    cellRect.left = LVIR_BOUNDS;
    SendMessageA(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cellRect));
    const COLORREF colour = GetPixel(dc, cellRect.left + 4, (cellRect.top + cellRect.bottom) / 2);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(list, screen);
    return colour;
}

// Answers the open dialog of this thread: types the path into its file name field and
// presses "÷ffnen" (or cancels with an empty path). Keeps the dialog's title.
class OpenDialogAnswer {
  public:
    OpenDialogAnswer(DWORD thread, std::string path)
        : path_(std::move(path)), answer_(thread, [this](HWND dialog) {
              title_ = text(dialog);
              constexpr int kFileNameCombo = 0x47C;  // cmb13 of the open dialog
              SetDlgItemTextA(dialog, kFileNameCombo, path_.c_str());
              PostMessageA(dialog, WM_COMMAND, path_.empty() ? IDCANCEL : IDOK, 0);
          }) {}
    void finish() { answer_.finish(); }
    bool answered() const { return answer_.answered(); }
    const std::string& title() const { return title_; }

  private:
    std::string path_, title_;
    testing::DialogAnswer answer_;
};

class CompareLogs : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(window.create(GetModuleHandleA(nullptr), fonts, 0, 0, 800, 600, false));
        ShowWindow(window.handle(), SW_SHOW);
        laterPath = folder.path() + "Nachher.com";
        earlierPath = folder.path() + "Vorher.com";
        ASSERT_TRUE(files->writeFile(laterPath, kLater));
        ASSERT_TRUE(files->writeFile(earlierPath, kEarlier));
        commands.showComparison = [this](LogComparison c) {
            comparison.show(window.handle(), std::move(c));
        };
        connectCommands(window, commands);
        pump();
    }
    void TearDown() override {
        comparison.close();
        DestroyWindow(window.handle());
    }

    // Runs the main loop's part that turns keys into commands, until nothing is waiting.
    void pumpWithKeys() {
        win32::pumpMessages(
            0, [this](MSG& msg) { return window.translateKeys(msg, comparison.handle()); });
    }
    void load() {
        commands.openFile(laterPath);
        pump();
        ASSERT_EQ(ListView_GetItemCount(window.alarmListHandle()), 3);
    }
    // F8 with the second log chosen in the real open dialog.
    void compareWith(const std::string& path) {
        OpenDialogAnswer answer(GetCurrentThreadId(), path);
        pressKey(window.handle(), VK_F8);
        pumpWithKeys();
        answer.finish();
        EXPECT_TRUE(answer.answered());
        dialogTitle = answer.title();
    }

    MainWindowFonts fonts = createViewerFonts(96);
    Win32MainWindow window;
    testing::TempFolder folder;
    std::unique_ptr<FileSystem> files = makeSystemFileSystem();
    std::string laterPath, earlierPath, dialogTitle;
    Win32FileDialogs dialogs{window.handle()};
    testing::ViewerWorld world;
    testing::ScriptedMessageBoxes& boxes = world.boxes;
    Win32SearchDialog searchDialog{window.handle(), window.alarmTable(), fonts.normal};
    ViewerCommands commands{window,         dialogs, searchDialog, world.messages,
                            world.registry, *files,  world.clock};
    HWND shown = nullptr;
    std::function<void(HWND)> act;
    CompareWindow comparison{{fonts.normal, fonts.bold,
                              [this](std::string_view alarmNo) { commands.showAlarm(alarmNo); },
                              [this](const CompareView& view) { commands.saveComparison(view); },
                              [this](HWND w) {
                                  shown = w;
                                  if (act) act(w);
                              }}};
};

TEST_F(CompareLogs, F8ComparesWithALogFromTheOpenDialog) {
    const HMENU menu = GetMenu(window.handle());
    EXPECT_EQ(testing::menuCommand(menu, "Protokolle vergleichen ... (F8)"), kCmdCompare);
    EXPECT_FALSE(testing::menuEnabled(window.handle(), kCmdCompare));
    load();
    EXPECT_TRUE(testing::menuEnabled(window.handle(), kCmdCompare));

    compareWith(earlierPath);
    EXPECT_TRUE(boxes.shown.empty()) << (boxes.shown.empty() ? "" : boxes.shown[0].text);
    EXPECT_EQ(dialogTitle, kCompareDialogTitle);
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(IsWindow(shown));
    EXPECT_EQ(text(shown), "Protokolle vergleichen");
    HWND list = GetDlgItem(shown, kIdCompareTable);
    const std::vector<std::vector<std::string>> expected = {
        {"300", "700012", "25000"},
        {"0", "1", "1"},
        {"1", "2", "0"},
        {"1", "1", "-1"},
        {"", "0:05:30", "0:30:00"},
        {"0:00:01", "0:00:15", ""},
        {"Druck", "T\xFCr zu", "Achse X1"},
    };
    for (int c = 0; c < kCompareColumnCount; ++c) EXPECT_EQ(column(list, c), expected[c]) << c;
    EXPECT_EQ(text(GetDlgItem(shown, kIdCompareSummary)),
              "vorher: Vorher.com (2 Eintr\xE4ge, 13.11.12 / 08:15:00 bis 13.11.12 / 23:30:00);  "
              "nachher: Nachher.com (3 Eintr\xE4ge, 20.11.12 / 08:15:00 bis 20.11.12 / 10:00:05)");
    // New red, more frequent yellow, gone green, as painted.
    const COLORREF colours[] = {paintedRowColour(list, 0), paintedRowColour(list, 1),
                                paintedRowColour(list, 2)};
    EXPECT_EQ(colours[0], static_cast<COLORREF>(compareRowColour(AlarmChange::New)));
    EXPECT_EQ(colours[1], static_cast<COLORREF>(compareRowColour(AlarmChange::More)));
    EXPECT_EQ(colours[2], static_cast<COLORREF>(compareRowColour(AlarmChange::Gone)));

    // A click on "Fehler-Nr." sorts by number; the main window keeps its keys meanwhile.
    HWND header = ListView_GetHeader(list);
    RECT rect{};
    Header_GetItemRect(header, 0, &rect);
    const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    PostMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(header, WM_LBUTTONUP, 0, at);
    pumpWithKeys();
    EXPECT_EQ(column(list, 0), (std::vector<std::string>{"300", "25000", "700012"}));

    // A double-click on 700012 marks its two rows in the main table.
    testing::doubleClickRow(list, 2);
    std::vector<std::string> marked;
    for (int row = 0; row < 3; ++row) {
        if (static_cast<Win32AlarmTable&>(window.alarmTable()).colourOf(row) == kMarkingRed)
            marked.push_back(cell(window.alarmListHandle(), row, 1));
    }
    EXPECT_EQ(marked, (std::vector<std::string>{"1", "3"}));
    EXPECT_TRUE(IsWindow(shown));  // modeless: it stays open beside the main window
}

TEST_F(CompareLogs, UnreadableSecondLogLeavesTheShownLog) {
    load();
    const std::string broken = folder.path() + "kurz.com";
    ASSERT_TRUE(files->writeFile(broken, "1\r\n2\r\n"));
    compareWith(broken);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, kMsgTooFewLines);
    EXPECT_EQ(shown, nullptr);
    EXPECT_EQ(ListView_GetItemCount(window.alarmListHandle()), 3);
    EXPECT_EQ(cell(window.alarmListHandle(), 0, 6), "T\xFCr zu");
    EXPECT_TRUE(testing::menuEnabled(window.handle(), kCmdCompare));
}

TEST_F(CompareLogs, EveryWayOfClosingEndsTheWindow) {
    load();
    // "Schlieﬂen" is the window's button; Esc goes to the table, which has the focus.
    for (const auto& way : testing::closeWays(testing::kByAnyWay)) {
        shown = nullptr;
        compareWith(earlierPath);
        ASSERT_NE(shown, nullptr) << way.name;
        way.close({shown, GetDlgItem(shown, kIdCompareClose), GetDlgItem(shown, kIdCompareTable)});
        pumpWithKeys();
        EXPECT_FALSE(IsWindow(shown)) << way.name;
        EXPECT_FALSE(comparison.isOpen()) << way.name;
    }
}

TEST_F(CompareLogs, DISABLED_CompareForScreenshot) {
    load();
    act = [](HWND) { testing::holdForScreenshot(); };
    compareWith(earlierPath);
}

}  // namespace
}  // namespace karvelo
