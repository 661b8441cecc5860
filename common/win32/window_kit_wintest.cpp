// The window kit against real windows under Wine: class and object lookup, control tables,
// the modal loop and its ways to end, tasks posted from a worker thread, GDI owners and the
// shared window helpers.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "common/testing/win32/gui_reading.hpp"
#include "common/win32/controls.hpp"
#include "common/win32/gdi.hpp"
#include "common/win32/list_table.hpp"
#include "common/win32/modal_loop.hpp"
#include "common/win32/ui_post.hpp"
#include "common/win32/window.hpp"
#include "common/win32/window_helpers.hpp"

namespace karvelo::win32 {
namespace {

using karvelo::testing::pump;

// Every window in these tests uses this class; only the first create registers it, and the brush
// check below depends on that.
const WindowClass kTestClass{"KarveloKitTest", RGB(10, 20, 30)};

WindowDef popup(int width = 300, int height = 200) {
    // The sizes given are outer sizes at 10,10, with no parent.
    return {"Test", WS_OVERLAPPEDWINDOW, 0, 10, 10, width, height};
}

TEST(Window, ClassOnceObjectFromHandleAndEvents) {
    Window first, second;
    int sizes = 0;
    // Returning 0 marks WM_SIZE as handled; the counter is read again after the resize at 367.
    first.on(WM_SIZE, [&](WPARAM, LPARAM) -> std::optional<LRESULT> {
        ++sizes;
        return 0;
    });
    // WM_GETMINMAXINFO comes before WM_NCCREATE and must reach the handler, so a minimum
    // size applies to the first size already.
    first.on(WM_GETMINMAXINFO, [](WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {250, 150};
        return 0;
    });
    // 100x100 is asked for, but the minimum track size raises the window to 250x150, which 360 and
    // 361 check.
    ASSERT_TRUE(first.create(kTestClass, popup(100, 100)));
    ASSERT_TRUE(second.create(kTestClass, popup()));
    EXPECT_EQ(Window::from(first.handle()), &first);
    EXPECT_EQ(Window::from(second.handle()), &second);
    // The desktop window was not made by create, so no object is found for it.
    EXPECT_EQ(Window::from(GetDesktopWindow()), nullptr);
    RECT rect{};
    GetWindowRect(first.handle(), &rect);
    EXPECT_EQ(rect.right - rect.left, 250);
    EXPECT_EQ(rect.bottom - rect.top, 150);

    // One class brush for the process, not one per window.
    EXPECT_EQ(GetClassLongPtrA(first.handle(), GCLP_HBRBACKGROUND),
              GetClassLongPtrA(second.handle(), GCLP_HBRBACKGROUND));
    const int before = sizes;
    // SetWindowPos sends WM_SIZE directly, so the counter grows with no message pumping.
    SetWindowPos(first.handle(), nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_GT(sizes, before);

    // Destroyed from outside: the object forgets the handle.
    DestroyWindow(second.handle());
    // The handle is read right after DestroyWindow returns, with no pumping in between.
    EXPECT_EQ(second.handle(), nullptr);
}

TEST(Window, ObjectGoingDestroysItsWindowWithoutHandlers) {
    HWND handle = nullptr;
    bool handled = false;
    {
        Window window;
        window.on(WM_DESTROY, [&](WPARAM, LPARAM) -> std::optional<LRESULT> {
            handled = true;
            return 0;
        });
        ASSERT_TRUE(window.create(kTestClass, popup()));
        handle = window.handle();
    }
    // Leaving the scope ran the destructor, which destroyed the window, but 388 shows that the
    // WM_DESTROY handler did not run.
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_FALSE(handled);
}

TEST(Controls, TableMakesControlsWithFontsAndColours) {
    Window parent;
    ASSERT_TRUE(parent.create(kTestClass, popup()));
    Font font = createFont({"Arial", 8, true});
    ControlColours colours(RGB(255, 255, 255));
    // Each row gives class, text, control number, x, y, width, height, style and font. Row 11 also
    // gives a text colour and a background colour, which 414 and 415 read back through paint.
    const ControlDef table[] = {
        {"STATIC", "Datei :", 10, 10, 10, 46, 14, WS_VISIBLE, font},
        {"STATIC", "rot", 11, 10, 30, 46, 14, WS_VISIBLE, font, RGB(255, 0, 0), RGB(250, 250, 100)},
        {"EDIT", "", 12, 10, 50, 100, 20, WS_VISIBLE | WS_BORDER},
    };
    // The colours object is passed so that paint can later answer for row 11 with its own colours.
    ASSERT_TRUE(createControls(parent.handle(), table, &colours));
    HWND plain = GetDlgItem(parent.handle(), 10), red = GetDlgItem(parent.handle(), 11);
    EXPECT_EQ(karvelo::testing::windowText(plain), "Datei :");
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(red, WM_GETFONT, 0, 0)), font.get());
    EXPECT_TRUE(GetWindowLongPtrA(GetDlgItem(parent.handle(), 12), GWL_STYLE) & WS_VISIBLE);
    // The table does not list WS_CHILD, yet the control has it.
    EXPECT_EQ(GetWindowLongPtrA(plain, GWL_STYLE) & WS_CHILD, WS_CHILD);

