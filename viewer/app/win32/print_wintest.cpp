// Printing from the real main window under Wine: the range window driven with keys, and
// whole print runs on the default printer (the PDF queue that scripts/cups-pdf.sh sets up),
// whose settings the tests change through the printer's DEVMODE. The PDF of the last run
// is checked from Linux by check_print_pdf.cmake.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <winspool.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/testing/fixed_clock.hpp"
#include "common/testing/memory_file_system.hpp"
#include "common/testing/memory_key_value_store.hpp"
#include "common/testing/scripted_message_boxes.hpp"
#include "common/testing/win32/gui_driver.hpp"
#include "common/testing/win32/gui_reading.hpp"
#include "common/win32/window.hpp"
#include "viewer/app/commands.hpp"
#include "viewer/app/testing/fake_main_window.hpp"
#include "viewer/app/testing/viewer_world.hpp"
#include "viewer/app/win32/main_window_win32.hpp"
#include "viewer/app/win32/search_dialog_win32.hpp"
#include "viewer/app/win32/viewer_printing_win32.hpp"
#include "viewer/print/testing/win32/printer_settings.hpp"

namespace karvelo::print {
namespace {

using testing::defaultPrinter;
using testing::setPrinterDefaults;

using karvelo::testing::pump;

// An alarm log of `records` records; record n has the alarm number 500000 + n and the text
// "Meldung n", record 40 an umlaut.
std::string generatedLog(int records) {
    // The header is four lines, and each record then adds two lines: its number, dates and text,
    // then its times. So generatedLog(71) gives 4 + 142 lines. With records of zero or less, only
    // the header comes back.
    std::string log =
        "ALARMPROTOKOLL  NCU 1  Maschine: BAZ 3 / Halle 2          Stand 13.11.12 14:02\r\n"
        "Alarmhistorie, aelteste Meldung zuerst\r\n"
        "Nummer  Kommen      Gehen     L\xF6schen    Text\r\n"
        "--------------------------------------------------------------------------------\r\n";
    // Records are counted from 1, so the last record has the number 500000 + records, here 500071.
    for (int n = 1; n <= records; ++n) {
        // The longest line (record 40 with its extra text) stays well under 160 bytes, so snprintf
        // never cuts a line.
        char line[160];
        std::snprintf(line, sizeof line,
                      "  %6d13.11.12 - 13.11.12  RESET      :   Meldung %d%s\r\n", 500000 + n, n,
                      n == 40 ? " K\xFChlmitteldruck" : "");
        log += line;
        // This is the second line of the same record, so a record always takes two lines of the
        // log.
        log += "  08:15:00  08:20:30\r\n";
    }
    return log;
}

// The help as the range window calls it.
struct RecordingHelp final : HelpSystem {
    // This holds every topic the range window asked for, in order, so a test can compare the whole
    // list.
    std::vector<std::string> topics;
    // It reports the help as available, so a help request reaches displayTopic instead of being
    // turned away.
    bool available() override { return true; }
    void displayTopic(std::string_view fileAndTopic) override { topics.emplace_back(fileAndTopic); }
    std::vector<WindowFacts> windows() override { return {}; }
    std::uint32_t ownProcessId() override { return 0; }
    void closeWindow(std::uintptr_t) override {}
};

// The fixture gives each test a shown main window with the 71-record log loaded. It also points
// the print commands at `printing` and keeps their outcome in `result` and `previewResult`. The
// message boxes, registry, files and clock come from ViewerWorld, since neither Test nor this
// class declares them.
class Printing : public ::testing::Test, public karvelo::testing::ViewerWorld {
  protected:
    void SetUp() override {
        // Every member below takes window.handle() as its owner, so nothing can run without the
        // window.
        ASSERT_TRUE(created);
        ShowWindow(window.handle(), SW_SHOW);
        registry.RegistryCreateKey(kCurrentUser, "Software\\Brenmoor\\KarveloRead\\");
        // The log lives only in the memory file system, at the path the scripted file dialog
        // answers with.
        files.putFile("D:\\Logs\\Alarmlog.com", generatedLog(71));
        connectCommands(window, commands);
        // The print command's outcome is kept here, because a test only sends WM_COMMAND and
        // checks it after SendMessageA returns.
        commands.print = [this](bool withRange) { result = printing.print(withRange); };
        commands.printPreview = [this] { previewResult = printing.preview(); };
        // This skips the printer dialog; only CancelledPrintDialogPrintsNothing turns it back on
        // to cancel that dialog.
        printing.chooser().useDefaultPrinter = true;
        dialogs.answers = {"D:\\Logs\\Alarmlog.com"};
        // Loading goes through the normal command with the scripted answer, and pump() lets the
        // window settle before a test starts.
        commands.dispatch(kCmdLoad);
        pump();
        // Boxes shown while loading are dropped, so each test counts only the boxes of its own
        // run.
        boxes.shown.clear();
    }
    void TearDown() override { DestroyWindow(window.handle()); }

