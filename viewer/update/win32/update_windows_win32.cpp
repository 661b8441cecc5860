/*
 * Builds the Win32 windows of the update flow. A search window waits for Start or cancel, then
 * shows an animation and a countdown while the caller pumps events. A result window shows the
 * server and installed findings and lets the user edit the query interval. A thin status bar
 * appears during download, and a restart window shows a progress bar through a fixed pause. The
 * search window, the result window when asked, and the status bar disable their parent. The modal
 * windows run a filtered message loop until a button, a key or WM_CLOSE changes their outcome, and
 * re-enable the parent before destroying themselves.
 */
#include "viewer/update/win32/update_windows_win32.hpp"

#include <commctrl.h>

#include <iterator>
#include <memory>
#include <string>

#include "common/resources.hpp"
#include "common/win32/modal_loop.hpp"
#include "common/win32/window_helpers.hpp"
#include "viewer/update/update_options.hpp"
#include "viewer/update/win32/update_pictures_win32.hpp"

namespace karvelo {
namespace {

const win32::WindowClass kSearchClass{"KarveloUpdateSearch", 0, true};
const win32::WindowClass kPanelClass{"KarveloUpdatePanel", 0, true};
const win32::WindowClass kResultClass{"KarveloUpdateResult", 0, true};
const win32::WindowClass kStatusClass{"KarveloUpdateStatus", 0, true};
const win32::WindowClass kRestartClass{"KarveloRestart", 0, true};

constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// The restart pause in milliseconds. It is also the progress bar's range, so the bar is full as
// the pause ends.
constexpr int kRestartMs = 2500;
// Events taken in one round at most, so that a flood cannot hold a waiting loop.
constexpr int kMostEvents = 64;

COLORREF colourOf(Rgb rgb) {
    return RGB(rgb.red, rgb.green, rgb.blue);
}

// Left only through the window's own buttons and keys: no "Close", no "Move".
void removeCloseAndMove(HWND window) {
    // Deleting SC_CLOSE from the system menu also disables the close box in the caption.
    DeleteMenu(GetSystemMenu(window, FALSE), SC_CLOSE, MF_BYCOMMAND);
    win32::removeMoveCommand(window);
}

// A press that came as a sent message (a click from another thread or program) leaves the
// thread's queue empty; a posted message lets the waiting loop see it at once.
void wake(HWND window) {
    PostMessageA(window, WM_NULL, 0, 0);
}

}  // namespace

// Gives an empty vector if any frame fails; open() then shows no animation.
std::vector<FrameBitmap> searchFramesFromResources(COLORREF background) {
    return win32::makeBlendedBitmaps(
        win32::loadPictures(resource::kSearchFrame0, resource::kSearchFrameCount), background);
}

// ---------------------------------------------------------------------------------------

bool Win32UpdateSearchWindow::open(std::uintptr_t parentWindow, std::string_view programName) {
    // Any earlier window, panels and frames go first, so open() can be called again on the same
    // object.
    close();
    parent_ = reinterpret_cast<HWND>(parentWindow);
    press_ = Press::None;
    cancelled_ = false;

    // Clicks reach here from the panels, which forward WM_COMMAND. Other notifications get no
    // answer from this handler.
    window_.on(WM_COMMAND, [this](WPARAM wParam, LPARAM) -> win32::Answer {
        if (HIWORD(wParam) != BN_CLICKED) return std::nullopt;
        switch (LOWORD(wParam)) {
            case kIdStart:
                pressed(Press::Start);
                return 0;
            case kIdCancel:
            case IDCANCEL:
                pressed(Press::Cancel);
                return 0;
        }
        return std::nullopt;
    });
    // Alt+F4 and WM_CLOSE count as "abbrechen"; the window stays until close().
    window_.on(WM_CLOSE, [this](WPARAM, LPARAM) -> win32::Answer {
        pressed(Press::Cancel);
        return 0;
    });
    const std::string title = std::string(programName) + " Update ...";
    // If the window or any control fails, close() rolls back the partial state.
    if (!window_.create(kSearchClass,
                        win32::centredWindow(title.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                             WS_EX_CONTROLPARENT, 260, 160, parent_)) ||
        !createLayout()) {
        close();
        return false;
    }
    removeCloseAndMove(window_.handle());

    // Frames are blended over the button-face colour so that their clear pixels match the panel.
    if (frameSource_) frames_ = frameSource_(GetSysColor(COLOR_BTNFACE));
    // Any count other than the resource frame count, including zero, drops the animation entirely.
    if (frames_.size() != static_cast<std::size_t>(resource::kSearchFrameCount)) frames_.clear();
    // showFrame does nothing when frames_ is empty, so the picture control stays blank.
    showFrame(0);

    // Disabling the parent makes the window act as a modal one; close() enables the parent again.
    if (parent_) EnableWindow(parent_, FALSE);
    ShowWindow(window_.handle(), SW_SHOW);
    SetForegroundWindow(window_.handle());
    SetFocus(control(kIdStart));
    // onShown receives the handle once the window is visible and focused.
    if (onShown) onShown(window_.handle());
    return true;
}

bool Win32UpdateSearchWindow::createLayout() {
    // A container with a flat border; what happens in it is handled by the window itself.
    const auto panel = [this](HWND parent, int id, int x, int y, int width, int height,
                              bool border) -> HWND {
        auto made = std::make_unique<win32::Window>();
        made->on(WM_COMMAND, [this](WPARAM wParam, LPARAM lParam) -> win32::Answer {
            return SendMessageA(window_.handle(), WM_COMMAND, wParam, lParam);
        });
        made->on(WM_CTLCOLORSTATIC, [this](WPARAM wParam, LPARAM lParam) -> win32::Answer {
            return colours_.paint(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        });
        win32::WindowDef def{
            "",
            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | (border ? DWORD{WS_BORDER} : DWORD{0}),
            WS_EX_CONTROLPARENT,
            x,
            y,
            width,
            height,
            parent,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id))};
        if (!made->create(kPanelClass, def)) return nullptr;
        // panels_ owns the panels and is also the list that control() searches for child IDs.
        panels_.push_back(std::move(made));
        return panels_.back()->handle();
    };
    HWND outer = panel(window_.handle(), 1210, 0, 0, 260, 160, true);
    if (!outer) return false;
    // The strips start at x -2 and are 264 wide, so on the 260-wide outer panel their side borders
    // are clipped away and only the horizontal lines show.
    HWND top = panel(outer, 1211, -2, 0, 264, 16, true);
    HWND animation = panel(outer, 1212, 20, 20, 220, 40, false);
    HWND advice = panel(outer, 1213, -2, 66, 264, 44, true);
    HWND countdown = panel(outer, 1214, -2, 109, 264, 16, true);
    if (!top || !animation || !advice || !countdown) return false;