    const WindowDc dc(red);
    auto brushColour = [](LRESULT brush) {
        LOGBRUSH info{};
        GetObjectA(reinterpret_cast<HBRUSH>(brush), sizeof info, &info);
        return info.lbColor;
    };
    // paint returns the background brush as an LRESULT and sets the text colour on the DC.
    EXPECT_EQ(brushColour(colours.paint(dc.get(), red)), RGB(250, 250, 100));
    EXPECT_EQ(GetTextColor(dc.get()), RGB(255, 0, 0));
    // A row without its own colours gets the background given to ControlColours.
    EXPECT_EQ(brushColour(colours.paint(dc.get(), plain)), RGB(255, 255, 255));

    // A class that does not exist makes control creation fail, and createControls reports false.
    const ControlDef broken[] = {{"NoSuchClass", "", 13, 0, 0, 1, 1, 0}};
    EXPECT_FALSE(createControls(parent.handle(), broken));
}

struct ModalCase {
    const char* name;
    UINT message;  // posted to the window once the loop runs; 0 = a handler says done
    ModalEnd end;
};

TEST(ModalLoop, EndsForEveryWayOut) {
    const ModalCase cases[] = {
        {"done", 0, ModalEnd::Done},
        {"WM_CLOSE", WM_CLOSE, ModalEnd::WindowGone},
        {"Alt+F4", WM_SYSCOMMAND, ModalEnd::WindowGone},
        {"quit", WM_QUIT, ModalEnd::Quit},
    };
    for (const ModalCase& c : cases) {
        Window window;
        bool done = false;
        window.on(WM_APP, [&](WPARAM, LPARAM) -> std::optional<LRESULT> {
            done = true;
            return 0;
        });
        ASSERT_TRUE(window.create(kTestClass, popup()));
        // The WM_APP handler sets `done`, so the predicate ends the loop with Done.
        if (c.message == 0) PostMessageA(window.handle(), WM_APP, 0, 0);
        if (c.message == WM_CLOSE) PostMessageA(window.handle(), WM_CLOSE, 0, 0);
        // The default procedure turns SC_CLOSE into WM_CLOSE, so the window is destroyed as in the
        // WM_CLOSE case.
        if (c.message == WM_SYSCOMMAND) PostMessageA(window.handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
        if (c.message == WM_QUIT) PostQuitMessage(7);
        EXPECT_EQ(runModalLoop(window.handle(), [&] { return done; }), c.end) << c.name;
        if (c.end == ModalEnd::Quit) {
            // Posted again, so the outer loop ends too.
            MSG msg{};
            // The quit the loop took was posted again with the same code, 7.
            ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << c.name;
            EXPECT_EQ(msg.wParam, 7u);
        }
        // Whatever each case leaves queued is cleared before the next window is made.
        pump();
    }
}

TEST(Pump, FilterLimitAndQuit) {
    Window window;
    std::vector<UINT> dispatched;
    for (UINT m : {WM_APP + 1, WM_APP + 2, WM_APP + 3}) {
        window.on(m, [&dispatched, m](WPARAM, LPARAM) -> Answer {
            dispatched.push_back(m);
            return 0;
        });
    }
    ASSERT_TRUE(window.create(kTestClass, popup()));
    // The creation messages are cleared first, so the three posts below come first in the queue.
    pump();
    for (UINT m : {WM_APP + 1, WM_APP + 2, WM_APP + 3}) PostMessageA(window.handle(), m, 0, 0);
    const MessageFilter takeSecond = [](MSG& msg) { return msg.message == WM_APP + 2; };
    // A limit of 1 takes only WM_APP + 1; the other two stay queued.
    EXPECT_TRUE(pumpMessages(0, takeSecond, 1));
    EXPECT_EQ(dispatched, (std::vector<UINT>{WM_APP + 1}));
    // The filter consumes WM_APP + 2, so only WM_APP + 3 reaches its handler.
    EXPECT_TRUE(pumpMessages(0, takeSecond));
    EXPECT_EQ(dispatched, (std::vector<UINT>{WM_APP + 1, WM_APP + 3}));

    // The quit ends the pump and stays for the loop that owns it.
    PostQuitMessage(3);
    EXPECT_FALSE(pumpMessages());
    MSG quit{};
    ASSERT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 3u);
    PostQuitMessage(4);
    // pumpFor returns false in its first round, without waiting out the 5000 ms.
    EXPECT_FALSE(pumpFor(5000));
    ASSERT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));

    // A wait that goes on keeps the quit aside and still handles what comes after it.
    PostQuitMessage(5);
    PostMessageA(window.handle(), WM_APP + 3, 0, 0);
    std::optional<int> kept;
    // The first call keeps code 5 and stops at the quit, so WM_APP + 3 is still queued. No quit is
    // left in the queue (492), and the second call dispatches WM_APP + 3.
    pumpMessagesKeepingQuit(0, kept);
    EXPECT_EQ(kept, 5);
    EXPECT_FALSE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    pumpMessagesKeepingQuit(0, kept);
    EXPECT_EQ(dispatched.back(), static_cast<UINT>(WM_APP + 3));
}