    MainWindowFonts fonts = createViewerFonts(96);
    Win32MainWindow window;
    // Made here, before the members below take its handle as the owner of their windows.
    bool created = window.create(GetModuleHandleA(nullptr), fonts, 0, 0, 800, 600, false);
    karvelo::testing::ScriptedFileDialogs dialogs;
    Win32SearchDialog searchDialog{window.handle(), window.alarmTable(), fonts.normal};
    ViewerCommands commands{window, dialogs, searchDialog, messages, registry, files, clock};
    ViewerPrintPrompts prompts{messages, boxes};
    RecordingHelp help;
    ViewerPrinting printing{
        window.handle(), commands.document(), fonts.normal, prompts, clock, &help};
    // Every print command overwrites this, so its starting value only stands until the first run.
    PrintResult result = PrintResult::Printed;
    // This stays empty until the preview command has run. An empty value after a run means the
    // preview closed without starting a print.
    std::optional<PrintResult> previewResult;

    // Prints at 600 dpi through the menu entry "Ausschnitt drucken": the two lines are typed
    // into the range window's fields and accepted with Return in each field and on
    // "Fertig", or with a click on "Fertig"; the confirmation is answered with yes.
    void printTypedRange(const std::string& from, const std::string& to, bool withReturn,
                         const PrintRange& confirmed) {
        // Every whole print run needs the KarveloPDF queue; on other machines the test is skipped,
        // not failed.
        const std::string printer = defaultPrinter();
        if (printer != "KarveloPDF")
            GTEST_SKIP() << "no PDF printer (scripts/cups-pdf.sh sets it up)";
        // Landscape at 600 dpi passes the checks that WrongPrinterSettingsStopBeforeTheJob makes
        // fail.
        ASSERT_TRUE(setPrinterDefaults(printer, DMORIENT_LANDSCAPE, 600));
        // This finds the menu entry's command id by its text; 0 means no entry has that text.
        const int entry =
            karvelo::testing::menuCommand(GetMenu(window.handle()), "Ausschnitt drucken");
        ASSERT_NE(entry, 0);
        ASSERT_TRUE(karvelo::testing::menuEnabled(window.handle(), entry));
        // This runs once the range window is shown. The messages posted here wait in the queue and
        // are handled by the range window's own loop, in the order they were posted.
        printing.rangeWindow().onShown = [&](HWND hwnd) {
            auto type = [&](int field, const std::string& digits) {
                for (const char c : digits) PostMessageA(GetDlgItem(hwnd, field), WM_CHAR, c, 0);
                // With withReturn, each field is ended with Return, as a user would move from
                // field to field.
                if (withReturn) PostMessageA(GetDlgItem(hwnd, field), WM_KEYDOWN, VK_RETURN, 0);
            };
            type(Win32RangeWindow::kIdFrom, from);
            type(Win32RangeWindow::kIdTo, to);
            const HWND done = GetDlgItem(hwnd, Win32RangeWindow::kIdDone);
            if (withReturn) {
                PostMessageA(done, WM_KEYDOWN, VK_RETURN, 0);
            } else {
                PostMessageA(done, BM_CLICK, 0, 0);
            }
        };
        // One yes answers the confirmation question; any further box would find no scripted
        // answer.
        boxes.answers = {mb::kIdYes};
        // SendMessageA returns only after the range window, the question and the print run have
        // all finished inside the command handler.
        SendMessageA(window.handle(), WM_COMMAND, entry, 0);
        EXPECT_EQ(result, PrintResult::Printed);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].caption, "Ausdruck starten?");
        // The confirmed range can differ from the typed one. For example, "60" to "500" is
        // confirmed as 60 to 71.
        EXPECT_EQ(boxes.shown[0].text, confirmationText(confirmed));
    }
};