    constexpr DWORD kText = WS_VISIBLE | SS_CENTER | SS_NOPREFIX;
    constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    using win32::ControlDef;
    const ControlDef topText[] = {{"STATIC", "Bitte starten Sie den Vorgang ...", kIdTopText, 0, 0,
                                   260, 14, kText, font_, kBlack, kYellow}};
    const ControlDef image[] = {
        {"STATIC", "", kIdAnimation, 10, 0, 200, 40, WS_VISIBLE | SS_BITMAP, nullptr}};
    const ControlDef adviceText[] = {{"STATIC",
                                      "Stellen Sie sicher:\r"
                                      "- das der PC mit einem Netzwerk verbunden ist\r"
                                      "- das die Firewalleinstellungen stimmen",
                                      kIdAdvice, 0, 0, 260, 42, kText, font_, kBlack, kWhite}};
    const ControlDef countdownText[] = {{"STATIC", "Timeout: 60 Sekunden", kIdCountdown, 0, 0, 260,
                                         14, kText, font_, kBlack, kWhite}};
    const ControlDef buttons[] = {
        {"BUTTON", "Start", kIdStart, 20, 131, 90, 20, kButton, buttonFont_},
        {"BUTTON", "abbrechen", kIdCancel, 150, 131, 90, 20, kButton, buttonFont_},
    };
    // Stops at the first group that fails and returns false to open().
    return win32::createControls(top, topText, &colours_) &&
           win32::createControls(animation, image, &colours_) &&
           win32::createControls(advice, adviceText, &colours_) &&
           win32::createControls(countdown, countdownText, &colours_) &&
           win32::createControls(outer, buttons, &colours_);
}

