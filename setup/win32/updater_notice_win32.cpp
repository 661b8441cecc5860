/*
 * Shows a small always-on-top notice until a tick counter says enough time has passed or the
 * window is asked to close. The notice text is laid out beforehand with the same face, size and
 * weight as the font given to the one static control, so the control shows it exactly as measured.
 * A timer keeps the modal loop waking; after each pass, the loop feeds the current tick count to
 * NoticeSeconds, and stops once that reports true or WM_CLOSE has set `closed`.
 */
#include "setup/win32/updater_notice_win32.hpp"

#include <string>

#include "common/text_layout.hpp"
#include "common/win32/controls.hpp"
#include "common/win32/gdi.hpp"
#include "common/win32/modal_loop.hpp"
#include "common/win32/window.hpp"
#include "common/win32/window_helpers.hpp"
#include "common/window_rules.hpp"
#include "setup/start_sequence.hpp"

namespace karvelo::setup {
namespace {

const win32::WindowClass kNoticeClass{"KarveloUpdaterNotice", 0, true};
constexpr int kTextId = 1;
constexpr UINT_PTR kTimerId = 1;
// The timer wakes the window's loop at least this often, so the seconds are counted
// even when nothing else happens.
constexpr UINT kTimerStepMs = 500;

}  // namespace

bool showUpdaterNotice(TextMeasuring& measuring, int dpi, const UpdaterNoticeHooks& hooks) {
    // Scales 8 points to `dpi`, and both the layout and the font use this same value, so the
    // pre-broken lines match what the control draws.
    const int points = scaledPointSize(8, dpi);
    const std::string text = layoutText(measuring, kUpdaterNoticeText, kUpdaterNoticeTextWidth,
                                        "Arial", points, FontStyle::Bold);
    const win32::Font font = win32::createFont({.face = "Arial", .points = points, .bold = true});

    win32::Window window;
    bool closed = false;
    // Alt+F4 and WM_CLOSE end the notice early; the updater's start still counts.
    window.on(WM_CLOSE, [&](WPARAM, LPARAM) -> std::optional<LRESULT> {
        closed = true;
        return 0;
    });
    // WS_CAPTION without WS_SYSMENU gives a title bar with no system menu or close box.
    constexpr DWORD kStyle = WS_POPUP | WS_CAPTION;
    const std::string caption(kUpdaterNoticeCaption);
    if (!window.create(kNoticeClass,
                       win32::centredWindow(caption.c_str(), kStyle, WS_EX_TOPMOST,
                                            kUpdaterNoticeWidth, kUpdaterNoticeHeight))) {
        // Creation failure is the only false result.
        return false;
    }
    const win32::ControlDef controls[] = {
        {"STATIC", text.c_str(), kTextId, 10, 3, kUpdaterNoticeTextWidth, 44,
         WS_VISIBLE | SS_LEFT | SS_NOPREFIX, font},
    };
    win32::createControls(window.handle(), controls);
    ShowWindow(window.handle(), SW_SHOW);
    UpdateWindow(window.handle());
    // Without these wake-ups, the loop would wait for input and the count could stall on an idle
    // screen.
    SetTimer(window.handle(), kTimerId, kTimerStepMs, nullptr);
    if (hooks.shown) hooks.shown(window.handle());

    // Counting starts from the moment the notice is on screen and the hook has run.
    NoticeSeconds seconds(GetTickCount());
    bool counted = false;
    win32::runModalLoop(window.handle(), [&] { return counted || closed; },
                        {.before = [](MSG&) { return false; },
                         .after = [&] { counted = seconds.event(GetTickCount()); }});
    // KillTimer runs only while the handle still names a window.
    if (IsWindow(window.handle())) KillTimer(window.handle(), kTimerId);
    window.destroy();
    return true;
}

}  // namespace karvelo::setup
