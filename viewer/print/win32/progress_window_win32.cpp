#include "viewer/print/win32/progress_window_win32.hpp"

#include <commctrl.h>

#include <string>

#include "common/win32/controls.hpp"
#include "common/win32/window_helpers.hpp"

namespace karvelo::print {
namespace {

constexpr int kClientWidth = 260;
constexpr int kClientHeight = 96;
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

}  // namespace

void Win32PrintProgress::open(int pages) {
    close();
    cancelled_ = false;
    INITCOMMONCONTROLSEX common{sizeof common, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&common);
    const win32::WindowClass cls{"KarveloPrintProgress", 0, true};
    if (!win32::registerWindowClass(cls)) return;
    const std::string title(kProgressTitle);
    const win32::WindowDef def =
        win32::centredWindow(title.c_str(), kStyle, 0, kClientWidth, kClientHeight, owner_);
    if (!window_.create(cls, def)) return;
    HWND hwnd = window_.handle();
    const std::string first = progressText(1, pages), cancel(kProgressCancel);
    const win32::ControlDef controls[] = {
        {"STATIC", first.c_str(), kIdText, 10, 10, 240, 16, WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
         font_},
        {PROGRESS_CLASSA, "", kIdBar, 10, 32, 240, 18, WS_VISIBLE, font_},
        {"BUTTON", cancel.c_str(), kIdCancel, 80, 62, 100, 24,
         WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, font_},
    };
    if (!win32::createControls(hwnd, controls)) {
        window_.destroy();
        return;
    }
    SendDlgItemMessageA(hwnd, kIdBar, PBM_SETRANGE32, 0, pages);
    // "Abbrechen", Esc, the close box and Alt+F4 all cancel the job.
    window_.on(WM_COMMAND, [this](WPARAM wParam, LPARAM) -> win32::Answer {
        const int id = LOWORD(wParam);
        if (id == kIdCancel || id == IDCANCEL) cancelled_ = true;
        return 0;
    });
    window_.on(WM_CLOSE, [this](WPARAM, LPARAM) -> win32::Answer {
        cancelled_ = true;
        return 0;
    });
    // The main window takes no commands while its list goes to the printer.
    if (owner_) ownerDisabled_ = !EnableWindow(owner_, FALSE);
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    SetFocus(GetDlgItem(hwnd, kIdCancel));
}

bool Win32PrintProgress::sending(int page, int pages) {
    HWND hwnd = window_.handle();
    // A window destroyed from outside cannot be asked any more: that ends the job as well.
    if (!hwnd) return !cancelled_ && !ownerDisabled_;
    const std::string text = progressText(page, pages);
    SetDlgItemTextA(hwnd, kIdText, text.c_str());
    SendDlgItemMessageA(hwnd, kIdBar, PBM_SETPOS, page - 1, 0);
    if (onPage) onPage(hwnd, page);
    // What arrived while the last page was drawn: a click on "Abbrechen" among it. When the
    // program ends (WM_QUIT, posted again for the outer loop) the job is thrown away.
    if (!win32::pumpMessages(0, [hwnd](MSG& msg) { return IsDialogMessageA(hwnd, &msg) != FALSE; }))
        cancelled_ = true;
    return !cancelled_;
}

void Win32PrintProgress::close() {
    // The owner is usable again before this window goes, so that it gets the activation.
    if (ownerDisabled_ && IsWindow(owner_)) {
        EnableWindow(owner_, TRUE);
        SetActiveWindow(owner_);
    }
    ownerDisabled_ = false;
    window_.destroy();
}

}  // namespace karvelo::print