// The first panel, in creation order, that has a child with this ID wins. Returns nullptr when no
// panel has it or nothing is open.
HWND Win32UpdateSearchWindow::control(int id) const {
    for (const auto& panel : panels_) {
        if (HWND found = GetDlgItem(panel->handle(), id)) return found;
    }
    return nullptr;
}

void Win32UpdateSearchWindow::setColours(int id, std::optional<COLORREF> text,
                                         COLORREF background) {
    HWND target = control(id);
    if (!target) return;
    colours_.set(target, text, background);
    // Erasing and repainting makes the static ask its panel again for colours, so the new ones
    // show at once.
    InvalidateRect(target, nullptr, TRUE);
}

// The pre-dispatch filter for both waiting loops. Messages for other windows pass through
// untouched (false). Cancel keys become a cancel press. The rest go through dialog navigation, and
// true means the message was consumed.
bool Win32UpdateSearchWindow::dispatchFiltered(MSG& msg) {
    if (!window_.handle() || !win32::belongsTo(window_.handle(), msg.hwnd)) return false;
    if (win32::isCancelKey(msg)) {
        pressed(Press::Cancel);
        return true;
    }
    return IsDialogMessageA(window_.handle(), &msg) != FALSE;
}

void Win32UpdateSearchWindow::pressed(Press press) {
    // The first button decides the wait for "Start"; "abbrechen" counts at any time after.
    if (press_ == Press::None) press_ = press;
    // Example: Start and then cancel leaves press_ at Start but sets cancelled_. waitForStart
    // returns true, and the next takeEvent reports the cancel.
    if (press == Press::Cancel) cancelled_ = true;
    wake(window_.handle());
}

// Must follow a successful open(). It blocks in a modal loop until the first press and returns
// true only if that press was Start.
bool Win32UpdateSearchWindow::waitForStart() {
    if (!window_.handle()) return false;
    win32::ModalHooks hooks;
    hooks.before = [this](MSG& msg) { return dispatchFiltered(msg); };
    win32::runModalLoop(
        window_.handle(), [this] { return press_ != Press::None; }, hooks);
    return press_ == Press::Start;
}

// Switches to the searching state: new title and top text, with the top and countdown strips
// turned green.
void Win32UpdateSearchWindow::showSearching(std::string_view title, std::string_view topText) {
    if (!window_.handle()) return;
    SetWindowTextA(window_.handle(), std::string(title).c_str());
    SetWindowTextA(control(kIdTopText), std::string(topText).c_str());
    setColours(kIdTopText, kBlack, kGreen);
    setColours(kIdCountdown, kBlack, kGreen);
    // The focus leaves "Start" before it is disabled, so the keys still reach the window.
    SetFocus(control(kIdCancel));
    EnableWindow(control(kIdStart), FALSE);
}

void Win32UpdateSearchWindow::showFrame(int frame) {
    if (frames_.empty() || !window_.handle()) return;
    const int count = static_cast<int>(frames_.size());
    // The double modulo wraps any frame number into range. With 13 frames, frame -1 gives (-1 % 13
    // + 13) % 13 = 12, and frame 14 gives 1.
    const HBITMAP bitmap = frames_[static_cast<std::size_t>((frame % count + count) % count)];
    SendMessageA(control(kIdAnimation), STM_SETIMAGE, IMAGE_BITMAP,
                 reinterpret_cast<LPARAM>(bitmap));
}