TEST_F(Printing, TableGivesTitlesAndNoRowBeforeTheFirst) {
    // The table reads the loaded document: 71 rows, one for each record.
    DocumentPrintTable table(commands.document());
    EXPECT_EQ(table.rowCount(), 71);
    EXPECT_EQ(table.columnTitle(5), "L\xF6schen");
    // Rows count from 0, so -1 is before the first row and gives an empty cell rather than
    // failing.
    EXPECT_EQ(table.cell(-1, 2), "");
    // Row 39 is record 40, the only one with the extra text.
    EXPECT_EQ(table.cell(39, 6), "Meldung 40 K\xFChlmitteldruck");
    EXPECT_EQ(table.fileName(), "D:\\Logs\\Alarmlog.com");
}

struct RangeCase {
    const char* name;
    // The high flag bits (kChar, kSysKey) say how the low bits are sent. Control id 0 means the
    // value itself is posted as a message to the range window.
    std::vector<std::pair<int, UINT>> keys;  // control, then a character or a virtual key
    bool accepted;
    TypedRange range;
};

TEST_F(Printing, RangeWindowKeys) {
    // Both flags lie above the low 16 bits, so they never clash with a character or a virtual-key
    // code.
    constexpr UINT kChar = 0x10000;    // marks a character rather than a key
    constexpr UINT kSysKey = 0x20000;  // a key with Alt
    const RangeCase cases[] = {
        {"Return three times accepts",
         {{Win32RangeWindow::kIdFrom, kChar | '7'},
          {Win32RangeWindow::kIdFrom, kChar | 'x'},
          {Win32RangeWindow::kIdFrom, VK_RETURN},
          {Win32RangeWindow::kIdTo, kChar | '9'},
          {Win32RangeWindow::kIdTo, VK_RETURN},
          {Win32RangeWindow::kIdDone, VK_RETURN}},
         true,
         {7, 9}},
        {"Escape cancels",
         {{Win32RangeWindow::kIdFrom, kChar | '3'}, {Win32RangeWindow::kIdFrom, VK_ESCAPE}},
         false,
         {}},
        {"Alt+F4 cancels", {{Win32RangeWindow::kIdTo, kSysKey | VK_F4}}, false, {}},
        {"WM_CLOSE cancels", {{0, WM_CLOSE}}, false, {}},
    };
    // Each case gets a fresh range window, so no typed text carries over from the case before.
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Win32RangeWindow range(window.handle(), fonts.normal);
        bool checked = false;
        range.onShown = [&](HWND hwnd) {
            RECT client{};
            GetClientRect(hwnd, &client);
            // The client area must be exactly 200 by 140.
            EXPECT_EQ(client.right, 200);
            EXPECT_EQ(client.bottom, 140);
            EXPECT_EQ(karvelo::testing::windowText(hwnd), "Druckauswahl ...");
            EXPECT_EQ(GetWindow(hwnd, GW_OWNER), window.handle());
            HMENU system = GetSystemMenu(hwnd, FALSE);
            // GetMenuState returns -1 for an item that is not in the menu, so the system menu has
            // neither Close nor Move.
            EXPECT_EQ(GetMenuState(system, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));
            EXPECT_EQ(GetMenuState(system, SC_MOVE, MF_BYCOMMAND), static_cast<UINT>(-1));
            // The "from" field has the focus from the start, so typed characters go into it
            // without a click first.
            EXPECT_EQ(GetFocus(), GetDlgItem(hwnd, Win32RangeWindow::kIdFrom));
            // The owner is disabled while the range window runs, and must be enabled again once
            // run() returns.
            EXPECT_FALSE(IsWindowEnabled(window.handle()));
            for (const auto& [id, key] : c.keys) {
                if (id == 0) {
                    PostMessageA(hwnd, key, 0, 0);
                } else if (key & kSysKey) {
                    // Bit 29 of lParam is the context code that marks the key as pressed with Alt,
                    // which is how Alt+F4 reaches the window.
                    PostMessageA(GetDlgItem(hwnd, id), WM_SYSKEYDOWN, key & 0xFFFF, 1 << 29);
                } else if (key & kChar) {
                    PostMessageA(GetDlgItem(hwnd, id), WM_CHAR, key & 0xFF, 0);
                } else {
                    PostMessageA(GetDlgItem(hwnd, id), WM_KEYDOWN, key, 0);
                }
            }
            checked = true;
        };
        // run() returns only after the posted keys have closed the window. The value is empty on
        // any cancel; in the first case the 'x' typed after the 7 does not change the range {7,
        // 9}.
        const auto typed = range.run();
        EXPECT_TRUE(checked);
        EXPECT_EQ(typed.has_value(), c.accepted);
        if (typed && c.accepted) {
            EXPECT_EQ(*typed, c.range);
        }
        EXPECT_TRUE(IsWindowEnabled(window.handle()));
    }
}

