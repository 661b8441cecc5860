/*
 * Shows a modal search window with a text field, an explanation, two checkboxes and the "Fertig"
 * and "Abbrechen" buttons, and returns what was typed and how the window was left. The WM_COMMAND
 * and WM_CLOSE handlers only record how it closed and set `closed`. runModalLoop keeps running
 * until that flag is set, and the WM_DESTROY handler copies the text and the case flag into the
 * result, so they are read however the window goes. The loop's hooks hand Return to onReturnKey,
 * pass other keys to IsDialogMessageA, and redraw the default-button look when the focus moves.
 * Only a window that cannot be created gives an empty result.
 */
#include "viewer/app/win32/search_dialog_win32.hpp"

#include <string>

#include "common/win32/controls.hpp"
#include "common/win32/modal_loop.hpp"
#include "common/win32/window.hpp"
#include "common/win32/window_helpers.hpp"

namespace karvelo {
namespace {

const win32::WindowClass kDialogClass{"KarveloSearchDialog", 0, true};

// Draws the focused button as the default button and the other one as a plain button.
void markDefault(HWND dialog, HWND focused) {
    // Only the two push buttons change. When the text field or a checkbox has the focus, both
    // buttons are drawn plain.
    for (int id : {Win32SearchDialog::kIdDone, Win32SearchDialog::kIdCancel}) {
        HWND button = GetDlgItem(dialog, id);
        SendMessageA(button, BM_SETSTYLE, button == focused ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON,
                     TRUE);
    }
}

}  // namespace

std::optional<SearchDialogResult> Win32SearchDialog::run(std::string_view preset) {
    win32::Window dialog;
    win32::ControlColours colours(std::nullopt);  // texts on the dialog's button-face colour
    SearchDialogResult result;
    // Handlers never destroy the window; they set this flag, and the modal loop tests it after
    // each message.
    bool closed = false;
    auto close = [&](SearchDialogResult::ClosedWith how) {
        result.closedWith = how;
        closed = true;
    };

    dialog.on(WM_COMMAND, [&](WPARAM wParam, LPARAM) -> win32::Answer {
        // Notifications other than clicks, such as edit changes, go on to default handling.
        if (HIWORD(wParam) != BN_CLICKED) return std::nullopt;
        switch (LOWORD(wParam)) {
            case kIdDone:
                close(SearchDialogResult::ClosedWith::Done);
                return 0;
            // IsDialogMessageA turns Esc into a WM_COMMAND with IDCANCEL, so Esc closes the window
            // the same way as "Abbrechen".
            case IDCANCEL:  // Esc
            case kIdCancel:
                close(SearchDialogResult::ClosedWith::Cancel);
                return 0;
            case kIdTakeOver:
                // The checkbox works as a one-shot button. A click checks it, the text is taken
                // over, and it is unchecked at once, so the next click takes over again.
                if (IsDlgButtonChecked(dialog.handle(), kIdTakeOver) == BST_CHECKED) {
                    // Set as a whole: the input limit applies to typing only.
                    SetDlgItemTextA(dialog.handle(), kIdText, takeOverSelectedText(table_).c_str());
                    CheckDlgButton(dialog.handle(), kIdTakeOver, BST_UNCHECKED);
                }
                return 0;
        }
        return std::nullopt;
    });
    // Alt+F4 and WM_CLOSE: "Abbrechen", and the window stays until the loop has read it.
    dialog.on(WM_CLOSE, [&](WPARAM, LPARAM) -> win32::Answer {
        close(SearchDialogResult::ClosedWith::Cancel);
        return 0;
    });
    // However the window goes, its fields are read while they still exist.
    dialog.on(WM_DESTROY, [&](WPARAM, LPARAM) -> win32::Answer {
        result.text = win32::windowText(GetDlgItem(dialog.handle(), kIdText));
        result.ignoreCase = IsDlgButtonChecked(dialog.handle(), kIdIgnoreCase) == BST_CHECKED;
        return std::nullopt;
    });
    const auto paintControl = [&](WPARAM wParam, LPARAM lParam) -> win32::Answer {
        return colours.paint(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    };
    // Only static controls are painted through `colours`, so the explanation sits on the dialog's
    // colour.
    dialog.on(WM_CTLCOLORSTATIC, paintControl);

    const DWORD style = WS_POPUP | WS_CAPTION;  // a caption, no close box
    // If the window cannot be created, no dialog is shown and the result is empty.
    if (!dialog.create(kDialogClass, win32::centredWindow("Suchtext eingeben ...", style,
                                                          WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT,
                                                          440, 140, owner_))) {
        return std::nullopt;
    }

    const DWORD shown = WS_VISIBLE | WS_TABSTOP;
    // Controls with WS_TABSTOP are reached by Tab in the order they are created here. The static
    // text has id -1 and is skipped.
    const win32::ControlDef controls[] = {
        {"EDIT", "", kIdText, 10, 10, 420, 20, shown | WS_BORDER | ES_AUTOHSCROLL, font_},
        {"STATIC",
         "Die Suche erfolgt in den Spalten Fehlernummer und Fehlertext. Manuelle Eingabe maximal "
         "50 Zeichen. "
         "Zeilen die den Suchstring enthalten werden markiert.",
         -1, 10, 36, 400, 28, WS_VISIBLE | SS_LEFT, font_},
        {"BUTTON", "Groß-/Kleinschreibung ignorieren", kIdIgnoreCase, 10, 70, 180, 14,
         shown | BS_AUTOCHECKBOX, font_},
        {"BUTTON", "Fehlertext aus der markierten Zeile übernehmen", kIdTakeOver, 10, 90, 250, 14,
         shown | BS_AUTOCHECKBOX, font_},
        {"BUTTON", "Fertig - Suche starten", kIdDone, 10, 110, 180, 24, shown | BS_PUSHBUTTON,
         font_},
        {"BUTTON", "Abbrechen", kIdCancel, 250, 110, 180, 24, shown | BS_PUSHBUTTON, font_},
    };
    win32::createControls(dialog.handle(), controls, &colours);
    HWND text = GetDlgItem(dialog.handle(), kIdText);
    // EM_LIMITTEXT limits only what the user types; text set by SetWindowTextA or a take-over can
    // be longer.
    SendMessageA(text, EM_LIMITTEXT, kSearchTextMaxLength, 0);
    SetWindowTextA(text, searchDialogPreset(preset).c_str());
    // Ignoring case is on unless the user unchecks it.
    CheckDlgButton(dialog.handle(), kIdIgnoreCase, BST_CHECKED);
    ShowWindow(dialog.handle(), SW_SHOW);
    SetFocus(text);
    // onShown runs after the focus is set, so a test sees the dialog as the user first sees it.
    if (onShown) onShown(dialog.handle());

    const HWND window = dialog.handle();
    // The default-button look follows the focus; it is redrawn only when the focus moves.
    HWND lastFocus = nullptr;
    win32::ModalHooks hooks;
    hooks.before = [&](MSG& msg) {
        // Return in any of the dialog's controls is caught before IsDialogMessageA, which would
        // otherwise treat it as the default button. Where the focus is decides what onReturnKey
        // chooses.
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN && IsChild(window, msg.hwnd)) {
            const HWND focus = GetFocus();
            const SearchDialogFocus where =
                focus == GetDlgItem(window, kIdDone)     ? SearchDialogFocus::DoneButton
                : focus == GetDlgItem(window, kIdCancel) ? SearchDialogFocus::CancelButton
                                                         : SearchDialogFocus::TextField;
            switch (onReturnKey(where)) {
                case SearchDialogReturnKey::FocusDoneButton:
                    SetFocus(GetDlgItem(window, kIdDone));
                    break;
                case SearchDialogReturnKey::CloseDone:
                    close(SearchDialogResult::ClosedWith::Done);
                    break;
                case SearchDialogReturnKey::CloseCancel:
                    close(SearchDialogResult::ClosedWith::Cancel);
                    break;
            }
            // true marks the message as handled, so it is not dispatched any further.
            return true;
        }
        // IsDialogMessageA handles Tab, Esc and the other dialog keys; anything it leaves goes on
        // to the window.
        return IsDialogMessageA(window, &msg) != FALSE;
    };
    hooks.after = [&] {
        const HWND focus = GetFocus();
        // markDefault runs only when the focus has changed since the last message, not after every
        // message.
        if (focus != lastFocus) markDefault(window, focus);
        lastFocus = focus;
    };
    const win32::ModalEnd end = win32::runModalLoop(
        window, [&] { return closed; }, hooks);
    // A loop that ends other than through `closed`, such as the window being destroyed or the
    // program ending, counts as "Abbrechen".
    if (end != win32::ModalEnd::Done) result.closedWith = SearchDialogResult::ClosedWith::Cancel;
    // If the window still exists, destroying it here runs WM_DESTROY, which fills in the text and
    // the case flag before the result is returned.
    dialog.destroy();
    return result;
}

}  // namespace karvelo