void Win32UpdateSearchWindow::showCountdown(std::string_view text, Rgb background, Rgb textColour) {
    if (!window_.handle()) return;
    SetWindowTextA(control(kIdCountdown), std::string(text).c_str());
    // Rgb values are converted to COLORREF because colours_ stores GDI colours.
    setColours(kIdCountdown, colourOf(textColour), colourOf(background));
}

// Waits up to ms and takes at most kMostEvents messages, then returns true when the caller should
// stop. Stop is reported for a cancel press, a failed pump (which also sets cancelled_) or a
// window that is gone. With no window it always reports stop.
bool Win32UpdateSearchWindow::takeEvent(std::uint32_t ms) {
    if (!window_.handle()) return true;
    if (!win32::pumpMessages(
            ms, [this](MSG& msg) { return dispatchFiltered(msg); }, kMostEvents))
        cancelled_ = true;
    // A window destroyed from outside counts as "abbrechen" as well.
    return cancelled_ || !window_.handle();
}

// open() calls this first, so it must also work with nothing open; each step checks its handle or
// works on empty containers.
void Win32UpdateSearchWindow::close() {
    // A static does not own a bitmap set with STM_SETIMAGE, so the image is detached before
    // frames_ deletes the bitmaps below.
    if (HWND image = control(kIdAnimation)) SendMessageA(image, STM_SETIMAGE, IMAGE_BITMAP, 0);
    // The parent is usable again before this window goes, so that it gets the activation.
    if (parent_) {
        EnableWindow(parent_, TRUE);
        if (window_.handle() && IsWindow(parent_)) SetActiveWindow(parent_);
        parent_ = nullptr;
    }
    window_.destroy();
    panels_.clear();
    frames_.clear();
    // colours_ is reset so that entries for destroyed statics are not carried into the next
    // open().
    colours_ = win32::ControlColours(std::nullopt);
}

// ---------------------------------------------------------------------------------------

