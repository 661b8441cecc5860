// The updater notice as a real window: its caption, its laid-out text, its size and place,
// the five seconds it stays, and its early ends through window messages.
#include <windows.h>

#include <gtest/gtest.h>

#include "common/testing/win32/gui_driver.hpp"
#include "common/text_measurer.hpp"
#include "common/win32/window.hpp"
#include "setup/start_sequence.hpp"
#include "setup/win32/updater_notice_win32.hpp"

namespace karvelo::setup {
namespace {

struct Shown {
    std::string caption, text;
    RECT client{};
    bool topmost = false;
    bool systemMenu = true;
};

// Wine under Xvfb, with no window manager, waits up to two seconds for a window it hides
// or destroys to be withdrawn; the time measured includes that.
constexpr DWORD kTeardownMs = 2500;

// Shows the notice; `onShown` may send messages to it. Returns the time from its showing
// to its end, in ms.
DWORD showNotice(Shown& shown, const std::function<void(HWND)>& onShown) {
    const auto measuring = makeSystemTextMeasuring();
    DWORD start = 0;
    const bool opened = showUpdaterNotice(*measuring, 96, {[&](HWND window) {
        start = GetTickCount();
        shown.caption = win32::windowText(window);
        shown.text = win32::windowText(GetDlgItem(window, 1));
        GetClientRect(window, &shown.client);
        const LONG_PTR ex = GetWindowLongPtrA(window, GWL_EXSTYLE);
        const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
        shown.topmost = (ex & WS_EX_TOPMOST) != 0;
        shown.systemMenu = (style & WS_SYSMENU) != 0;
        if (onShown) onShown(window);
    }});
    EXPECT_TRUE(opened);
    return GetTickCount() - start;
}

TEST(UpdaterNoticeWindow, StaysAboutFiveSecondsOnTopWithItsWrappedText) {
    Shown shown;
    const DWORD ms = showNotice(shown, nullptr);
    EXPECT_GE(ms, 4900u);
    EXPECT_LE(ms, 5600u + kTeardownMs);
    EXPECT_EQ(shown.caption, kUpdaterNoticeCaption);
    EXPECT_EQ(shown.client.right, kUpdaterNoticeWidth);
    EXPECT_EQ(shown.client.bottom, kUpdaterNoticeHeight);
    EXPECT_TRUE(shown.topmost);
    EXPECT_FALSE(shown.systemMenu);
    // Broken into lines for 340 pixels; the words themselves are unchanged.
    EXPECT_NE(shown.text.find('\r'), std::string::npos);
    std::string words;
    for (const char c : shown.text) {
        const bool blank = c == ' ' || c == '\r';
        if (!blank)
            words += c;
        else if (!words.empty() && words.back() != ' ')
            words += ' ';
    }
    EXPECT_EQ(words, kUpdaterNoticeText);
}

TEST(UpdaterNoticeWindow, EndsEarlyOnCloseAndAltF4) {
    for (const auto& way :
         karvelo::testing::closeWays(karvelo::testing::kByAltF4 | karvelo::testing::kByCloseBox |
                                     karvelo::testing::kByCloseMessage)) {
        SCOPED_TRACE(way.name);
        Shown shown;
        HWND notice = nullptr;
        const DWORD ms = showNotice(shown, [&](HWND window) {
            notice = window;
            way.close({window});
        });
        EXPECT_LT(ms, 500u + kTeardownMs);
        EXPECT_FALSE(IsWindow(notice));
    }
}

}  // namespace
}  // namespace karvelo::setup
