/*
 * Runs the setup dialog: the options window and then, when the chosen mode calls for it, the
 * licence window. Each is a top-level window with its own modal loop, which ends once its message
 * handlers set a local flag (`end` or `answer`). `runSetupDialog` asks `decideVersion` which
 * options to offer, builds the picture, buttons and a white `Panel` of controls, and calls
 * `evaluateOptions` again after every message to update the boxes, the "Weiter" button and the
 * shared `mode`. If the licence is needed, the options window is hidden while `runLicenceWindow`
 * runs, and the mode is returned only when the licence is accepted.
 */
#include "setup/win32/setup_dialog_win32.hpp"

#include <array>
#include <vector>

#include "common/product.hpp"
#include "common/win32/controls.hpp"
#include "common/win32/modal_loop.hpp"
#include "common/win32/window.hpp"
#include "common/win32/window_helpers.hpp"
#include "common/window_rules.hpp"
#include "setup/modes.hpp"
#include "setup/version_decision.hpp"
#include "setup/win32/bitmaps_win32.hpp"
#include "setup/win32/setup_windows_kit_win32.hpp"

namespace karvelo::setup {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kMessageBackground = RGB(225, 245, 170);
constexpr COLORREF kMessageText = RGB(255, 0, 255);
// With a caption but no `WS_SYSMENU`, the title bar has no close button. Alt+F4 still sends
// `WM_CLOSE`, and both windows treat that as a cancel.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION;

const win32::WindowClass kOptionsClass{"KarveloSetupOptions", 0, true};
const win32::WindowClass kLicenceClass{"KarveloSetupLicence", 0, true};
const win32::WindowClass kPanelClass{"KarveloSetupPanel", kWhite};
const win32::WindowClass kMessageAreaClass{"KarveloSetupMessageArea", kMessageBackground};

constexpr std::string_view kLicenceNotice =
    "Es gilt das Recht der Bundesrepublik Deutschland. Bei Problemen mit dem Programm wenden "
    "Sie sich bitte über die Internetseite an den Autor.";

// A child window of ours that answers its controls' colours and passes their commands on.
class Panel {
  public:
    // With a colour, the panel's controls are painted on that background; the windows below pass
    // `std::nullopt` to their own `ControlColours` instead.
    explicit Panel(std::optional<COLORREF> background) : colours_(background) {}