bool Win32UpdateResultWindow::run(std::uintptr_t parentWindow, std::string_view programName,
                                  bool disableParent, const UpdateFindings& findings,
                                  UpdateOptions& options) {
    // The whole dialog lives in this stack frame. The handlers and the loop below share its state
    // by reference, and all of it ends when run returns.
    const HWND parent = reinterpret_cast<HWND>(parentWindow);
    // The interval arrows are an up-down control, whose class must be registered first.
    INITCOMMONCONTROLSEX common{sizeof common, ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&common);

    // logic holds the options being edited and the gadget states derived from them; its options
    // are written back to the caller at the end.
    UpdateOptionsLogic logic(options);
    enum class Outcome { Open, Confirmed, Cancelled };
    Outcome outcome = Outcome::Open;
    win32::Window window;
    HWND hwnd = nullptr, field = nullptr, spin = nullptr;
    // Set while apply() changes controls, so the BN_CLICKED and EN_CHANGE those changes raise are
    // not fed back into logic.
    bool applying = false;
    // The first button ends the window.
    const auto end = [&](Outcome how) {
        if (outcome == Outcome::Open) outcome = how;
        wake(hwnd);
    };

    // Shows the logic's gadgets; the field's text only where it has to change, so that
    // typing is not disturbed.
    const auto apply = [&](bool setText) {
        const OptionGadgets& gadgets = logic.gadgets();
        applying = true;
        CheckDlgButton(hwnd, kIdAutoQuery, gadgets.checked ? BST_CHECKED : BST_UNCHECKED);
        if (setText) {
            const std::string text = std::to_string(gadgets.interval);
            SendMessageA(spin, UDM_SETPOS32, 0, gadgets.interval);
            SetWindowTextA(field, text.c_str());
            // The caret goes to the end of the new text so that typing continues after it.
            SendMessageA(field, EM_SETSEL, text.size(), text.size());
        }
        // Focus moves to the check box before the field is disabled, so keyboard input is not left
        // on a disabled control.
        if (!gadgets.spinEnabled && GetFocus() == field) SetFocus(GetDlgItem(hwnd, kIdAutoQuery));
        EnableWindow(field, gadgets.spinEnabled);
        EnableWindow(spin, gadgets.spinEnabled);
        applying = false;
    };

    window.on(WM_COMMAND, [&](WPARAM wParam, LPARAM) -> win32::Answer {
        const int code = HIWORD(wParam);
        switch (LOWORD(wParam)) {
            case kIdOk:
                if (code == BN_CLICKED) end(Outcome::Confirmed);
                return 0;
            case kIdCancel:
            case IDCANCEL:
                if (code == BN_CLICKED) end(Outcome::Cancelled);
                return 0;
            case kIdAutoQuery:
                if (code == BN_CLICKED && !applying) {
                    logic.checkBoxSwitched(IsDlgButtonChecked(hwnd, kIdAutoQuery) == BST_CHECKED);
                    // The field text is rewritten as well, from the interval that logic now holds.
                    apply(true);
                }
                return 0;
            case kIdInterval:
                if (code == EN_CHANGE && !applying)
                    apply(logic.spinChanged(win32::windowText(field)));
                return 0;
        }
        return std::nullopt;
    });
    // Alt+F4 and WM_CLOSE end the window as "ABBRUCH" does.
    window.on(WM_CLOSE, [&](WPARAM, LPARAM) -> win32::Answer {
        end(Outcome::Cancelled);
        return 0;
    });

    // The window is made topmost only when the parent is to be disabled.
    const DWORD exStyle = WS_EX_CONTROLPARENT | (disableParent ? WS_EX_TOPMOST : 0);
    const std::string title = std::string(programName) + " - Programm UpDate";
    if (!window.create(kResultClass,
                       win32::centredWindow(title.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                            exStyle, 410, 370, parent))) {
        return false;
    }
    hwnd = window.handle();

    constexpr DWORD kText = WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
    constexpr DWORD kFrame = WS_VISIBLE | BS_GROUPBOX;
    constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    using win32::ControlDef;
    // The ID -1 marks labels and frames that are never looked up.
    std::vector<ControlDef> controls = {
        {"BUTTON", "gefundene Daten ...", -1, 4, 4, 402, 150, kFrame, font_},
        {"STATIC", "Auf dem Server gefunden wurde:", -1, 10, 20, 240, 14, kText, font_},
        {"STATIC", "Installierte Version:", -1, 10, 80, 240, 14, kText, font_},
    };
    struct Row {
        int y;
        const char* label;
        // Refers to strings in findings, whose c_str() pointers stay valid for the whole call
        // because the controls copy them during this run.
        const std::string& value;
        int id;
    };
    const Row rows[] = {
        {40, "Dateidatum auf dem Server", findings.serverDateText, kIdServerDate},
        {56, "Dateigröße auf dem Server", findings.serverSizeText, kIdServerSize},
        {100, "Installationsdatum auf dem System", findings.setupDate, kIdSetupDate},
        {116, "Versionsdatum auf dem System", findings.versionDate, kIdVersionDate},
        {132, "Dateiversion auf dem System", findings.version, kIdVersion},
    };
    // Each row is three statics: the label at x 10, a colon at 210 and the value at 220. Only the
    // value gets an ID.
    for (const Row& row : rows) {
        controls.push_back({"STATIC", row.label, -1, 10, row.y, 200, 14, kText, font_});
        controls.push_back({"STATIC", ":", -1, 210, row.y, 10, 14, kText, font_});
        controls.push_back(
            {"STATIC", row.value.c_str(), row.id, 220, row.y, 130, 14, kText, font_});
    }
    const ControlDef lower[] = {
        {"BUTTON", "Empfohlene Vorgehensweise ...", -1, 4, 154, 402, 50, kFrame, font_},
        {"STATIC", findings.advice.c_str(), kIdAdvice, 10, 170, 360, 28, kText, font_},
        {"BUTTON", "Download URL ...", -1, 4, 204, 402, 50, kFrame, font_},
        {"STATIC", findings.url.c_str(), kIdUrl, 10, 220, 360, 28, kText, font_},
        {"BUTTON", "Optionen ...", -1, 4, 254, 402, 70, kFrame, font_},
        {"BUTTON", "", kIdAutoQuery, 10, 270, 14, 14, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
         font_},
        {"STATIC", "Abfrage automatisch alle", -1, 26, 270, 120, 14, kText, font_},
        {"EDIT", "", kIdInterval, 150, 266, 44, 20,
         WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, font_},
        {"STATIC", "Tage (0 - 365) nach dem letzten UpDate.", -1, 198, 270, 202, 14, kText, font_},
        {"STATIC", "- die Einstellung <0 Tage> bewirkt eine Abfrage bei jedem Start", -1, 10, 290,
         360, 14, kText, font_},
        {"STATIC", "- die Einstellung <-1 Tag> bewirkt die Abschaltung", -1, 10, 304, 360, 14,
         kText, font_},
        {UPDOWN_CLASSA, "", kIdIntervalSpin, 0, 0, 0, 0,
         WS_VISIBLE | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS},
        {"BUTTON", "OK - UpDate", kIdOk, 10, 334, 120, 26, kButton, buttonFont_},
        {"BUTTON", "ABBRUCH", kIdCancel, 270, 334, 120, 26, kButton, buttonFont_},
    };
    controls.insert(controls.end(), std::begin(lower), std::end(lower));
    // Returns before the parent is disabled, so there is nothing to re-enable on this path.
    if (!win32::createControls(hwnd, controls)) return false;
    field = GetDlgItem(hwnd, kIdInterval);
    spin = GetDlgItem(hwnd, kIdIntervalSpin);
    // The arrows sit inside the field's 44 pixels and step through -1 ... 365.
    SendMessageA(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(field), 0);
    SendMessageA(spin, UDM_SETRANGE32, kMinIntervalDays, kMaxInterval);
    // Runs only after field and spin exist, and fills both from the starting options.
    apply(true);
    removeCloseAndMove(hwnd);

    if (disableParent && parent) EnableWindow(parent, FALSE);
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    SetFocus(GetDlgItem(hwnd, kIdOk));
    if (onShown) onShown(hwnd);

    win32::ModalHooks hooks;
    // Filters messages ahead of dispatch; returning true swallows the message.
    hooks.before = [&](MSG& msg) {
        if (!win32::belongsTo(hwnd, msg.hwnd)) return false;
        if (win32::isCancelKey(msg)) {
            end(Outcome::Cancelled);
            return true;
        }
        // The field takes whole numbers only; editing keys pass.
        if (msg.message == WM_CHAR && msg.hwnd == field) {
            const auto c = static_cast<unsigned char>(msg.wParam);
            // Example: 'a' (0x61) is swallowed, while '7', '-' and Backspace (0x08, below 0x20) go
            // through.
            if (c >= 0x20 && c != '-' && (c < '0' || c > '9')) return true;
        }
        return IsDialogMessageA(hwnd, &msg) != FALSE;
    };
    win32::runModalLoop(
        hwnd, [&] { return outcome != Outcome::Open; }, hooks);

    // The options are taken over however the window ended.
    options = logic.options();
    if (disableParent && parent) {
        EnableWindow(parent, TRUE);
        // The parent is activated while this window still exists, so activation goes to the parent
        // and not elsewhere when the window is destroyed.
        if (IsWindow(hwnd) && IsWindow(parent)) SetActiveWindow(parent);
    }
    window.destroy();
    // Lets the windows below repaint before the caller goes on.
    for (int i = 0; i < 100; ++i) {
        if (!win32::pumpMessages(1, nullptr, kMostEvents)) break;
    }
    return outcome == Outcome::Confirmed;
}

