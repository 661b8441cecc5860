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
#include "common/win32/modal_loop.hpp"
#include "common/win32/ui_post.hpp"
#include "common/win32/window.hpp"
#include "common/win32/window_helpers.hpp"

namespace karvelo::win32 {
namespace {

using karvelo::testing::pump;

const WindowClass kTestClass{"KarveloKitTest", RGB(10, 20, 30)};

WindowDef popup(int width = 300, int height = 200) {
    return {"Test", WS_OVERLAPPEDWINDOW, 0, 10, 10, width, height};
}

TEST(Window, ClassOnceObjectFromHandleAndEvents) {
    Window first, second;
    int sizes = 0;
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
    ASSERT_TRUE(first.create(kTestClass, popup(100, 100)));
    ASSERT_TRUE(second.create(kTestClass, popup()));
    EXPECT_EQ(Window::from(first.handle()), &first);
    EXPECT_EQ(Window::from(second.handle()), &second);
    EXPECT_EQ(Window::from(GetDesktopWindow()), nullptr);
    RECT rect{};
    GetWindowRect(first.handle(), &rect);
    EXPECT_EQ(rect.right - rect.left, 250);
    EXPECT_EQ(rect.bottom - rect.top, 150);

    // One class brush for the process, not one per window.
    EXPECT_EQ(GetClassLongPtrA(first.handle(), GCLP_HBRBACKGROUND),
              GetClassLongPtrA(second.handle(), GCLP_HBRBACKGROUND));
    const int before = sizes;
    SetWindowPos(first.handle(), nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_GT(sizes, before);

    // Destroyed from outside: the object forgets the handle.
    DestroyWindow(second.handle());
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
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_FALSE(handled);
}

TEST(Controls, TableMakesControlsWithFontsAndColours) {
    Window parent;
    ASSERT_TRUE(parent.create(kTestClass, popup()));
    Font font = createFont({"Arial", 8, true});
    ControlColours colours(RGB(255, 255, 255));
    const ControlDef table[] = {
        {"STATIC", "Datei :", 10, 10, 10, 46, 14, WS_VISIBLE, font},
        {"STATIC", "rot", 11, 10, 30, 46, 14, WS_VISIBLE, font, RGB(255, 0, 0), RGB(250, 250, 100)},
        {"EDIT", "", 12, 10, 50, 100, 20, WS_VISIBLE | WS_BORDER},
    };
    ASSERT_TRUE(createControls(parent.handle(), table, &colours));
    HWND plain = GetDlgItem(parent.handle(), 10), red = GetDlgItem(parent.handle(), 11);
    EXPECT_EQ(karvelo::testing::windowText(plain), "Datei :");
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(red, WM_GETFONT, 0, 0)), font.get());
    EXPECT_TRUE(GetWindowLongPtrA(GetDlgItem(parent.handle(), 12), GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(GetWindowLongPtrA(plain, GWL_STYLE) & WS_CHILD, WS_CHILD);

    const WindowDc dc(red);
    auto brushColour = [](LRESULT brush) {
        LOGBRUSH info{};
        GetObjectA(reinterpret_cast<HBRUSH>(brush), sizeof info, &info);
        return info.lbColor;
    };
    EXPECT_EQ(brushColour(colours.paint(dc.get(), red)), RGB(250, 250, 100));
    EXPECT_EQ(GetTextColor(dc.get()), RGB(255, 0, 0));
    EXPECT_EQ(brushColour(colours.paint(dc.get(), plain)), RGB(255, 255, 255));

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
        if (c.message == 0) PostMessageA(window.handle(), WM_APP, 0, 0);
        if (c.message == WM_CLOSE) PostMessageA(window.handle(), WM_CLOSE, 0, 0);
        if (c.message == WM_SYSCOMMAND) PostMessageA(window.handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
        if (c.message == WM_QUIT) PostQuitMessage(7);
        EXPECT_EQ(runModalLoop(window.handle(), [&] { return done; }), c.end) << c.name;
        if (c.end == ModalEnd::Quit) {
            // Posted again, so the outer loop ends too.
            MSG msg{};
            ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << c.name;
            EXPECT_EQ(msg.wParam, 7u);
        }
        pump();
    }
}

TEST(ModalLoop, HooksSeeEachMessage) {
    Window window;
    ASSERT_TRUE(window.create(kTestClass, popup()));
    int seen = 0, after = 0;
    PostMessageA(window.handle(), WM_APP + 5, 0, 0);
    PostMessageA(window.handle(), WM_APP + 6, 0, 0);
    ModalHooks hooks;
    hooks.before = [&](MSG& msg) {
        seen += msg.message == WM_APP + 5 || msg.message == WM_APP + 6;
        return false;
    };
    hooks.after = [&] { ++after; };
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
        EXPECT_TRUE(order.empty());  // nothing runs on the worker
        const DWORD until = GetTickCount() + 5000;
        while (order.size() < 100 && GetTickCount() < until) {
            pump();
            Sleep(1);
        }
        ASSERT_EQ(order.size(), 100u);
        for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
        for (DWORD t : threads) EXPECT_EQ(t, uiThread);

        // A task waiting when the UiPost goes is dropped without running.
        EXPECT_TRUE(poster.post([&] { order.push_back(-1); }));
    }
    bool ran = false;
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
    EXPECT_EQ(info.lfHeight, -MulDiv(8, GetDeviceCaps(screen.get(), LOGPIXELSY), 72));
    EXPECT_EQ(info.lfWeight, FW_BOLD);
    EXPECT_TRUE(info.lfUnderline);
    EXPECT_EQ(info.lfCharSet, ANSI_CHARSET);
    EXPECT_STREQ(info.lfFaceName, "Arial");

    OwnedDc memory(CreateCompatibleDC(nullptr));
    ASSERT_TRUE(memory);
    const HGDIOBJ original = GetCurrentObject(memory.get(), OBJ_FONT);
    {
        Selection selected(memory.get(), font);
        EXPECT_TRUE(selected);
        EXPECT_EQ(GetCurrentObject(memory.get(), OBJ_FONT), font.get());
    }
    EXPECT_EQ(GetCurrentObject(memory.get(), OBJ_FONT), original);
}

class Helpers : public ::testing::Test {
  protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&controls);
        ASSERT_TRUE(window.create(kTestClass, popup()));
    }
    Window window;
};