TEST(Pump, WaitsItsTimeWhileHandlingMessages) {
    Window window;
    int posted = 0, ticks = 0;
    window.on(WM_APP, [&](WPARAM, LPARAM) -> Answer {
        ++posted;
        return 0;
    });
    window.on(WM_TIMER, [&](WPARAM, LPARAM) -> Answer {
        ++ticks;
        return 0;
    });
    ASSERT_TRUE(window.create(kTestClass, popup()));
    PostMessageA(window.handle(), WM_APP, 0, 0);
    const DWORD start = GetTickCount();
    // Without `over`, pumpFor waits its full time; 190 leaves room for the coarse steps of
    // GetTickCount.
    EXPECT_TRUE(pumpFor(200));
    EXPECT_GE(GetTickCount() - start, 190u);
    // The posted message was handled during the wait.
    EXPECT_EQ(posted, 1);
    // Ended early once `over` holds: at the first tick of a timer.
    SetTimer(window.handle(), 1, 10, nullptr);
    const DWORD begun = GetTickCount();
    // The 10 ms timer makes `over` true at its first tick, long before 20000 ms; 15000 is a
    // generous upper limit.
    EXPECT_TRUE(pumpFor(20000, nullptr, [&] { return ticks > 0; }));
    EXPECT_LT(GetTickCount() - begun, 15000u);
    EXPECT_GE(ticks, 1);
}

TEST(CancelKey, EscAndAltF4Only) {
    const struct {
        UINT message;
        WPARAM key;
        bool cancels;
    } cases[] = {
        {WM_KEYDOWN, VK_ESCAPE, true},     {WM_SYSKEYDOWN, VK_F4, true},
        {WM_KEYUP, VK_ESCAPE, false},      {WM_KEYDOWN, VK_F4, false},
        {WM_SYSKEYDOWN, VK_ESCAPE, false}, {WM_CHAR, VK_ESCAPE, false},
        {WM_KEYDOWN, VK_RETURN, false},
    };
    for (const auto& c : cases) {
        MSG msg{};
        msg.message = c.message;
        msg.wParam = c.key;
        EXPECT_EQ(isCancelKey(msg), c.cancels) << c.message << " " << c.key;
    }
}

