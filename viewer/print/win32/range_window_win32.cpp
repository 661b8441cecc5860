/*
 * Runs the print-range window as a modal loop over its owner. It creates a centred popup with two
 * number fields and two buttons, then turns clicks, Return, cancel keys and F1 into a local
 * outcome that ends the loop. RangeWindowLogic decides what a click or Return means, and which
 * button carries the default mark as focus moves; controlOf and idOf translate between its
 * RangeControl values and the control numbers. The two field texts are read back into a TypedRange
 * only when the outcome is Accepted; otherwise the result is empty.
 */
#include "viewer/print/win32/range_window_win32.hpp"

#include <array>

#include "common/win32/controls.hpp"
#include "common/win32/modal_loop.hpp"
#include "common/win32/window.hpp"
#include "common/win32/window_helpers.hpp"

namespace karvelo::print {
namespace {

constexpr int kClientWidth = 200;
constexpr int kClientHeight = 140;
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

// A window that is not a direct child of this window, or that has an unknown control number, gives
// None, so focus elsewhere never moves the default mark.
RangeControl controlOf(HWND window, HWND focus) {
    if (!focus || GetParent(focus) != window) return RangeControl::None;
    switch (GetDlgCtrlID(focus)) {
        case Win32RangeWindow::kIdFrom:
            return RangeControl::FromField;
        case Win32RangeWindow::kIdTo:
            return RangeControl::ToField;
        case Win32RangeWindow::kIdDone:
            return RangeControl::DoneButton;
        case Win32RangeWindow::kIdCancel:
            return RangeControl::CancelButton;
        default:
            return RangeControl::None;
    }
}

// The inverse of controlOf; None gives 0, which setDefaultMark never passes on because it returns
// early for anything but the two buttons.
int idOf(RangeControl control) {
    switch (control) {
        case RangeControl::FromField:
            return Win32RangeWindow::kIdFrom;
        case RangeControl::ToField:
            return Win32RangeWindow::kIdTo;
        case RangeControl::DoneButton:
            return Win32RangeWindow::kIdDone;
        case RangeControl::CancelButton:
            return Win32RangeWindow::kIdCancel;
        case RangeControl::None:
            break;
    }
    return 0;
}

// Only buttons carry the default mark; a field keeps its style.
void setDefaultMark(HWND window, RangeControl control, bool on) {
    if (control != RangeControl::DoneButton && control != RangeControl::CancelButton) return;
    // The last argument TRUE makes the button redraw at once, so the mark change is visible
    // without waiting for another paint.
    SendMessageA(GetDlgItem(window, idOf(control)), BM_SETSTYLE,
                 on ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

}  // namespace

std::optional<TypedRange> Win32RangeWindow::run() {
    const win32::WindowClass cls{"KarveloPrintRange", RGB(255, 255, 255), true};
    // Both early returns happen before the owner is disabled, so a failure leaves the owner
    // usable.
    if (!win32::registerWindowClass(cls)) return std::nullopt;
    win32::Window window;
    if (!window.create(cls, win32::centredWindow("Druckauswahl ...", kStyle, 0, kClientWidth,
                                                 kClientHeight, owner_))) {
        return std::nullopt;
    }
    HWND hwnd = window.handle();

    constexpr DWORD kText = WS_VISIBLE;
    constexpr DWORD kField = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL;
    constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    // Labels take id -1 because nothing looks them up. The fields are ES_NUMBER and every control
    // gets the same font; positions are in the 200 by 140 client area.
    const std::array<win32::ControlDef, 7> controls{{
        {"STATIC", "Wählen Sie hier bitte die Start- und Endezeile für den Ausdruck aus.", -1, 10,
         0, 180, 28, kText, font_},
        {"STATIC", "ab  Zeile\t:", -1, 10, 34, 100, 14, kText | SS_NOPREFIX, font_},
        {"STATIC", "bis Zeile\t:", -1, 10, 56, 100, 14, kText | SS_NOPREFIX, font_},
        {"EDIT", "", kIdFrom, 110, 31, 80, 20, kField, font_},
        {"EDIT", "", kIdTo, 110, 53, 80, 20, kField, font_},
        {"BUTTON", "Fertig", kIdDone, 10, 80, 180, 24, kButton, font_},
        {"BUTTON", "Abbrechen", kIdCancel, 10, 110, 180, 24, kButton, font_},
    }};
    if (!win32::createControls(hwnd, controls)) return std::nullopt;

    // Left only through its buttons and keys: no close command, no move command.
    DeleteMenu(GetSystemMenu(hwnd, FALSE), SC_CLOSE, MF_BYCOMMAND);
    win32::removeMoveCommand(hwnd);

    // The loop ends as soon as outcome leaves Open. The handlers only set it, and the fields are
    // read after the loop, while the controls still exist.
    enum class Outcome { Open, Accepted, Cancelled };
    Outcome outcome = Outcome::Open;
    // Alt+F4 and WM_CLOSE end the window as "Abbrechen" does.
    window.on(WM_CLOSE, [&](WPARAM, LPARAM) -> std::optional<LRESULT> {
        outcome = Outcome::Cancelled;
        return 0;
    });
    window.on(WM_COMMAND, [&](WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        // Other notifications, such as edits in the fields, return nullopt and are left unanswered
        // by this handler.
        if (HIWORD(wParam) != BN_CLICKED) return std::nullopt;
        // The clicked control is looked up through its id, so onClick gets the same RangeControl
        // values as the focus tracking.
        const auto action =
            RangeWindowLogic::onClick(controlOf(hwnd, GetDlgItem(hwnd, LOWORD(wParam))));
        if (action == RangeWindowLogic::Action::Accept) outcome = Outcome::Accepted;
        if (action == RangeWindowLogic::Action::Cancel) outcome = Outcome::Cancelled;
        return 0;
    });

    RangeWindowLogic logic;
    // Asks the logic which control lost and which gained the default mark for the current focus,
    // and restyles only those. It runs once after the first focus and again after every message in
    // the loop.
    auto follow = [&] {
        const auto change = logic.onFocus(controlOf(hwnd, GetFocus()));
        if (change.unmark != RangeControl::None) setDefaultMark(hwnd, change.unmark, false);
        if (change.mark != RangeControl::None) setDefaultMark(hwnd, change.mark, true);
    };

    // The owner is disabled for the whole modal run so that it cannot take input meanwhile; it is
    // enabled again after the loop.
    EnableWindow(owner_, FALSE);
    ShowWindow(hwnd, SW_SHOW);
    SetFocus(GetDlgItem(hwnd, kIdFrom));
    follow();
    // Runs after the first field has focus, so keys sent from here go to that field.
    if (onShown) onShown(hwnd);

    win32::ModalHooks hooks;
    hooks.before = [&](MSG& msg) {
        // Returning false lets messages for other windows pass unfiltered; only this window and
        // its controls are steered.
        if (msg.hwnd != hwnd && !IsChild(hwnd, msg.hwnd)) return false;
        // Return is handled before IsDialogMessageA, so the dialog manager's own Return handling
        // never runs. Returning true swallows the key.
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
            switch (logic.onReturn()) {
                case RangeWindowLogic::Action::FocusToField:
                    SetFocus(GetDlgItem(hwnd, kIdTo));
                    break;
                case RangeWindowLogic::Action::FocusDoneButton:
                    SetFocus(GetDlgItem(hwnd, kIdDone));
                    break;
                case RangeWindowLogic::Action::Accept:
                    outcome = Outcome::Accepted;
                    break;
                case RangeWindowLogic::Action::Cancel:
                    outcome = Outcome::Cancelled;
                    break;
                case RangeWindowLogic::Action::None:
                    break;
            }
            return true;
        }
        // Without a close command the system would ignore Alt+F4; it cancels like Escape.
        if (win32::isCancelKey(msg)) {
            outcome = Outcome::Cancelled;
            return true;
        }
        // F1 is the window's own key: the main window's keys do not reach it meanwhile.
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_F1) {
            if (help_) help_();
            return true;
        }
        // Characters that isRangeFieldKey rejects are swallowed here and never reach either field.
        if (msg.message == WM_CHAR && !isRangeFieldKey(static_cast<char>(msg.wParam))) return true;
        // Everything else goes through the dialog manager, which moves focus between the
        // WS_TABSTOP controls with Tab.
        return IsDialogMessageA(hwnd, &msg) != FALSE;
    };
    // After each message, focus may have moved, so the default mark follows it.
    hooks.after = follow;
    win32::runModalLoop(
        hwnd, [&] { return outcome != Outcome::Open; }, hooks);

    std::optional<TypedRange> result;
    // The texts are read before destroy so that the field handles are still valid.
    if (outcome == Outcome::Accepted) {
        result = TypedRange{rangeFieldNumber(win32::windowText(GetDlgItem(hwnd, kIdFrom))),
                            rangeFieldNumber(win32::windowText(GetDlgItem(hwnd, kIdTo)))};
    }
    // The owner is usable again before this window goes, so that it gets the activation.
    EnableWindow(owner_, TRUE);
    if (IsWindow(owner_)) SetActiveWindow(owner_);
    // Destroyed only after the owner has been activated.
    window.destroy();
    return result;
}

}  // namespace karvelo::print