TEST_F(Helpers, RemoveMoveCommandTakesOnlyMove) {
    const HMENU menu = GetSystemMenu(window.handle(), FALSE);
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
        EXPECT_EQ(format(2), LVCFMT_LEFT);
    }
}

TEST_F(Helpers, RedrawWindowPaintsAtOnce) {
    int paints = 0;
    window.on(WM_PAINT, [&](WPARAM, LPARAM) -> std::optional<LRESULT> {
        ++paints;
        return std::nullopt;  // the default procedure validates the area
    });
    ShowWindow(window.handle(), SW_SHOW);
    pump();
    const int before = paints;
    redrawWindow(window.handle());
    EXPECT_EQ(paints, before + 1);
    EXPECT_FALSE(GetUpdateRect(window.handle(), nullptr, FALSE));
}

TEST_F(Helpers, AnimateWindowsShowsAndHides) {
    Window other;
    ASSERT_TRUE(other.create(kTestClass, popup()));
    HWND control = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                                   other.handle(), nullptr, nullptr, nullptr);
    ShowWindow(window.handle(), SW_SHOW);
    for (int effect : {0, 9}) {  // animated, and shown or hidden at once
        animateWindows(other.handle(), window.handle(), effect, effect, 50, control, nullptr);
        EXPECT_TRUE(IsWindowVisible(other.handle())) << effect;
        EXPECT_FALSE(IsWindowVisible(window.handle())) << effect;
        EXPECT_TRUE(IsWindowVisible(control)) << effect;  // shown again after the animation
        EXPECT_FALSE(GetWindowLongPtrA(other.handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) << effect;
        animateWindows(window.handle(), other.handle(), effect, effect, 50, nullptr, control);
        EXPECT_TRUE(IsWindowVisible(window.handle())) << effect;
        EXPECT_FALSE(IsWindowVisible(other.handle())) << effect;
    }
    animateWindows(nullptr, nullptr, 0, 0, 100, nullptr,
                   nullptr);  // nothing given: nothing happens
}

}  // namespace
}  // namespace karvelo::win32
