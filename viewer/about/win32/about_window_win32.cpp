#include "viewer/about/win32/about_window_win32.hpp"

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/win32/controls.hpp"
#include "common/win32/modal_loop.hpp"
#include "common/win32/window.hpp"
#include "common/win32/window_helpers.hpp"
#include "viewer/about/about.hpp"
#include "viewer/about/info_texts.hpp"

namespace karvelo {
namespace {

const win32::WindowClass kAboutClass{"KarveloAboutWindow", 0, true};
const win32::WindowClass kCopyrightClass{"KarveloCopyrightWindow", 0, true};
// White, the same colour as the text control inside it.
const win32::WindowClass kScrollAreaClass{"KarveloScrollArea", RGB(255, 255, 255)};
// The time given to every animation between two windows.
constexpr int kSwitchMs = 200;
// Text colour of the two link labels.
constexpr COLORREF kLinkColour = RGB(255, 0, 0);

// Attaches a tooltip to `control`. The control's handle is the tool id (TTF_IDISHWND), and
// TTF_SUBCLASS lets the tooltip watch the control's mouse messages itself. Nothing is attached
// when the tooltip window cannot be created.
void addTooltip(HWND owner, HWND control, const char* text) {
    HWND tip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0,
                               0, 0, 0, owner, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!tip) return;
    TTTOOLINFOA tool{};
    // The first version's size, which needs none of the later fields.
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<char*>(text);
    SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

// A white area of `innerHeight` pixels that scrolls vertically in steps of `step`.
class ScrollArea {
  public:
    // The handlers are registered before creation so that they are active from the window's first
    // messages. The range 0 to innerHeight - 1 with a page of the visible height limits the
    // position: with 1200 and 250 the position runs from 0 to 1199 - 250 + 1 = 950.
    bool create(HWND parent, int x, int y, int width, int height, int innerHeight, int step) {
        step_ = step;
        area_.on(WM_VSCROLL, [this](WPARAM wParam, LPARAM) -> win32::Answer {
            scroll(LOWORD(wParam));
            return 0;
        });
        area_.on(WM_MOUSEWHEEL, [this](WPARAM wParam, LPARAM) -> win32::Answer {
            // Any positive delta is one line up, and any other delta is one line down, whatever
            // its size.
            scroll(GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? SB_LINEUP : SB_LINEDOWN);
            return 0;
        });
        // Static controls inside the area ask the area for their colours, so they are painted
        // through the area's own white ControlColours.
        area_.on(WM_CTLCOLORSTATIC, [this](WPARAM wParam, LPARAM lParam) -> win32::Answer {
            return colours_.paint(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        });
        if (!area_.create(kScrollAreaClass, {"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, x, y, width,
                                             height, parent})) {
            return false;
        }
        SCROLLINFO info{sizeof info,
                        SIF_RANGE | SIF_PAGE | SIF_POS,
                        0,
                        innerHeight - 1,
                        static_cast<UINT>(height),
                        0,
                        0};
        SetScrollInfo(area_.handle(), SB_VERT, &info, TRUE);
        return true;
    }
    HWND handle() const { return area_.handle(); }
    win32::ControlColours& colours() { return colours_; }

  private:
    // scrollPosition derives the new position from the request, the thumb's track position and the
    // step; no value means the request is ignored. The content moves by the difference: going from
    // 0 to 20 shifts the children up 20 pixels (dy = 0 - 20), and the uncovered strip is
    // invalidated and erased.
    void scroll(int request) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        GetScrollInfo(area_.handle(), SB_VERT, &info);
        const std::optional<int> target =
            win32::scrollPosition(info, request, info.nTrackPos, step_);
        if (!target) return;
        const int pos = *target;
        if (pos == info.nPos) return;
        ScrollWindowEx(area_.handle(), 0, info.nPos - pos, nullptr, nullptr, nullptr, nullptr,
                       SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
        // Only the position is written back; the range and page set at creation stay.
        info.fMask = SIF_POS;
        info.nPos = pos;
        SetScrollInfo(area_.handle(), SB_VERT, &info, TRUE);
    }

    win32::Window area_;
    win32::ControlColours colours_{RGB(255, 255, 255)};
    // Replaced by create().
    int step_ = 20;
};

void showCopyrightWindow(HWND about, const AboutWindowPorts& ports, const std::string& text,
                         const AboutWindowHooks& hooks) {
    SetWindowPos(about, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    win32::Window window;
    bool done = false;
    window.on(WM_COMMAND, [&](WPARAM wParam, LPARAM) -> win32::Answer {
        // Other notifications go to default handling; only clicks on OK or Cancel end the window.
        if (HIWORD(wParam) != BN_CLICKED) return std::nullopt;
        if (LOWORD(wParam) == kIdCopyrightOk || LOWORD(wParam) == IDCANCEL) done = true;
        return 0;
    });
    // Alt+F4 and WM_CLOSE end it like "OK", so the about window is shown again.
    window.on(WM_CLOSE, [&](WPARAM, LPARAM) -> win32::Answer {
        done = true;
        return 0;
    });
    const std::string title(kCopyrightTitle);
    if (!window.create(kCopyrightClass,
                       win32::centredWindow(title.c_str(), WS_POPUP | WS_CAPTION,
                                            WS_EX_CONTROLPARENT, 500, 300, about))) {
        SetWindowPos(about, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        return;
    }
    ScrollArea area;
    if (area.create(window.handle(), 10, 4, 480, 250, 1200, 20)) {
        const win32::ControlDef inner[] = {
            {"STATIC", text.c_str(), kIdCopyrightText, 4, 4, 450, 1192,
             WS_VISIBLE | SS_LEFT | SS_NOPREFIX, ports.font, std::nullopt, RGB(255, 255, 255)},
        };
        win32::createControls(area.handle(), inner, &area.colours());
    }
    const win32::ControlDef controls[] = {
        {"BUTTON", "OK", kIdCopyrightOk, 190, 270, 120, 24,
         WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, ports.boldFont},
    };
    win32::createControls(window.handle(), controls);

    win32::animateWindows(window.handle(), about, 3, 2, kSwitchMs, nullptr, nullptr);
    SetWindowPos(window.handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    win32::removeMoveCommand(window.handle());
    SetForegroundWindow(window.handle());
    SetFocus(GetDlgItem(window.handle(), kIdCopyrightOk));
    if (hooks.copyrightShown) hooks.copyrightShown(window.handle());

    // The loop ends when `done` is set or the window is destroyed; in the second case there is
    // nothing to animate away, so the about window is just shown again.
    const win32::ModalEnd end = win32::runModalLoop(window.handle(), [&] { return done; });
    if (end != win32::ModalEnd::WindowGone) {
        win32::animateWindows(about, window.handle(), 3, 2, kSwitchMs, nullptr, nullptr);
    } else {
        ShowWindow(about, SW_SHOW);
    }
    // Destroyed only after the animation back, which still uses its handle.
    window.destroy();
    // The about window may be gone by now; it is then left alone.
    if (IsWindow(about)) {
        SetActiveWindow(about);
        SetWindowPos(about, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
}

}  // namespace

// Everything the window shows is computed before the window exists. The strings stay in locals
// because the control definitions keep c_str pointers into them until createControls has run.
void showAboutWindow(HWND parentWindow, const AboutWindowPorts& ports,
                     const AboutWindowHooks& hooks) {
    const std::string setupDate = setupDateText(ports.registry);
    const InfoTexts texts = buildInfoTexts(ports.measuring, ports.pointSize);
    const std::string maker = makerAddress(), programPage = programPageAddress();

    win32::Window window;
    win32::ControlColours colours(std::nullopt);
    bool done = false;
    bool inCopyright = false;
    const auto openAddress = [&](const std::string& address) {
        openLink(ports.registry, ports.shell, address);
    };
    window.on(WM_COMMAND, [&](WPARAM wParam, LPARAM) -> win32::Answer {
        const int code = HIWORD(wParam);
        switch (LOWORD(wParam)) {
            case kIdAboutOk:
            case IDCANCEL:  // Esc
                // Only a click ends the window; other notifications with these ids are consumed.
                if (code == BN_CLICKED) done = true;
                return 0;
            case kIdAboutCopyright:
                // A second click while the Copyright window is open waits for nobody.
                if (code == BN_CLICKED && !inCopyright) {
                    inCopyright = true;
                    showCopyrightWindow(window.handle(), ports, texts.copyright, hooks);
                    inCopyright = false;
                }
                return 0;
            // The labels send STN_CLICKED because of SS_NOTIFY. openLink's result is ignored, so a
            // link that fails to open shows nothing.
            case kIdMakerLink:
                if (code == STN_CLICKED) openAddress(maker);
                return 0;
            case kIdProgramLink:
                if (code == STN_CLICKED) openAddress(programPage);
                return 0;
        }
        // Other commands go to default handling.
        return std::nullopt;
    });
    window.on(WM_CLOSE, [&](WPARAM, LPARAM) -> win32::Answer {
        done = true;
        return 0;
    });
    const auto paintControl = [&](WPARAM wParam, LPARAM lParam) -> win32::Answer {
        return colours.paint(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    };
    // Static controls and buttons (the group boxes among them) both ask the window for their
    // colours, so all of them are painted through the same ControlColours.
    window.on(WM_CTLCOLORSTATIC, paintControl);
    window.on(WM_CTLCOLORBTN, paintControl);

    const std::string title(kAboutTitle);
    if (!window.create(kAboutClass,
                       win32::centredWindow(title.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                            WS_EX_CONTROLPARENT, 500, 542, parentWindow))) {
        return;
    }

    const std::string frameCaption(kAboutFrameCaption);
    // Fixed pixel positions in a 500 by 542 window. The group boxes with id -1 frame the sections,
    // and the text control is 484 wide, the width the about text was laid out to.
    std::vector<win32::ControlDef> controls = {
        {"BUTTON", frameCaption.c_str(), -1, 2, 2, 496, 134, WS_VISIBLE | BS_GROUPBOX, ports.font},
        {"BUTTON", "Kontakt über ...", -1, 2, 168, 496, 32, WS_VISIBLE | BS_GROUPBOX, ports.font},
        {"STATIC", maker.c_str(), kIdMakerLink, 10, 182, 300, 14,
         WS_VISIBLE | SS_LEFT | SS_NOTIFY | SS_NOPREFIX, ports.font, kLinkColour},
        {"BUTTON", "zur Programmseite ...", -1, 2, 200, 496, 32, WS_VISIBLE | BS_GROUPBOX,
         ports.font},
        {"STATIC", programPage.c_str(), kIdProgramLink, 10, 214, 480, 14,
         WS_VISIBLE | SS_LEFT | SS_NOTIFY | SS_NOPREFIX, ports.font, kLinkColour},
        {"BUTTON", "", -1, 2, 230, 496, 256, WS_VISIBLE | BS_GROUPBOX, ports.font},
        {"STATIC", texts.about.c_str(), kIdAboutText, 10, 244, 484, 240,
         WS_VISIBLE | SS_LEFT | SS_NOPREFIX, ports.font},
        {"BUTTON", "", -1, 2, 486, 496, 52, WS_VISIBLE | BS_GROUPBOX, ports.font},
        {"BUTTON", "OK", kIdAboutOk, 10, 504, 100, 24, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
         ports.boldFont},
        {"BUTTON", "Copyright", kIdAboutCopyright, 390, 504, 100, 24,
         WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, ports.boldFont},
    };
    // Kept in a local because the row controls point into its strings. Each row becomes a label at
    // x 10, 90 wide, a centred colon at 100, and the value at 110 with the row's own width.
    const std::vector<AboutRow> rows = aboutRows(setupDate);
    for (const AboutRow& row : rows) {
        controls.push_back({"STATIC", row.label.c_str(), -1, 10, row.y, 90, 14,
                            WS_VISIBLE | SS_LEFT | SS_NOPREFIX, ports.font});
        controls.push_back(
            {"STATIC", ":", -1, 100, row.y, 10, 14, WS_VISIBLE | SS_CENTER, ports.font});
        controls.push_back({"STATIC", row.value.c_str(), -1, 110, row.y, row.valueWidth, 14,
                            WS_VISIBLE | SS_LEFT | SS_NOPREFIX, ports.font});
    }
    win32::createControls(window.handle(), controls, &colours);
    // Tooltips go on the two links and on OK.
    addTooltip(window.handle(), GetDlgItem(window.handle(), kIdMakerLink), kLinkTooltip.data());
    addTooltip(window.handle(), GetDlgItem(window.handle(), kIdProgramLink), kLinkTooltip.data());
    addTooltip(window.handle(), GetDlgItem(window.handle(), kIdAboutOk), kOkTooltip.data());

    // The parent may be null; only the calls after the loop check it.
    win32::animateWindows(window.handle(), parentWindow, 3, 1, kSwitchMs, nullptr, nullptr);
    SetWindowPos(window.handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    win32::removeMoveCommand(window.handle());
    SetFocus(GetDlgItem(window.handle(), kIdAboutOk));
    if (hooks.aboutShown) hooks.aboutShown(window.handle());

    const win32::ModalEnd end = win32::runModalLoop(window.handle(), [&] { return done; });
    if (end != win32::ModalEnd::WindowGone) {
        win32::animateWindows(parentWindow, window.handle(), 1, 1, kSwitchMs, nullptr, nullptr);
    } else if (parentWindow) {
        ShowWindow(parentWindow, SW_SHOW);
    }
    window.destroy();
    // Activation goes back to the parent only if it still exists.
    if (parentWindow && IsWindow(parentWindow)) SetActiveWindow(parentWindow);
}

}  // namespace karvelo