// ---------------------------------------------------------------------------------------

void Win32UpdateStatusWindow::show(std::uintptr_t parentWindow) {
    // The window is created once and reused. IsWindow also catches a window destroyed from
    // outside, which is then created anew.
    if (!IsWindow(window_)) {
        // A status display: it goes with hide(), not with a close command.
        own_.on(WM_CLOSE, [](WPARAM, LPARAM) -> win32::Answer { return 0; });
        window_ = nullptr;
        if (own_.create(kStatusClass,
                        win32::centredWindow("Karvelo wird geladen ...",
                                             WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 320, 0))) {
            window_ = own_.handle();
        }
    }
    if (window_) {
        SetWindowTextA(window_, "Update Download - warte auf Server ...");
        // 10 pixels high: the system keeps the title bar, and nothing below it shows.
        SetWindowPos(window_, HWND_TOPMOST, GetSystemMetrics(SM_CXSCREEN) / 2 - 130,
                     GetSystemMetrics(SM_CYSCREEN) / 2, 300, 10, SWP_NOACTIVATE | SWP_SHOWWINDOW);
        UpdateWindow(window_);
    }
    // The parent is disabled even if the window could not be made; hide() with the same parent
    // enables it again.
    if (HWND parent = reinterpret_cast<HWND>(parentWindow)) EnableWindow(parent, FALSE);
}