TEST_F(Printing, RangeEntryOpensTheRangeWindowWithHelpAndCancelsSilently) {
    bool shown = false;
    printing.rangeWindow().onShown = [&](HWND hwnd) {
        shown = true;
        // F1 in a field asks the help for the topic checked at the end, and the window stays open
        // for the click that follows.
        PostMessageA(GetDlgItem(hwnd, Win32RangeWindow::kIdFrom), WM_KEYDOWN, VK_F1, 0);
        PostMessageA(GetDlgItem(hwnd, Win32RangeWindow::kIdCancel), BM_CLICK, 0, 0);
    };
    SendMessageA(window.handle(), WM_COMMAND, kCmdPrintRange, 0);
    EXPECT_TRUE(shown);
    // Cancelling the range window shows no box at all; it only sets RangeCancelled.
    EXPECT_EQ(result, PrintResult::RangeCancelled);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(help.topics, std::vector<std::string>{"Karvelo.chm::/inhalt.html"});
}

// Reads the preview back between the keys and clicks posted to it: a message to this
// window is handled after everything posted before it.
class PreviewProbe {
  public:
    // The probe is a message-only window on the test's own thread. Its WM_APP is queued behind the
    // keys posted before it, so each probe sees the preview's state after exactly those keys.
    PreviewProbe() {
        const win32::WindowClass cls{"KarveloTestPreviewProbe"};
        win32::registerWindowClass(cls);
        win32::WindowDef def;
        def.parent = HWND_MESSAGE;
        window_.create(cls, def);
        window_.on(WM_APP, [this](WPARAM, LPARAM preview) -> std::optional<LRESULT> {
            const HWND hwnd = reinterpret_cast<HWND>(preview);
            auto on = [&](int id) { return IsWindowEnabled(GetDlgItem(hwnd, id)) != FALSE; };
            // Each probe records the page label, then " <" if the back button is enabled and " >"
            // if the forward button is enabled.
            seen.push_back(
                karvelo::testing::windowText(GetDlgItem(hwnd, Win32PreviewWindow::kIdPage)) +
                (on(Win32PreviewWindow::kIdBack) ? " <" : "") +
                (on(Win32PreviewWindow::kIdForward) ? " >" : ""));
            return 0;
        });
    }
    void post(HWND preview) {
        // The preview's handle travels in lParam, so one probe can read whichever preview window
        // is open.
        PostMessageA(window_.handle(), WM_APP, 0, reinterpret_cast<LPARAM>(preview));
    }
    std::vector<std::string> seen;

  private:
    win32::Window window_;
};