TEST(ModalLoop, HooksSeeEachMessage) {
    Window window;
    ASSERT_TRUE(window.create(kTestClass, popup()));
    int seen = 0, after = 0;
    PostMessageA(window.handle(), WM_APP + 5, 0, 0);
    PostMessageA(window.handle(), WM_APP + 6, 0, 0);
    ModalHooks hooks;
    // The hook returns false, so each message is still dispatched after the hook has counted it.
    hooks.before = [&](MSG& msg) {
        seen += msg.message == WM_APP + 5 || msg.message == WM_APP + 6;
        return false;
    };
    hooks.after = [&] { ++after; };
    // The loop ends once both posted messages have passed the hook; `after` ran at least once for
    // each of them.
    runModalLoop(
        window.handle(), [&] { return seen == 2; }, hooks);
    EXPECT_EQ(seen, 2);
    EXPECT_GE(after, 2);
}

TEST(UiPost, TasksFromAWorkerRunOnTheUiThreadInOrder) {
    const DWORD uiThread = GetCurrentThreadId();
    std::vector<int> order;
    std::vector<DWORD> threads;
    UiPost::Poster poster;
    {
        UiPost ui;
        ASSERT_TRUE(ui);
        // The poster is copied out so that it outlives the UiPost and can be used after the scope
        // below.
        poster = ui.poster();
        std::thread worker([&] {
            for (int i = 0; i < 100; ++i) {
                poster.post([&, i] {
                    order.push_back(i);
                    threads.push_back(GetCurrentThreadId());
                });
            }
        });
        worker.join();
        // After the join, all 100 tasks are queued but none has run, because nothing has pumped
        // yet.
        EXPECT_TRUE(order.empty());  // nothing runs on the worker
        const DWORD until = GetTickCount() + 5000;
        // Pumping stops at 100 tasks or after 5 s, whichever comes first.
        while (order.size() < 100 && GetTickCount() < until) {
            pump();
            Sleep(1);
        }
        ASSERT_EQ(order.size(), 100u);
        for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
        // Every task ran on the thread that pumped, not on the worker.
        for (DWORD t : threads) EXPECT_EQ(t, uiThread);

        // A task waiting when the UiPost goes is dropped without running.
        EXPECT_TRUE(poster.post([&] { order.push_back(-1); }));
    }
    bool ran = false;
    // Once the UiPost is gone, posting from a worker returns false.
    std::thread late([&] { EXPECT_FALSE(poster.post([&] { ran = true; })); });
    late.join();
    pump();
    EXPECT_FALSE(ran);
    EXPECT_EQ(order.size(), 100u);
}

TEST(Gdi, FontFactoryAndSelection) {
    Font font = createFont({"Arial", 8, true, true});
    ASSERT_TRUE(font.get());
    LOGFONTA info{};
    GetObjectA(font, sizeof info, &info);
    const WindowDc screen(nullptr);
    // At 96 dpi this is -MulDiv(8, 96, 72) = -11: 768 / 72 = 10.67, which MulDiv rounds to 11.
    EXPECT_EQ(info.lfHeight, -MulDiv(8, GetDeviceCaps(screen.get(), LOGPIXELSY), 72));
    EXPECT_EQ(info.lfWeight, FW_BOLD);
    EXPECT_TRUE(info.lfUnderline);
    EXPECT_EQ(info.lfCharSet, ANSI_CHARSET);
    EXPECT_STREQ(info.lfFaceName, "Arial");

    OwnedDc memory(CreateCompatibleDC(nullptr));
    ASSERT_TRUE(memory);
    // The DC's own font is remembered so that 618 can check that Selection put it back at the end
    // of its scope.
    const HGDIOBJ original = GetCurrentObject(memory.get(), OBJ_FONT);
    {
        Selection selected(memory.get(), font);
        EXPECT_TRUE(selected);
        EXPECT_EQ(GetCurrentObject(memory.get(), OBJ_FONT), font.get());
    }
    EXPECT_EQ(GetCurrentObject(memory.get(), OBJ_FONT), original);

    // Text measured in a font of a window: wider text is wider, the font's height stands.
    HfontMeasure measure(font);
    EXPECT_GT(measure.width("WWWW"), measure.width("iiii"));
    EXPECT_GT(measure.width("iiii"), 0);
    // A line of text is at least the character height, here -lfHeight, for example 11.
    EXPECT_GE(textExtent(font, "Tgp").cy, -info.lfHeight);  // a line: the characters and more
}

class Helpers : public ::testing::Test {
  protected:
    void SetUp() override {
        // The list-view class must be registered before the tests below create WC_LISTVIEW
        // controls.
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&controls);
        ASSERT_TRUE(window.create(kTestClass, popup()));
    }
    Window window;
};

