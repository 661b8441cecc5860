/*
 * Runs the setup's progress window and its yes/no question window. Win32ProgressWindow::open
 * creates a caption-only window with two bars running from 0 to 100 and a status line. Each setter
 * changes one control and then pumps waiting messages, so the change is drawn at once. askQuestion
 * builds a separate modal window with Ja and Nein and returns 6 for Ja, 7 for Nein or any other
 * way out, and 0 only when its window cannot be made. askToStart places such a question over the
 * progress window together with its small picture.
 */
#include "setup/win32/progress_window_win32.hpp"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "common/win32/controls.hpp"
#include "common/win32/modal_loop.hpp"
#include "common/win32/system_libraries.hpp"
#include "common/win32/window_helpers.hpp"
#include "setup/win32/setup_windows_kit_win32.hpp"

namespace karvelo::setup {
namespace {

const win32::WindowClass kProgressClass{"KarveloSetupProgress", 0, true};
const win32::WindowClass kQuestionClass{"KarveloSetupQuestion", 0, true};
constexpr DWORD kCaptionOnly = WS_POPUP | WS_CAPTION;

}  // namespace

int askQuestion(const QuestionWindow& q) {
    // A width below 270, or a height below 140 with an image or 80 without, is raised to that
    // minimum.
    const int width = std::max(q.width, 270);
    const int height = std::max(q.height, q.image ? 140 : 80);
    win32::Window window;
    // 0 means unanswered and keeps the modal loop running.
    int answer = 0;
    window.on(WM_COMMAND, [&](WPARAM wParam, LPARAM) -> win32::Answer {
        if (HIWORD(wParam) != BN_CLICKED) return std::nullopt;
        if (LOWORD(wParam) == Win32ProgressWindow::kIdYes) answer = 6;
        if (LOWORD(wParam) == Win32ProgressWindow::kIdNo || LOWORD(wParam) == IDCANCEL) answer = 7;
        return 0;
    });
    window.on(WM_CLOSE, [&](WPARAM, LPARAM) -> win32::Answer {
        answer = 7;
        return 0;
    });
    // It stays beside the progress window: dragging its title bar does not move it.
    window.on(WM_SYSCOMMAND, [](WPARAM wParam, LPARAM) -> win32::Answer {
        // The low four bits of the command are masked off before comparing, as the system uses
        // them itself.
        if ((wParam & 0xFFF0) == SC_MOVE) return 0;
        return std::nullopt;
    });
    const std::string caption(q.caption);
    win32::WindowDef frame = win32::centredWindow(caption.c_str(), kCaptionOnly,
                                                  kSetupWindowExStyle, width, height, q.owner);
    // Only a position with both coordinates non-negative replaces the centred one.
    if (q.x >= 0 && q.y >= 0) {
        frame.x = q.x;
        frame.y = q.y;
    }
    if (!window.create(kQuestionClass, frame)) {
        return 0;
    }
    const HWND hwnd = window.handle();
    const auto font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    const std::string text = fieldLineBreaks(q.text);
    // With an image, the text starts to the right of the 40-pixel image column. For width 270 it
    // runs from 60 with 190 pixels; without an image it runs from 10 with 250.
    const int textX = q.image ? 60 : 10;
    const int textWidth = q.image ? width - 80 : width - 20;
    // The two 120-pixel buttons sit on either side of the centre, 10 pixels apart and 34 pixels
    // above the bottom. For width 270, Ja is at 10 and Nein at 140.
    const win32::ControlDef controls[] = {
        {"STATIC", text.c_str(), Win32ProgressWindow::kIdText, textX, 2, textWidth, height - 40,
         WS_VISIBLE | SS_LEFT | SS_NOPREFIX, font},
        {"BUTTON", "Ja", Win32ProgressWindow::kIdYes, width / 2 - 125, height - 34, 120, 24,
         WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, font},
        {"BUTTON", "Nein", Win32ProgressWindow::kIdNo, width / 2 + 5, height - 34, 120, 24,
         WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, font},
    };
    win32::createControls(hwnd, controls);
    // The image control is 40 x 100, the size the progress window scales its picture to.
    if (q.image) {
        const win32::ControlDef image[] = {
            {"STATIC", "", Win32ProgressWindow::kIdImage, 10, 2, 40, 100, WS_VISIBLE | SS_BITMAP},
        };
        win32::createControls(hwnd, image);
        SendMessageA(GetDlgItem(hwnd, Win32ProgressWindow::kIdImage), STM_SETIMAGE, IMAGE_BITMAP,
                     reinterpret_cast<LPARAM>(q.image));
    }
    // A topmost question stays above other windows.
    if (q.topmost) SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    SetFocus(GetDlgItem(hwnd, Win32ProgressWindow::kIdYes));
    if (q.onShown) q.onShown(hwnd);

    win32::ModalHooks loop;
    // Cancel keys answer Nein, and messages for other windows pass on.
    loop.before = [&](MSG& msg) {
        if (msg.hwnd != hwnd && !IsChild(hwnd, msg.hwnd)) return false;
        if (win32::isCancelKey(msg)) {
            answer = 7;
            return true;
        }
        return IsDialogMessageA(hwnd, &msg) != FALSE;
    };
    const win32::ModalEnd end = win32::runModalLoop(
        hwnd, [&] { return answer != 0; }, loop);
    window.destroy();
    // A question whose window went another way counts as answered with "Nein".
    return end == win32::ModalEnd::Done ? answer : 7;
}

// The picture is scaled to 40 x 100 once. Invalid bytes give an empty bitmap, since scaledBitmap
// returns empty for a null source.
Win32ProgressWindow::Win32ProgressWindow(HWND owner, HFONT font, std::string_view picture1)
    : owner_(owner), font_(font), smallPicture_(scaledBitmap(bitmapFromBmp(picture1), 40, 100)) {}

bool Win32ProgressWindow::open() {
    initCommonControls(ICC_PROGRESS_CLASS);
    // The installation runs to its end: closing the window in between is not offered.
    window_.on(WM_CLOSE, [](WPARAM, LPARAM) -> win32::Answer { return 0; });
    if (!window_.create(kProgressClass,
                        win32::centredWindow("Installationsfortschritt ...", kCaptionOnly,
                                             kSetupWindowExStyle, 300, 50, owner_))) {
        return false;
    }
    const HWND hwnd = window_.handle();
    constexpr DWORD kBar = WS_VISIBLE | PBS_SMOOTH;
    const win32::ControlDef controls[] = {
        {PROGRESS_CLASSA, "", kIdOverall, 4, 2, 292, 12, kBar},
        {PROGRESS_CLASSA, "", kIdDetail, 4, 18, 292, 12, kBar},
        {"STATIC", "", kIdStatus, 4, 32, 292, 14, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, font_},
    };
    if (!win32::createControls(hwnd, controls)) {
        window_.destroy();
        return false;
    }
    // Both bars get the range 0 to 100, which setOverall and setDetail clamp to.
    for (const int bar : {kIdOverall, kIdDetail})
        SendMessageA(GetDlgItem(hwnd, bar), PBM_SETRANGE32, 0, 100);
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    // Pumping once lets the window paint before the caller's work begins.
    win32::pumpMessages();
    return true;
}

void Win32ProgressWindow::setCaption(std::string_view caption) {
    SetWindowTextA(window_.handle(), std::string(caption).c_str());
    win32::pumpMessages();
}

void Win32ProgressWindow::setStatus(std::string_view status) {
    SetDlgItemTextA(window_.handle(), kIdStatus, std::string(status).c_str());
    win32::pumpMessages();
}

void Win32ProgressWindow::setOverall(int percent) {
    // Values outside 0..100 are clamped: 130 shows as 100 and -5 as 0.
    SendDlgItemMessageA(window_.handle(), kIdOverall, PBM_SETPOS, std::clamp(percent, 0, 100), 0);
    win32::pumpMessages();
}

void Win32ProgressWindow::setDetail(int percent) {
    SendDlgItemMessageA(window_.handle(), kIdDetail, PBM_SETPOS, std::clamp(percent, 0, 100), 0);
    win32::pumpMessages();
}

int Win32ProgressWindow::askToStart(std::string_view text) {
    RECT at{};
    // Without a progress window the rectangle stays zero, so the question appears at (16, 80),
    // which still counts as an explicit position.
    if (window_.handle()) GetWindowRect(window_.handle(), &at);
    QuestionWindow q;
    q.owner = owner_;
    q.width = 270;
    q.height = 150;
    q.x = at.left + 16;
    q.y = at.top + 80;
    q.caption = "Karvelo ...";
    q.text = text;
    // The picture may be empty, and then the question uses its text-only layout; a height of 150
    // already exceeds both minimums.
    q.image = smallPicture_.get();
    q.topmost = true;
    q.onShown = onQuestion;
    return askQuestion(q);
}

}  // namespace karvelo::setup