TEST_F(Printing, PreviewPagesThroughTheListAndClosesEveryWay) {
    // kNext to kEnd must keep this order, because keys[step - kNext] maps them to VK_NEXT,
    // VK_PRIOR, VK_HOME and VK_END.
    enum Step { kProbe, kNext, kPrior, kHome, kEnd, kForward, kBack };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> seen;
        // For WM_SYSKEYDOWN, the Alt bit is added to lParam when it is posted.
        UINT closeMessage;  // posted to the preview or to the button
        int closeButton;    // 0: to the preview window
        WPARAM closeKey;
        bool printRuns;
    };
    // The last case is the only one that prints. previewResult is not cleared between cases, so
    // the earlier cases see it still empty.
    const Case cases[] = {
        {"paging, then Schlie\xDF"
         "en",
         {kProbe, kNext, kProbe, kForward, kProbe, kNext, kProbe, kPrior, kProbe, kBack, kProbe,
          kEnd, kProbe, kHome, kProbe},
         {"Seite 1 von 3 >", "Seite 2 von 3 < >", "Seite 3 von 3 <", "Seite 3 von 3 <",
          "Seite 2 von 3 < >", "Seite 1 von 3 >", "Seite 3 von 3 <", "Seite 1 von 3 >"},
         BM_CLICK,
         Win32PreviewWindow::kIdClose,
         0,
         false},
        {"Escape", {kNext}, {}, WM_KEYDOWN, Win32PreviewWindow::kIdForward, VK_ESCAPE, false},
        {"Alt+F4", {}, {}, WM_SYSKEYDOWN, Win32PreviewWindow::kIdForward, VK_F4, false},
        {"WM_CLOSE", {}, {}, WM_CLOSE, 0, 0, false},
        {"Drucken", {kEnd}, {}, BM_CLICK, Win32PreviewWindow::kIdPrint, 0, true},
    };
    // Worked trace of the first case: start on page 1, Next to 2, Forward to 3, Next stays on 3,
    // Prior to 2, Back to 1, End to 3, Home to 1. Back is off on page 1 and Forward is off on page
    // 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreviewProbe probe;
        HWND shownWindow = nullptr;
        printing.previewWindow().onShown = [&](HWND hwnd) {
            shownWindow = hwnd;
            EXPECT_EQ(karvelo::testing::windowText(hwnd), "Seitenansicht");
            EXPECT_EQ(GetWindow(hwnd, GW_OWNER), window.handle());
            EXPECT_FALSE(IsWindowEnabled(window.handle()));
            for (const Step step : c.steps) {
                switch (step) {
                    case kProbe:
                        probe.post(hwnd);
                        break;
                    case kNext:
                    case kPrior:
                    case kHome:
                    case kEnd: {
                        const WPARAM keys[] = {VK_NEXT, VK_PRIOR, VK_HOME, VK_END};
                        // Keys go to whichever control has the focus, or to the preview itself
                        // when none does.
                        PostMessageA(GetFocus() ? GetFocus() : hwnd, WM_KEYDOWN, keys[step - kNext],
                                     0);
                        break;
                    }
                    case kForward:
                    case kBack:
                        PostMessageA(
                            GetDlgItem(hwnd, step == kForward ? Win32PreviewWindow::kIdForward
                                                              : Win32PreviewWindow::kIdBack),
                            BM_CLICK, 0, 0);
                        break;
                }
            }
            // A closeButton of 0 sends the close message to the preview window; otherwise it goes
            // to that button.
            const HWND target = c.closeButton ? GetDlgItem(hwnd, c.closeButton) : hwnd;
            PostMessageA(target, c.closeMessage, c.closeKey,
                         c.closeMessage == WM_SYSKEYDOWN ? 1 << 29 : 0);
        };
        boxes.shown.clear();
        // The single no is used only by the "Drucken" case, which asks before printing; the other
        // cases show no box.
        boxes.answers = {mb::kIdNo};
        SendMessageA(window.handle(), WM_COMMAND, kCmdPrintPreview, 0);
        ASSERT_TRUE(shownWindow);
        // However it was closed, the preview window must be gone and the owner usable again.
        EXPECT_FALSE(IsWindow(shownWindow));
        EXPECT_TRUE(IsWindowEnabled(window.handle()));
        EXPECT_EQ(probe.seen, c.seen);
        if (c.printRuns) {
            // The whole list's print run: its question, answered with no here.
            EXPECT_EQ(previewResult, PrintResult::UserCancelled);
            ASSERT_EQ(boxes.shown.size(), 2u);
            // Printing from the preview asks about the whole list, rows 1 to 71, and the no then
            // brings up the user-cancel message.
            EXPECT_EQ(boxes.shown[0].text, confirmationText({1, 71}));
            EXPECT_EQ(boxes.shown[1].text, kMsgUserCancel);
        } else {
            EXPECT_EQ(previewResult, std::nullopt);
            EXPECT_TRUE(boxes.shown.empty());
        }
    }
}

// Keeps the preview open for scripts/screenshots.sh.
TEST_F(Printing, DISABLED_PreviewForScreenshot) {
    // The window stays open until holdForScreenshot returns, and then closes itself.
    printing.previewWindow().onShown = [](HWND hwnd) {
        karvelo::testing::holdForScreenshot();
        PostMessageA(hwnd, WM_CLOSE, 0, 0);
    };
    SendMessageA(window.handle(), WM_COMMAND, kCmdPrintPreview, 0);
}