TEST_F(Helpers, RemoveMoveCommandTakesOnlyMove) {
    const HMENU menu = GetSystemMenu(window.handle(), FALSE);
    // GetMenuState returns -1 for an item that is not in the menu.
    ASSERT_NE(GetMenuState(menu, SC_MOVE, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_TRUE(removeMoveCommand(window.handle()));
    EXPECT_EQ(GetMenuState(menu, SC_MOVE, MF_BYCOMMAND), static_cast<UINT>(-1));
    // A second call removes nothing else.
    EXPECT_FALSE(removeMoveCommand(window.handle()));
    for (UINT kept : {SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE}) {
        EXPECT_NE(GetMenuState(menu, kept, MF_BYCOMMAND), static_cast<UINT>(-1)) << kept;
    }
}

TEST_F(Helpers, SetColumnAlignment) {
    HWND list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | LVS_REPORT, 0, 0, 200, 100,
                                window.handle(), nullptr, nullptr, nullptr);
    for (int c = 0; c < 3; ++c) {
        LVCOLUMNA column{};
        column.mask = LVCF_WIDTH;
        column.cx = 50;
        SendMessageA(list, LVM_INSERTCOLUMNA, c, reinterpret_cast<LPARAM>(&column));
    }
    auto format = [&](int c) {
        LVCOLUMNA column{};
        column.mask = LVCF_FMT;
        SendMessageA(list, LVM_GETCOLUMNA, c, reinterpret_cast<LPARAM>(&column));
        // LVCFMT_JUSTIFYMASK keeps only the alignment bits of the column format.
        return column.fmt & LVCFMT_JUSTIFYMASK;
    };
    const struct {
        int alignment, fmt;
    } cases[] = {{1, LVCFMT_CENTER},
                 {2, LVCFMT_RIGHT},
                 {0, LVCFMT_LEFT},
                 {2, LVCFMT_RIGHT},
                 {9, LVCFMT_LEFT}};
    for (const auto& c : cases) {
        EXPECT_TRUE(setColumnAlignment(list, 1, c.alignment));
        EXPECT_EQ(format(1), c.fmt) << c.alignment;
        // Column 2 is never set and stays left-aligned.
        EXPECT_EQ(format(2), LVCFMT_LEFT);
    }
}

TEST_F(Helpers, CentredWindowHasItsClientSize) {
    const struct {
        DWORD style, exStyle;
        int width, height;
    } cases[] = {
        {WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_CONTROLPARENT, 260, 160},
        {WS_OVERLAPPEDWINDOW, 0, 400, 300},
        {WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME, 440, 140},
        {WS_POPUP | WS_CAPTION, WS_EX_TOPMOST, 320, 0},
    };
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    for (const auto& c : cases) {
        Window centred;
        ASSERT_TRUE(centred.create(
            kTestClass, centredWindow("Mitte", c.style, c.exStyle, c.width, c.height, nullptr)));
        RECT client{}, outer{};
        GetClientRect(centred.handle(), &client);
        GetWindowRect(centred.handle(), &outer);
        EXPECT_EQ(client.right, c.width) << c.style;
        EXPECT_EQ(client.bottom, c.height) << c.style;
        // Integer halving can leave the two margins 1 pixel apart: with a 1920 screen and a 267
        // frame, x is 826 and the right margin is 827.
        EXPECT_NEAR(outer.left, screenWidth - outer.right, 1) << c.style;
        EXPECT_NEAR(outer.top, screenHeight - outer.bottom, 1) << c.style;
        const SIZE frame = frameSize(c.width, c.height, c.style, c.exStyle);
        EXPECT_EQ(outer.right - outer.left, frame.cx);
        EXPECT_EQ(outer.bottom - outer.top, frame.cy);
    }
    // Larger than the screen: the caption stays on it.
    const WindowDef huge = centredWindow("", WS_OVERLAPPEDWINDOW, 0, screenWidth * 2,
                                         screenHeight * 2, window.handle());
    EXPECT_EQ(huge.x, 0);
    EXPECT_EQ(huge.y, 0);
    EXPECT_EQ(huge.parent, window.handle());
}

TEST_F(Helpers, ListTableFromColumns) {
    // The three columns use alignments 0, 1 and 2, which 749 turns into left, centre and right.
    const TableColumn columns[] = {{"", 0, 0}, {"Datum", 120, 1}, {"Text", 300, 2}};
    const struct {
        ListTableOptions options;
        DWORD styles, noStyles, exStyles;
    } cases[] = {
        {{}, LVS_NOSORTHEADER, LVS_OWNERDATA, LVS_EX_FULLROWSELECT},
        {{true, true, true, 0},
         LVS_OWNERDATA,
         LVS_NOSORTHEADER,
         LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES},
    };
    for (const auto& c : cases) {
        HWND table =
            createListTable(window.handle(), 77, RECT{4, 6, 504, 206}, nullptr, columns, c.options);
        ASSERT_TRUE(table);
        EXPECT_EQ(GetDlgItem(window.handle(), 77), table);
        const auto style = static_cast<DWORD>(GetWindowLongPtrA(table, GWL_STYLE));
        EXPECT_EQ(style & (c.styles | c.noStyles), c.styles);
        EXPECT_EQ(style & (LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS),
                  static_cast<DWORD>(LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS));
        EXPECT_EQ(ListView_GetExtendedListViewStyle(table), c.exStyles);
        // A small image list is set only when a row height is given.
        EXPECT_EQ(ListView_GetImageList(table, LVSIL_SMALL) != nullptr, c.options.rowHeight > 0);
        RECT place{};
        GetWindowRect(table, &place);
        EXPECT_EQ(place.right - place.left, 500);
        for (int i = 0; i < 3; ++i) {
            char title[32] = {};
            LVCOLUMNA column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
            column.pszText = title;
            column.cchTextMax = sizeof title;
            ASSERT_TRUE(SendMessageA(table, LVM_GETCOLUMNA, i, reinterpret_cast<LPARAM>(&column)));
            EXPECT_STREQ(title, columns[i].title);
            EXPECT_EQ(column.cx, columns[i].width);
            const int formats[] = {LVCFMT_LEFT, LVCFMT_CENTER, LVCFMT_RIGHT};
            EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, formats[columns[i].alignment]) << i;
        }
        DestroyWindow(table);
    }
}