    // The handlers are registered before the window is created. Controls send their colour and
    // command messages to their direct parent, which is this panel and not the dialog, so the
    // panel must answer them or pass them on.
    bool create(const win32::WindowClass& cls, HWND parent, int id, int x, int y, int width,
                int height, bool visible) {
        const auto paint = [this](WPARAM wParam, LPARAM lParam) -> win32::Answer {
            return colours_.paint(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        };
        window_.on(WM_CTLCOLORSTATIC, paint);
        window_.on(WM_CTLCOLORBTN, paint);
        // Splits `wParam` into the control id and the notification code and always answers 0, even
        // when no `onCommand` is set.
        window_.on(WM_COMMAND, [this](WPARAM wParam, LPARAM) -> win32::Answer {
            if (onCommand) onCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        });
        win32::WindowDef def;
        def.style = WS_CHILD | (visible ? WS_VISIBLE : 0);
        // `WS_EX_CONTROLPARENT` lets the outer window's `IsDialogMessageA` tab into the controls
        // inside the panel.
        def.exStyle = WS_EX_CONTROLPARENT;
        def.x = x, def.y = y, def.width = width, def.height = height;
        def.parent = parent;
        // A child window takes its control id in the menu slot, which lets `GetDlgItem(parent,
        // id)` find it.
        def.menu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
        return window_.create(cls, def);
    }
    HWND handle() const { return window_.handle(); }
    bool add(std::span<const win32::ControlDef> controls) {
        return win32::createControls(window_.handle(), controls, &colours_);
    }
    std::function<void(int id, int code)> onCommand;

  private:
    win32::ControlColours colours_;
    win32::Window window_;
};

bool checked(HWND control) {
    return SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Sends nothing when the state already matches. This matters because `evaluate` calls it after
// every message.
void setChecked(HWND control, bool on) {
    if (checked(control) != on)
        SendMessageA(control, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

void setEnabled(HWND control, bool on) {
    // `IsWindowEnabled` returns a `BOOL`, so it is turned into a `bool` before comparing it with
    // `on`.
    if ((IsWindowEnabled(control) != FALSE) != on) EnableWindow(control, on);
}

enum class LicenceAnswer { Accepted, Cancelled };

// Ends with `Accepted` only through "Akzeptieren" or `IDOK`. The cancel button, `IDCANCEL`,
// `WM_CLOSE`, the cancel key and a failed window creation all give `Cancelled`.
LicenceAnswer runLicenceWindow(const SetupDialogInput& in, const SetupDialogHooks& hooks) {
    const SetupFonts& fonts = *in.fonts;
    win32::Window window;
    std::optional<LicenceAnswer> answer;
    window.on(WM_COMMAND, [&](WPARAM wParam, LPARAM) -> win32::Answer {
        // Notifications other than button clicks are left unanswered, so only a click can set the
        // answer.
        if (HIWORD(wParam) != BN_CLICKED) return std::nullopt;
        if (LOWORD(wParam) == kIdAccept || LOWORD(wParam) == IDOK) answer = LicenceAnswer::Accepted;
        if (LOWORD(wParam) == kIdLicenceCancel || LOWORD(wParam) == IDCANCEL)
            answer = LicenceAnswer::Cancelled;
        return 0;
    });
    window.on(WM_CLOSE, [&](WPARAM, LPARAM) -> win32::Answer {
        answer = LicenceAnswer::Cancelled;
        return 0;
    });
    win32::ControlColours colours(std::nullopt);
    window.on(WM_CTLCOLORSTATIC, [&](WPARAM wParam, LPARAM lParam) -> win32::Answer {
        return colours.paint(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    });
    if (!window.create(kLicenceClass,
                       win32::centredWindow("LIZENZVEREINBARUNG", kDialogStyle, kSetupWindowExStyle,
                                            500, 330, in.owner))) {
        return LicenceAnswer::Cancelled;
    }
    const HWND hwnd = window.handle();
    Panel panel(kWhite);
    // These strings are locals because the control definitions hold their `c_str()` pointers,
    // which must stay valid while `createControls` runs.
    const std::string notice(kLicenceNotice);
    const std::string text = fieldLineBreaks(in.informationText);
    const std::string web(kMakerHost);
    // A 492×290 panel with a 4-pixel border inside the 500×330 window; the buttons below it start
    // at y = 300.
    if (panel.create(kPanelClass, hwnd, kIdLicencePanel, 4, 4, 492, 290, true)) {
        const win32::ControlDef inner[] = {
            {"STATIC", notice.c_str(), kIdLicenceNotice, 10, 10, 470, 40,
             WS_VISIBLE | SS_LEFT | SS_NOPREFIX, fonts.bold},
            {"EDIT", text.c_str(), kIdLicenceText, 10, 60, 470, 220,
             WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_READONLY |
                 ES_AUTOVSCROLL | ES_AUTOHSCROLL,
             fonts.bold},
        };
        panel.add(inner);
        // The text is laid out for 450 pixels already: the field must not wrap it again,
        // and its margins leave the lines their width beside the scroll bar.
        SendDlgItemMessageA(panel.handle(), kIdLicenceText, EM_SETMARGINS,
                            EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(2, 2));
    }
    const win32::ControlDef controls[] = {
        {"BUTTON", "Akzeptieren", kIdAccept, 4, 300, 100, 24,
         WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, fonts.dialog},
        {"BUTTON", "Abbruch", kIdLicenceCancel, 396, 300, 100, 24,
         WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, fonts.dialog},
        {"STATIC", web.c_str(), kIdLicenceWebAddress, 110, 302, 280, 14,
         WS_VISIBLE | SS_CENTER | SS_NOPREFIX, fonts.dialog},
    };
    // The buttons are direct children of the window, so their clicks reach the window's
    // `WM_COMMAND` handler without going through a panel.
    win32::createControls(hwnd, controls, &colours);

    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    SetFocus(GetDlgItem(hwnd, kIdAccept));
    if (hooks.licenceShown) hooks.licenceShown(hwnd);

    win32::ModalHooks loop;
    // Messages for other windows are passed over (false). The cancel key is consumed and cancels.
    // Everything else goes to `IsDialogMessageA`, which handles Tab and turns Enter into a click
    // of the default button "Akzeptieren".
    loop.before = [&](MSG& msg) {
        if (msg.hwnd != hwnd && !IsChild(hwnd, msg.hwnd)) return false;
        if (win32::isCancelKey(msg)) {
            answer = LicenceAnswer::Cancelled;
            return true;
        }
        return IsDialogMessageA(hwnd, &msg) != FALSE;
    };
    // The loop runs until `answer` is set. If it ends any other way, `value_or` below counts that
    // as `Cancelled`.
    win32::runModalLoop(
        hwnd, [&] { return answer.has_value(); }, loop);
    window.destroy();
    return answer.value_or(LicenceAnswer::Cancelled);
}

}  // namespace

// Each point size is scaled to `screenDpi` by `scaledPointSize`. `boldPoints` keeps the scaled
// size of the bold font so other code can reuse it.
std::optional<SetupFonts> makeSetupFonts(int screenDpi) {
    SetupFonts fonts;
    fonts.boldPoints = scaledPointSize(10, screenDpi);
    fonts.dialog = win32::createFont({"Arial", scaledPointSize(8, screenDpi)});
    fonts.text = win32::createFont({"Arial", scaledPointSize(9, screenDpi)});
    fonts.bold = win32::createFont({"Arial", fonts.boldPoints, true});
    if (!fonts.dialog || !fonts.text || !fonts.bold) return std::nullopt;
    return fonts;
}

int runSetupDialog(const SetupDialogInput& in, const SetupDialogHooks& hooks) {
    // Without fonts or an owner window nothing is shown and `mode::kNothing` is returned.
    if (!in.fonts || !in.owner) return mode::kNothing;
    const SetupFonts& fonts = *in.fonts;
    // The version decision compares this setup's version number and release date with the
    // installed ones. It decides which options are enabled, the update label and an optional
    // refusal text.
    const VersionDecision decision = decideVersion(kVersionNumber, decisionDate(kReleaseDate),
                                                   in.installed.number, in.installed.date);

    // Made before the window, so it outlives the control that shows it.
    const Bitmap picture = scaledBitmap(bitmapFromBmp(in.picture1), 128, 350);

    // `Open` keeps the modal loop running; `Next` and `Cancel` end it.
    enum class End { Open, Next, Cancel };
    End end = End::Open;
    int mode = mode::kNothing;
    win32::Window window;
    win32::ControlColours colours(std::nullopt);
    window.on(WM_COMMAND, [&](WPARAM wParam, LPARAM) -> win32::Answer {
        if (HIWORD(wParam) != BN_CLICKED) return std::nullopt;
        const int id = LOWORD(wParam);
        // "Weiter" or Enter (`IDOK`) ends the dialog only once `evaluate` has set a mode. For
        // example, Enter with no option selected leaves `mode` at `kNothing` and the loop keeps
        // running.
        if ((id == kIdNext || id == IDOK) && mode != mode::kNothing) end = End::Next;
        if (id == kIdCancel || id == IDCANCEL) end = End::Cancel;
        return 0;
    });
    window.on(WM_CLOSE, [&](WPARAM, LPARAM) -> win32::Answer {
        end = End::Cancel;
        return 0;
    });
    window.on(WM_CTLCOLORSTATIC, [&](WPARAM wParam, LPARAM lParam) -> win32::Answer {
        return colours.paint(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    });
    if (!window.create(kOptionsClass,
                       win32::centredWindow("SETUP - Karvelo", kDialogStyle, kSetupWindowExStyle,
                                            500, 390, in.owner))) {
        return mode::kNothing;
    }
    const HWND hwnd = window.handle();

    const std::string web(kMakerHost);
    std::vector<win32::ControlDef> outer;
    // With a picture, the 128×350 control shows the bitmap; without one it shows centred text
    // instead.
    if (picture) {
        outer.push_back({"STATIC", "", kIdPicture, 0, 0, 128, 350, WS_VISIBLE | SS_BITMAP});
    } else {
        outer.push_back({"STATIC", "kein Bild geladen", kIdPicture, 0, 0, 128, 350,
                         WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE, fonts.text});
    }
    // With a picture, the web address sits at x = 4, 300 pixels wide; without one it starts at x =
    // 130, 180 pixels wide.
    outer.push_back({"STATIC", web.c_str(), kIdWebAddress, picture ? 4 : 130, 364,
                     picture ? 300 : 180, 14, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, fonts.dialog});
    // "Weiter" starts disabled, and `evaluate` enables it only when `evaluateOptions` allows.
    outer.push_back({"BUTTON", "Weiter", kIdNext, 320, 358, 80, 26,
                     WS_VISIBLE | WS_TABSTOP | WS_DISABLED | BS_DEFPUSHBUTTON, fonts.dialog});
    outer.push_back({"BUTTON", "Abbruch", kIdCancel, 418, 358, 80, 26,
                     WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, fonts.dialog});
    win32::createControls(hwnd, outer, &colours);
    if (picture) {
        SendMessageA(GetDlgItem(hwnd, kIdPicture), STM_SETIMAGE, IMAGE_BITMAP,
                     reinterpret_cast<LPARAM>(picture.get()));
    }

    Panel panel(kWhite);
    Panel messageArea(kMessageBackground);
    // The controls built next are children of the panel `p`, so they are looked up with `item`,
    // while "Weiter" is looked up on `hwnd`.
    if (!panel.create(kPanelClass, hwnd, kIdPanel, 130, 0, 369, 350, true)) return mode::kNothing;
    const HWND p = panel.handle();
    const std::string program = "Programm: Karvelo";
    const std::string setupVersion = setupVersionLine(kVersionNumber);
    const std::string setupDate = "Versionsdatum\t: " + std::string(kReleaseDate);
    const std::string rights =
        "© 2006 - 2012 " + std::string(kAuthor) + ", alle Rechte vorbehalten";
    const std::string installedVersion = installedVersionLine(in.installed.number);
    const std::string installedDate =
        installedDateLine(in.installed.number, in.installed.date, in.installed.dateText);
    const std::string updateLabel = decision.updateLabel;
    constexpr DWORD kText = WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
    // `SS_NOTIFY` makes a label send `STN_CLICKED`, which `panel.onCommand` turns into a click on
    // its option or box.
    constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_NOTIFY;
    constexpr DWORD kOption = WS_VISIBLE | BS_AUTORADIOBUTTON;
    // The boxes start disabled; `evaluate` enables and ticks them from the options state.
    constexpr DWORD kBox = WS_VISIBLE | WS_DISABLED | WS_TABSTOP | BS_AUTOCHECKBOX;
    const HFONT text = fonts.text;
    // `WS_GROUP` on "installieren" starts the radio group. `WS_GROUP` on the boxes frame ends it,
    // so the arrow keys move only among the three options.
    const win32::ControlDef inner[] = {
        {"STATIC", program.c_str(), kIdProgramName, 4, 6, 350, 18, kText, text},
        {"BUTTON", "", -1, 2, 20, 364, 70, WS_VISIBLE | BS_GROUPBOX, text},
        {"STATIC", setupVersion.c_str(), kIdSetupVersion, 10, 30, 350, 18, kText, text},
        {"STATIC", setupDate.c_str(), kIdSetupDate, 10, 50, 350, 18, kText, text},
        {"STATIC", rights.c_str(), kIdRights, 10, 70, 350, 18, kText, text},
        {"BUTTON", "", -1, 2, 90, 364, 50, WS_VISIBLE | BS_GROUPBOX, text},
        {"STATIC", installedVersion.c_str(), kIdInstalledVersion, 10, 100, 350, 18, kText, text},
        {"STATIC", installedDate.c_str(), kIdInstalledDate, 10, 120, 350, 18, kText, text},
        {"STATIC", "Bitte eine Option wählen ...", kIdChooseText, 4, 140, 200, 14, kText, text},
        {"BUTTON", "", kIdOptionsFrame, 2, 148, 364, 149, WS_VISIBLE | BS_GROUPBOX, text},
        {"BUTTON", "", kIdInstall, 10, 160, 14, 14, kOption | WS_GROUP | WS_TABSTOP, text},
        {"BUTTON", "", kIdUpdate, 10, 184, 14, 14, kOption, text},
        {"BUTTON", "", kIdUninstall, 10, 208, 14, 14, kOption, text},
        {"STATIC", "installieren", kIdInstallLabel, 30, 160, 300, 18, kLabel, text},
        {"STATIC", updateLabel.c_str(), kIdUpdateLabel, 30, 184, 300, 18, kLabel, text},
        {"STATIC", "deinstalieren", kIdUninstallLabel, 30, 208, 300, 18, kLabel, text},
        {"BUTTON", "", kIdBoxesFrame, 5, 221, 358, 37, WS_VISIBLE | BS_GROUPBOX | WS_GROUP, text},
        {"BUTTON", "", kIdDesktopBox, 10, 234, 14, 14, kBox, text},
        {"BUTTON", "", kIdFileTypeBox, 160, 234, 14, 14, kBox, text},
        {"STATIC", "Desktop Shortcut?", kIdDesktopLabel, 30, 234, 130, 14, kLabel | WS_DISABLED,
         text},
        {"STATIC", "Dateityp registrieren?", kIdFileTypeLabel, 180, 234, 130, 14,
         kLabel | WS_DISABLED, text},
    };
    panel.add(inner);
    const auto item = [p](int id) { return GetDlgItem(p, id); };
    // Each option and its label are enabled together from the version decision.
    setEnabled(item(kIdInstall), decision.installOffered);
    setEnabled(item(kIdInstallLabel), decision.installOffered);
    setEnabled(item(kIdUpdate), decision.updateOffered);
    setEnabled(item(kIdUpdateLabel), decision.updateOffered);
    setEnabled(item(kIdUninstall), decision.uninstallOffered);
    setEnabled(item(kIdUninstallLabel), decision.uninstallOffered);

    const std::string refusal = fieldLineBreaks(decision.refusal);
    // With a refusal, the options, boxes and their frame are hidden and the refusal text is shown
    // in the message area. `evaluate` then returns at once, so "Weiter" stays disabled, `mode`
    // stays `kNothing`, and only cancelling can end the dialog.
    if (!decision.refusal.empty()) {
        for (const int id : {kIdInstall, kIdUpdate, kIdUninstall, kIdInstallLabel, kIdUpdateLabel,
                             kIdUninstallLabel, kIdDesktopBox, kIdFileTypeBox, kIdDesktopLabel,
                             kIdFileTypeLabel, kIdBoxesFrame}) {
            ShowWindow(item(id), SW_HIDE);
        }
        if (messageArea.create(kMessageAreaClass, p, kIdMessageArea, 6, 160, 356, 100, true)) {
            const win32::ControlDef message[] = {
                {"STATIC", refusal.c_str(), kIdMessage, 6, 8, 340, 82, kText, fonts.bold,
                 kMessageText},
            };
            messageArea.add(message);
        }
    }

    // A click on an option's or a box's label acts as a click on the option or box.
    panel.onCommand = [&](int id, int code) {
        if (code != STN_CLICKED) return;
        const int target = id == kIdInstallLabel     ? kIdInstall
                           : id == kIdUpdateLabel    ? kIdUpdate
                           : id == kIdUninstallLabel ? kIdUninstall
                           : id == kIdDesktopLabel   ? kIdDesktopBox
                           : id == kIdFileTypeLabel  ? kIdFileTypeBox
                                                     : 0;
        // Labels of disabled or hidden targets do nothing. `BM_CLICK` on an auto radio button or
        // check box changes its state as a user's click would.
        if (target && IsWindowEnabled(item(target)) && IsWindowVisible(item(target)))
            SendMessageA(item(target), BM_CLICK, 0, 0);
    };

    // Reads the selected option and the two ticks and passes them to `evaluateOptions` with
    // `false` as the last argument. It then applies the result to "Weiter" and the boxes and
    // stores the mode that "Weiter" will return.
    const auto evaluate = [&] {
        if (!decision.refusal.empty()) return;
        const Option selected = checked(item(kIdInstall))     ? Option::Install
                                : checked(item(kIdUpdate))    ? Option::Update
                                : checked(item(kIdUninstall)) ? Option::Uninstall
                                                              : Option::None;
        const OptionsState s = evaluateOptions(selected, checked(item(kIdDesktopBox)),
                                               checked(item(kIdFileTypeBox)), false);
        setEnabled(GetDlgItem(hwnd, kIdNext), s.nextEnabled);
        setEnabled(item(kIdDesktopBox), s.desktopBoxEnabled);
        setEnabled(item(kIdDesktopLabel), s.desktopBoxEnabled);
        setEnabled(item(kIdFileTypeBox), s.fileTypeBoxEnabled);
        setEnabled(item(kIdFileTypeLabel), s.fileTypeBoxEnabled);
        setChecked(item(kIdDesktopBox), s.desktopTicked);
        setChecked(item(kIdFileTypeBox), s.fileTypeTicked);
        mode = s.mode;
    };
    // Run once before the window is shown, so the initial state already follows `evaluateOptions`.
    evaluate();

    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    // With a refusal, "Weiter" can never be enabled, so the focus goes to "Abbruch".
    SetFocus(GetDlgItem(hwnd, decision.refusal.empty() ? kIdNext : kIdCancel));
    if (hooks.optionsShown) hooks.optionsShown(hwnd);

    win32::ModalHooks loop;
    loop.before = [&](MSG& msg) {
        if (msg.hwnd != hwnd && !IsChild(hwnd, msg.hwnd)) return false;
        if (win32::isCancelKey(msg)) {
            end = End::Cancel;
            return true;
        }
        return IsDialogMessageA(hwnd, &msg) != FALSE;
    };
    // Runs `evaluate` after each message, so a click on an option is reflected before the next
    // message.
    loop.after = evaluate;
    const win32::ModalEnd ended = win32::runModalLoop(
        hwnd, [&] { return end != End::Open; }, loop);
    // Only a loop that ended normally with "Weiter" goes on. Any other end destroys the window and
    // returns `kNothing`.
    if (ended != win32::ModalEnd::Done || end != End::Next) {
        window.destroy();
        return mode::kNothing;
    }
    // The options window is hidden, not destroyed, while the licence window is open.
    ShowWindow(hwnd, SW_HIDE);
    const int chosen = mode;
    if (passesThroughLicence(chosen) && runLicenceWindow(in, hooks) != LicenceAnswer::Accepted) {
        window.destroy();
        return mode::kNothing;
    }
    window.destroy();
    return chosen;
}

}  // namespace karvelo::setup