TEST_F(Printing, WrongPrinterSettingsStopBeforeTheJob) {
    const std::string printer = defaultPrinter();
    if (printer != "KarveloPDF") GTEST_SKIP() << "no PDF printer (scripts/cups-pdf.sh sets it up)";
    struct Case {
        short orientation, dpi;
        PrintResult result;
        std::string_view message;
    };
    const Case cases[] = {
        {DMORIENT_PORTRAIT, 600, PrintResult::NotLandscape, kMsgNotLandscape},
        {DMORIENT_LANDSCAPE, 150, PrintResult::WrongDpi, kMsgWrongDpi},
    };
    for (const Case& c : cases) {
        // The trace shows the dpi, which tells the two cases apart (600 and 150).
        SCOPED_TRACE(c.dpi);
        // The printer's default DEVMODE is changed before each run. Each case breaks exactly one
        // setting: portrait at 600 dpi, or landscape at 150 dpi.
        ASSERT_TRUE(setPrinterDefaults(printer, c.orientation, c.dpi));
        boxes.shown.clear();
        boxes.answers = {mb::kIdYes};
        commands.dispatch(kCmdPrintAll);
        EXPECT_EQ(result, c.result);
        // The first box is the question, answered with yes; the check of the printer settings
        // comes after it and shows the second box.
        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_EQ(boxes.shown[1].text, c.message);
        EXPECT_EQ(boxes.shown[1].caption, "STOP");
        EXPECT_EQ(boxes.shown[1].flags, mb::kIconStop);
    }
}

TEST_F(Printing, CancelledPrintDialogPrintsNothing) {
    if (defaultPrinter() != "KarveloPDF")
        GTEST_SKIP() << "no PDF printer (scripts/cups-pdf.sh sets it up)";
    // Turning off the default printer makes the run open the printer dialog on this thread.
    printing.chooser().useDefaultPrinter = false;
    boxes.answers = {mb::kIdYes};
    // The print dialog runs its own loop on this thread; a helper thread cancels it. The
    // message boxes are scripted, so the only dialog of this thread is the print dialog.
    const DWORD self = GetCurrentThreadId();
    std::atomic<bool> cancelled{false};
    // The helper looks every 50 ms, up to 400 times, so it gives up after about 20 s if no dialog
    // appears.
    std::thread canceller([&] {
        for (int i = 0; i < 400 && !cancelled; ++i) {
            Sleep(50);
            EnumThreadWindows(
                self,
                [](HWND w, LPARAM flag) -> BOOL {
                    char cls[32] = {};
                    GetClassNameA(w, cls, sizeof cls);
                    // "#32770" is the standard dialog class; only a visible one is cancelled, and
                    // enumeration stops after the first.
                    if (std::string(cls) != "#32770" || !IsWindowVisible(w)) return TRUE;
                    PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
                    *reinterpret_cast<std::atomic<bool>*>(flag) = true;
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(&cancelled));
        }
    });
    commands.dispatch(kCmdPrintAll);
    // This stops the helper even if it never found the dialog, so join() cannot wait for the full
    // 20 s.
    cancelled = true;
    canceller.join();
    // A cancelled printer dialog counts as no printer and ends with the STOP message, not with the
    // user-cancel message.
    EXPECT_EQ(result, PrintResult::NoPrinter);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, kMsgNoPrinter);
    EXPECT_EQ(boxes.shown[1].caption, "STOP");
}

// Run on its own after the 600-dpi PDF has been checked and removed (see CMakeLists.txt).
TEST_F(Printing, DISABLED_WholeListPrintsAt300Dpi) {
    const std::string printer = defaultPrinter();
    if (printer != "KarveloPDF") GTEST_SKIP() << "no PDF printer (scripts/cups-pdf.sh sets it up)";
    // 300 dpi is accepted where 150 is refused.
    ASSERT_TRUE(setPrinterDefaults(printer, DMORIENT_LANDSCAPE, 300));
    boxes.answers = {mb::kIdYes};
    commands.dispatch(kCmdPrintAll);
    EXPECT_EQ(result, PrintResult::Printed);
    // A run that succeeds shows only the confirmation question as a message box.
    ASSERT_EQ(boxes.shown.size(), 1u);
}