TEST_F(Helpers, RedrawWindowPaintsAtOnce) {
    int paints = 0;
    window.on(WM_PAINT, [&](WPARAM, LPARAM) -> std::optional<LRESULT> {
        ++paints;
        // The default procedure validates the area, so 766 finds nothing left to paint.
        return std::nullopt;  // the default procedure validates the area
    });
    ShowWindow(window.handle(), SW_SHOW);
    // The paint caused by showing the window is handled here, before the count is taken.
    pump();
    const int before = paints;
    redrawWindow(window.handle());
    // Exactly one paint arrives during the redrawWindow call itself, with no pumping.
    EXPECT_EQ(paints, before + 1);
    EXPECT_FALSE(GetUpdateRect(window.handle(), nullptr, FALSE));
}

TEST_F(Helpers, AnimateWindowsShowsAndHides) {
    Window other;
    ASSERT_TRUE(other.create(kTestClass, popup()));
    HWND control = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                                   other.handle(), nullptr, nullptr, nullptr);
    ShowWindow(window.handle(), SW_SHOW);
    // Effect 0 animates; effect 9 has no animation, so the windows are shown and hidden at once.
    for (int effect : {0, 9}) {  // animated, and shown or hidden at once
        // `control`, a child of `other`, is hidden while `other` animates in and is visible again
        // afterwards, as 779 checks.
        animateWindows(other.handle(), window.handle(), effect, effect, 50, control, nullptr);
        EXPECT_TRUE(IsWindowVisible(other.handle())) << effect;
        EXPECT_FALSE(IsWindowVisible(window.handle())) << effect;
        EXPECT_TRUE(IsWindowVisible(control)) << effect;  // shown again after the animation
        // The topmost state used during the animation has been removed again.
        EXPECT_FALSE(GetWindowLongPtrA(other.handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) << effect;
        animateWindows(window.handle(), other.handle(), effect, effect, 50, nullptr, control);
        EXPECT_TRUE(IsWindowVisible(window.handle())) << effect;
        EXPECT_FALSE(IsWindowVisible(other.handle())) << effect;
    }
    // With both windows null, neither branch runs.
    animateWindows(nullptr, nullptr, 0, 0, 100, nullptr,
                   nullptr);  // nothing given: nothing happens
}

}  // namespace
}  // namespace karvelo::win32