void Win32UpdateStatusWindow::hide(std::uintptr_t parentWindow) {
    if (IsWindow(window_)) {
        // The window is hidden but kept, dropped from topmost and given an empty title, so a later
        // show() reuses it.
        SetWindowPos(window_, HWND_NOTOPMOST, 0, 0, 10, 10, SWP_NOACTIVATE | SWP_HIDEWINDOW);
        SetWindowTextA(window_, "");
    }
    if (HWND parent = reinterpret_cast<HWND>(parentWindow)) EnableWindow(parent, TRUE);
}

// ---------------------------------------------------------------------------------------

bool Win32RestartWindow::run() {
    INITCOMMONCONTROLSEX common{sizeof common, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&common);
    win32::Window window;
    // The pause is what the restart needs, so closing the window does not shorten it.
    window.on(WM_CLOSE, [](WPARAM, LPARAM) -> win32::Answer { return 0; });
    // Without WS_SYSMENU the caption has no system menu and no close box.
    if (!window.create(kRestartClass, win32::centredWindow("Karvelo - automatischer Neustart",
                                                           WS_POPUP | WS_CAPTION, 0, 300, 20))) {
        return false;
    }
    const win32::ControlDef bar[] = {
        {PROGRESS_CLASSA, "", kIdProgress, 10, 2, 280, 16, WS_VISIBLE | PBS_SMOOTH}};
    // The result is not checked; the IsWindow test in the loop lets the pause run without a bar.
    win32::createControls(window.handle(), bar);
    HWND progress = GetDlgItem(window.handle(), kIdProgress);
    SendMessageA(progress, PBM_SETRANGE32, 0, kRestartMs);
    ShowWindow(window.handle(), SW_SHOW);
    UpdateWindow(window.handle());
    if (onShown) onShown(window.handle());

    const DWORD start = GetTickCount();
    bool quit = false;
    // Elapsed time is a difference of unsigned tick counts, which stays correct across a wrap.
    // Example: start 4294967000 and now 200 give 496. The loop ends once more than kRestartMs has
    // passed.
    for (DWORD elapsed = 0; elapsed <= static_cast<DWORD>(kRestartMs);
         elapsed = GetTickCount() - start) {
        if (IsWindow(progress)) SendMessageA(progress, PBM_SETPOS, elapsed, 0);
        // Once quit is set, no more messages are pumped; 10 ms sleeps keep the same pacing as the
        // pump's 10 ms wait.
        if (quit) {
            Sleep(10);
        } else if (!win32::pumpMessages(10, nullptr, kMostEvents)) {
            // Taken again by the loop that follows; the pause itself goes on.
            quit = true;
        }
    }
    window.destroy();
    return true;
}

}  // namespace karvelo