// Each runs on its own once the PDF before it has been checked and removed (see
// CMakeLists.txt): lines 36 to 71 fill two pages; a range beyond the last row ends there.
TEST_F(Printing, DISABLED_RangeFromTheMenuPrintsTheTypedLines) {
    // Typed "36" to "71" with Return: 36 lines, which fill two pages.
    printTypedRange("36", "71", true, {36, 71});
}

TEST_F(Printing, DISABLED_RangeBeyondTheLastRowPrintsToTheLastRow) {
    // Typed "60" to "500" and finished with a click; the run stops at row 71, the last row.
    printTypedRange("60", "500", false, {60, 71});
}

// The progress window counts the pages of a run; each way of cancelling it while page 2 is
// sent throws the job away: no PDF comes out of these runs (the check after this test
// program fails on a second PDF), and the main window is usable again.
TEST_F(Printing, ProgressWindowCountsPagesAndCancellingLeavesNoPdf) {
    const std::string printer = defaultPrinter();
    if (printer != "KarveloPDF") GTEST_SKIP() << "no PDF printer (scripts/cups-pdf.sh sets it up)";
    ASSERT_TRUE(setPrinterDefaults(printer, DMORIENT_LANDSCAPE, 600));
    // "Abbrechen" is the window's button and has the focus.
    const auto ways =
        karvelo::testing::closeWays(karvelo::testing::kByButton | karvelo::testing::kByEsc |
                                    karvelo::testing::kByCloseBox | karvelo::testing::kByAltF4);
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        std::vector<std::string> texts;
        std::vector<LRESULT> bar;
        bool ownerDisabled = false;
        HWND shown = nullptr;
        std::string title;
        // onPage is called once for each page before it is sent. Cancelling on page 2 means page 3
        // is never reached.
        printing.progressWindow().onPage = [&](HWND w, int page) {
            shown = w;
            title = karvelo::testing::windowText(w);
            texts.push_back(
                karvelo::testing::windowText(GetDlgItem(w, Win32PrintProgress::kIdText)));
            // The bar shows the pages already done: 0 while page 1 is sent, 1 while page 2 is
            // sent.
            bar.push_back(SendDlgItemMessageA(w, Win32PrintProgress::kIdBar, PBM_GETPOS, 0, 0));
            ownerDisabled = !IsWindowEnabled(window.handle());
            const HWND cancel = GetDlgItem(w, Win32PrintProgress::kIdCancel);
            // At page 2 the chosen way closes the window; the cancel button is passed in as the
            // focused control and as the button to click.
            if (page == 2) way.close({w, cancel, cancel});
        };
        boxes.shown.clear();
        boxes.answers = {mb::kIdYes};
        commands.dispatch(kCmdPrintAll);
        // Every way of cancelling is reported as SendingCancelled, followed by the user-cancel
        // message.
        EXPECT_EQ(result, PrintResult::SendingCancelled);
        EXPECT_EQ(texts, (std::vector<std::string>{"Seite 1 von 3", "Seite 2 von 3"}));
        EXPECT_EQ(bar, (std::vector<LRESULT>{0, 1}));
        EXPECT_EQ(title, "Drucken ...");
        EXPECT_TRUE(ownerDisabled);
        EXPECT_FALSE(IsWindow(shown));
        EXPECT_TRUE(IsWindowEnabled(window.handle()));
        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_EQ(boxes.shown[1].text, kMsgUserCancel);
    }
}

// Last in the file: the check of the PDF reads the newest one.
TEST_F(Printing, WholeListPrintsOnTheDefaultPrinter) {
    const std::string printer = defaultPrinter();
    if (printer != "KarveloPDF") GTEST_SKIP() << "no PDF printer (scripts/cups-pdf.sh sets it up)";
    // This is the run whose PDF is checked afterwards; it must stay last so its PDF is the newest.
    ASSERT_TRUE(setPrinterDefaults(printer, DMORIENT_LANDSCAPE, 600));
    boxes.answers = {mb::kIdYes};
    commands.dispatch(kCmdPrintAll);
    EXPECT_EQ(result, PrintResult::Printed);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Ausdruck starten?");
    EXPECT_EQ(boxes.shown[0].text, confirmationText({1, 71}));
    // The information message goes through `messages`, not `boxes`, which is why only the question
    // is counted above.
    EXPECT_EQ(messages.infoTitle, "INFORMATION");
}

}  // namespace
}  // namespace karvelo::print
