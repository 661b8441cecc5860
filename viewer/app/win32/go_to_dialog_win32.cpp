/*
 * Runs the "gehe zu ..." window as a modal dialog built by hand: a window of its own class, a
 * hint, one edit field and two buttons. The message handlers only record an outcome (OK or cancel)
 * and never destroy the window, and the modal loop runs until that outcome is set. Meanwhile the
 * owner is disabled. It is enabled again and activated before the window is destroyed. The field's
 * text is captured in WM_DESTROY, and it is returned only when the loop ended normally with OK.
 */
#include "viewer/app/win32/go_to_dialog_win32.hpp"

#include "common/win32/controls.hpp"
#include "common/win32/modal_loop.hpp"
#include "common/win32/window.hpp"
#include "common/win32/window_helpers.hpp"
#include "viewer/app/go_to.hpp"

namespace karvelo {
namespace {

const win32::WindowClass kGoToClass{"KarveloGoTo", 0, true};
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr int kClientWidth = 360, kClientHeight = 104;

}  // namespace

std::optional<std::string> Win32GoToDialog::run() {
    // Without the class nothing can be shown; the result is the same as a cancel.
    if (!win32::registerWindowClass(kGoToClass)) return std::nullopt;
    win32::Window dialog;
    // Shared between the handlers and the loop's end condition: the loop runs while this is Open.
    enum class Outcome { Open, Ok, Cancel } outcome = Outcome::Open;
    std::string typed;
    dialog.on(WM_COMMAND, [&](WPARAM wParam, LPARAM) -> win32::Answer {
        switch (LOWORD(wParam)) {
            case IDOK:  // Return
            case kIdOk:
                outcome = Outcome::Ok;
                return 0;
            case IDCANCEL:  // Esc
            case kIdCancel:
                outcome = Outcome::Cancel;
                return 0;
            default:
                // Other commands, such as notifications from the edit field, go on to default
                // handling.
                return std::nullopt;
        }
    });
    // Handled here so that Alt+F4 and the close box only end the loop like "Abbrechen"; the window
    // itself is destroyed after the loop by dialog.destroy().
    dialog.on(WM_CLOSE, [&](WPARAM, LPARAM) -> win32::Answer {
        outcome = Outcome::Cancel;
        return 0;
    });
    // However the window goes, the field is read while it still exists.
    dialog.on(WM_DESTROY, [&](WPARAM, LPARAM) -> win32::Answer {
        typed = win32::windowText(GetDlgItem(dialog.handle(), kIdText));
        return std::nullopt;
    });

    // Kept in named strings because the window and its controls are created from their c_str()
    // pointers.
    const std::string title(kGoToTitle), hint(kGoToHint);
    if (!dialog.create(kGoToClass, win32::centredWindow(title.c_str(), kStyle, WS_EX_CONTROLPARENT,
                                                        kClientWidth, kClientHeight, owner_))) {
        return std::nullopt;
    }
    const DWORD shown = WS_VISIBLE | WS_TABSTOP;
    const win32::ControlDef controls[] = {
        {"STATIC", hint.c_str(), -1, 10, 8, 340, 28, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, font_},
        {"EDIT", "", kIdText, 10, 40, 340, 20, shown | WS_BORDER | ES_AUTOHSCROLL, font_},
        {"BUTTON", "OK", kIdOk, 10, 70, 160, 24, shown | BS_DEFPUSHBUTTON, font_},
        {"BUTTON", "Abbrechen", kIdCancel, 190, 70, 160, 24, shown | BS_PUSHBUTTON, font_},
    };
    if (!win32::createControls(dialog.handle(), controls)) return std::nullopt;
    // Limits the field to 40 characters.
    SendDlgItemMessageA(dialog.handle(), kIdText, EM_LIMITTEXT, 40, 0);

    // EnableWindow returns nonzero if the owner was already disabled; in that case, or with no
    // owner, the owner is left disabled at the end.
    const bool ownerWasEnabled = owner_ && !EnableWindow(owner_, FALSE);
    ShowWindow(dialog.handle(), SW_SHOW);
    SetFocus(GetDlgItem(dialog.handle(), kIdText));
    // Called before the loop starts, so a test can post its keys and clicks, and they are handled
    // in the loop.
    if (onShown) onShown(dialog.handle());
    const win32::ModalEnd end =
        win32::runModalLoop(dialog.handle(), [&] { return outcome != Outcome::Open; });
    // The owner is usable again before this window goes, so that it gets the activation.
    if (ownerWasEnabled && IsWindow(owner_)) {
        EnableWindow(owner_, TRUE);
        SetActiveWindow(owner_);
    }
    dialog.destroy();
    // An end other than Done, or a loop left without OK, gives nothing, even if text was typed.
    if (end != win32::ModalEnd::Done || outcome != Outcome::Ok) return std::nullopt;
    return typed;
}

}  // namespace karvelo
