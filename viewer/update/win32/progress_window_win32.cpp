/*
 * Shows the download's progress window and runs its waiting loops on the calling thread.
 * openProgressWindow builds the window and its controls and comes first. After it, waitForStart,
 * the transfer calls, showCompletion with waitForInstall, and showSaving with showSavingProgress
 * reuse the same controls by changing their texts, positions and visibility. The message handlers
 * only set the flags closed_, startPressed_ and cancelPressed_. Each loop pumps messages through
 * pumpEvents and then reads those flags. closeProgressWindow destroys the window and releases the
 * frame bitmaps and the still picture.
 */
#include "viewer/update/win32/progress_window_win32.hpp"

#include <commctrl.h>
#include <uxtheme.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "common/resources.hpp"
#include "common/win32/controls.hpp"
#include "common/win32/window_helpers.hpp"
#include "viewer/update/progress_texts.hpp"

namespace karvelo {
namespace {

// The program's icon (resource 1) in the title bar.
const win32::WindowClass kProgressClass{"KarveloDownloadProgress", 0, true, 1};
constexpr int kClientWidth = 530, kClientHeight = 130;
constexpr COLORREF kBlue = RGB(0, 0, 210), kRed = RGB(220, 0, 0), kGreen = RGB(0, 200, 0);
// One animation step, and the longest single pump in the waiting loops.
constexpr std::uint32_t kFrameMs = 100;
constexpr const char* kFallbackPicture = "pc_fileload.gif";

constexpr const char* kLabels[] = {"Dateigröße auf dem Server", "Download von",
                                   "letzter Download am"};

// How far the colons and values move right so that the widest label fits its 130 pixels in
// `font` (a bold font needs a little more for "Dateigröße auf dem Server").
int labelOverflow(HFONT font) {
    int widest = 0;
    for (const char* label : kLabels)
        widest = std::max<int>(widest, win32::textExtent(font, label).cx);
    // For example, a widest label of 150 pixels gives 150 + 2 - 130 = 22. The result is kept
    // between 0 and 100.
    return std::clamp(widest + 2 - 130, 0, 100);
}

int clampToInt(std::int64_t value) {
    // The progress bar takes int positions, so negatives become 0 and 3000000000 becomes
    // 2147483647.
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}

}  // namespace

bool Win32ProgressWindow::openProgressWindow(std::uintptr_t parentWindow, int fontSlot,
                                             std::int64_t contentLength, std::string_view host,
                                             std::string_view counterText) {
    // A window left open from before is closed first, and all progress and button state starts
    // over.
    closeProgressWindow();
    contentLength_ = contentLength;
    lastPercent_ = 0;
    frame_ = 0;
    lastStep_ = ports_.clock.tickCount();
    running_ = closed_ = startPressed_ = cancelPressed_ = false;
    if (ports_.hideStatusWindow) ports_.hideStatusWindow();
    INITCOMMONCONTROLSEX common{sizeof common, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&common);

    window_.on(WM_COMMAND, [this](WPARAM wParam, LPARAM lParam) -> win32::Answer {
        // A click that reaches a disabled button by a posted message does not count.
        const HWND from = reinterpret_cast<HWND>(lParam);
        if (from && !IsWindowEnabled(from)) return 0;
        // IsDialogMessageA turns Esc into IDCANCEL, which closes like the close box.
        if (LOWORD(wParam) == IDCANCEL) {
            closed_ = true;  // Esc
        } else if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kIdProgressStart) {
            startPressed_ = true;
        } else if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kIdProgressCancel) {
            cancelPressed_ = true;
        }
        return 0;
    });
    // The close box, Alt+F4 and WM_CLOSE only say so: the download decides what follows and
    // closes the window itself.
    window_.on(WM_CLOSE, [this](WPARAM, LPARAM) -> win32::Answer {
        closed_ = true;
        return 0;
    });

    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const DWORD exStyle = WS_EX_CONTROLPARENT | WS_EX_TOPMOST;
    if (!window_.create(
            kProgressClass,
            win32::centredWindow("Karvelo - Download starten ...", style, exStyle, kClientWidth,
                                 kClientHeight, reinterpret_cast<HWND>(parentWindow)))) {
        return false;
    }
    win32::removeMoveCommand(window_.handle());

    HFONT font = ports_.font ? ports_.font(fontSlot) : nullptr;
    // Without a font from the ports the stock GUI font is used, so the label measuring below
    // always has one.
    if (!font) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    frames_ = win32::makeBlendedBitmaps(
        win32::loadPictures(ports_.firstFrame, resource::kProgressFrameCount), face);
    // A partial set of frames is dropped, so the window falls back to a still picture.
    if (frames_.size() != static_cast<std::size_t>(resource::kProgressFrameCount)) frames_.clear();

    const std::string percent = progressText(0), size = sizeRowText(contentLength, 0);
    const std::string hostText(host), counter(counterText);
    constexpr DWORD label = WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX;
    // Labels widen by the shift and values narrow by it, so each value's right edge stays at 520
    // (210 + shift + 310 - shift).
    const int shift = labelOverflow(font);
    constexpr DWORD colon = WS_VISIBLE | SS_CENTER;
    // Abbruch, the notice and the countdown start hidden. showCompletion shows all three;
    // showDisturbance and showSaving show only the notice.
    const win32::ControlDef controls[] = {
        {"STATIC", percent.c_str(), kIdProgressText, 70, 4, 454, 14, label, font},
        {"STATIC", kLabels[0], -1, 70, 20, 130 + shift, 14, label, font},
        {"STATIC", ":", -1, 200 + shift, 20, 10, 14, colon, font},
        {"STATIC", size.c_str(), kIdProgressSize, 210 + shift, 20, 310 - shift, 14, label, font},
        {"STATIC", kLabels[1], -1, 70, 36, 130 + shift, 14, label, font},
        {"STATIC", ":", -1, 200 + shift, 36, 10, 14, colon, font},
        {"STATIC", hostText.c_str(), kIdProgressHost, 210 + shift, 36, 310 - shift, 14, label,
         font},
        {"STATIC", kLabels[2], -1, 70, 52, 130 + shift, 14, label, font},
        {"STATIC", ":", -1, 200 + shift, 52, 10, 14, colon, font},
        {"STATIC", counter.c_str(), kIdProgressCounter, 210 + shift, 52, 310 - shift, 14, label,
         font},
        {PROGRESS_CLASSA, "", kIdProgressBar, 16, 74, 508, 16, WS_VISIBLE | PBS_SMOOTH, nullptr,
         std::nullopt, std::nullopt, WS_EX_STATICEDGE},
        {"BUTTON", "Start", kIdProgressStart, 16, 98, 100, 26,
         WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, font},
        {"BUTTON", "Abbruch", kIdProgressCancel, 126, 98, 100, 26, WS_TABSTOP | BS_PUSHBUTTON,
         font},
        {"STATIC", "Nach 120 s erfolgt automatisch ein Abbruch:", kIdProgressNotice, 236, 104, 254,
         14, SS_LEFT | SS_NOPREFIX, font},
        {"STATIC", "120 s", kIdProgressCountdown, 490, 104, 34, 14, SS_CENTER, font},
    };
    // The animation when all its frames could be made. Otherwise a still picture stands in
    // for the animated one, as this window embeds no browser to play it: the first picture
    // of the fallback GIF, or the program's icon when even that cannot be read.
    if (!animated()) {
        const auto gif = ports_.files.readFile(ports_.tempFolder + kFallbackPicture);
        if (gif) still_ = win32::makeStillPicture(*gif, 40, 40, face);
    }
    // A 40 pixel square bitmap control holds the frames or the still picture; otherwise a 48 pixel
    // icon control is used.
    const win32::ControlDef picture =
        animated() || still_ ? win32::ControlDef{"STATIC", "", kIdProgressPicture,    14, 14,
                                                 40,       40, WS_VISIBLE | SS_BITMAP}
                             : win32::ControlDef{"STATIC",
                                                 "",
                                                 kIdProgressPicture,
                                                 10,
                                                 12,
                                                 48,
                                                 48,
                                                 WS_VISIBLE | SS_ICON | SS_CENTERIMAGE};
    // A failure after the window exists closes it again, so the false answer leaves no window
    // open.
    if (!win32::createControls(window_.handle(), controls) ||
        !win32::createControls(window_.handle(), {&picture, 1})) {
        closeProgressWindow();
        return false;
    }
    if (animated()) {
        showFrame(0);
        // With the animation in place, the fallback GIF in the temporary folder is not needed and
        // is deleted.
        ports_.files.deleteFile(ports_.tempFolder + kFallbackPicture);
    } else if (still_) {
        SendMessageA(control(kIdProgressPicture), STM_SETIMAGE, IMAGE_BITMAP,
                     reinterpret_cast<LPARAM>(still_.get()));
    } else {
        HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
        // Uses the program's icon, or the system's information icon when the module has none.
        if (!icon) icon = LoadIconA(nullptr, IDI_INFORMATION);
        SendMessageA(control(kIdProgressPicture), STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    }
    // The bar in the colours it is given, also where the system draws bars in a theme.
    SetWindowTheme(control(kIdProgressBar), L" ", L" ");
    // The bar counts bytes: its range is the content length, clamped to int.
    setBar(0, contentLength, kBlue);

    ShowWindow(window_.handle(), SW_SHOW);
    SetWindowPos(window_.handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(window_.handle());
    // Without a counter text the window offers only closing.
    if (counterText.empty()) {
        EnableWindow(control(kIdProgressStart), FALSE);
    } else {
        SetFocus(control(kIdProgressStart));
    }
    if (ports_.shown) ports_.shown(window_.handle());
    return true;
}

bool Win32ProgressWindow::waitForStart() {
    startPressed_ = false;
    for (;;) {
        // A window destroyed by other means counts as closed too.
        if (closed_ || !window_.handle()) {
            closeProgressWindow();
            return false;
        }
        if (startPressed_) {
            SetWindowTextA(window_.handle(), "Karvelo - Download gestartet, warte auf Server ...");
            EnableWindow(control(kIdProgressStart), FALSE);
            return true;
        }
        // Pumps for up to one frame, so flags set by the handlers are seen within about 100 ms.
        pumpEvents(kFrameMs);
        // The waiting frames blink.
        const std::uint32_t now = ports_.clock.tickCount();
        if (animated() && now - lastStep_ >= kFrameMs) {
            lastStep_ = now;
            // Frames 0 and 1 alternate.
            frame_ = frame_ == 0 ? 1 : 0;
            showFrame(frame_);
        }
    }
}

void Win32ProgressWindow::resetAnimation() {
    // Back to frame 0 with a fresh step time, ready for the next advanceAnimation.
    frame_ = 0;
    lastStep_ = ports_.clock.tickCount();
}

void Win32ProgressWindow::showTransferProgress(std::int64_t total) {
    if (!window_.handle()) return;
    // The title changes only once, at the first bytes.
    if (total > 0 && !running_) {
        running_ = true;
        SetWindowTextA(window_.handle(), "Karvelo - Download läuft ...");
    }
    SendMessageA(control(kIdProgressBar), PBM_SETPOS, clampToInt(total), 0);
    // The texts are rewritten only when nextPercentage yields a value; the last one shown is kept
    // in lastPercent_.
    if (const auto percent = nextPercentage(total, contentLength_, lastPercent_)) {
        lastPercent_ = *percent;
        setText(kIdProgressText, progressText(*percent));
        setText(kIdProgressSize, sizeRowText(contentLength_, total));
    }
    // Keeps the window in front during the transfer.
    if (GetForegroundWindow() != window_.handle()) SetForegroundWindow(window_.handle());
}

void Win32ProgressWindow::advanceAnimation() {
    const std::uint32_t now = ports_.clock.tickCount();
    // More than 100 ms must pass. The step time advances even without animation.
    if (now - lastStep_ <= kFrameMs) return;
    lastStep_ = now;
    if (!animated()) return;
    showFrame(frame_);
    // Frames run 0, 1, 2, 3, 4 and then 1 to 4 again, so frame 0 appears only at the start; frame
    // 5 is shown only by showCompletion.
    frame_ = frame_ >= 4 ? 1 : frame_ + 1;
}

void Win32ProgressWindow::showDisturbance() {
    if (!window_.handle()) return;
    setText(kIdProgressNotice, "Serververbindung gestört ...");
    // The notice moves to x 126, the place of the hidden Abbruch button, because the Start button
    // now carries "Abbruch".
    moveControl(kIdProgressNotice, 126);
    ShowWindow(control(kIdProgressNotice), SW_SHOW);
    setText(kIdProgressStart, "Abbruch");
    EnableWindow(control(kIdProgressStart), TRUE);
    SetFocus(control(kIdProgressStart));
    // A full red bar: position 1 of 1.
    setBar(1, 1, kRed);
    if (animated()) showFrame(1);
    // The flag is reset first; the loop below then blocks until the button or a close, and the
    // flags tell which of the two it was.
    startPressed_ = false;
    while (!startPressed_ && !closed_) pumpEvents(INFINITE);
}

bool Win32ProgressWindow::takeEventClosed() {
    // Handles whatever is waiting without blocking.
    pumpEvents(0);
    return closed_;
}

void Win32ProgressWindow::showCompletion(std::int64_t cappedTotal, std::uint32_t transferMs,
                                         std::int64_t contentLength) {
    if (!window_.handle()) return;
    // The final length replaces the one given at opening and is used for the later texts and bar.
    contentLength_ = contentLength;
    setText(kIdProgressText, completionText(cappedTotal, transferMs, contentLength));
    setText(kIdProgressSize, sizeRowText(contentLength, cappedTotal));
    setBar(cappedTotal, contentLength, kGreen);
    if (animated()) showFrame(5);
    setText(kIdProgressStart, "Installieren");
    EnableWindow(control(kIdProgressStart), TRUE);
    setText(kIdProgressNotice, "Nach 120 s erfolgt automatisch ein Abbruch:");
    // Restores the notice's place, which showDisturbance or showSaving may have moved to 126.
    moveControl(kIdProgressNotice, 236);
    setText(kIdProgressCountdown, countdownText(secondsLeft(0)));
    for (int id : {kIdProgressCancel, kIdProgressNotice, kIdProgressCountdown}) {
        ShowWindow(control(id), SW_SHOW);
    }
    SetFocus(control(kIdProgressStart));
}

bool Win32ProgressWindow::waitForInstall() {
    const std::uint32_t start = ports_.clock.tickCount();
    int shownSeconds = secondsLeft(0);
    startPressed_ = cancelPressed_ = false;
    for (;;) {
        // Esc, the close box, Abbruch or a lost window all decline the install.
        if (closed_ || cancelPressed_ || !window_.handle()) return false;
        if (startPressed_) {
            for (int id : {kIdProgressStart, kIdProgressNotice, kIdProgressCountdown}) {
                ShowWindow(control(id), SW_HIDE);
            }
            // Abbruch moves into the place of the hidden Start button.
            moveControl(kIdProgressCancel, 16);
            SetFocus(control(kIdProgressCancel));
            return true;
        }
        const std::uint32_t elapsed = ports_.clock.tickCount() - start;
        // Past kInstallWaitMs the wait ends as declined.
        if (elapsed > kInstallWaitMs) return false;
        // The countdown is redrawn only when the shown second changes.
        if (const int seconds = secondsLeft(elapsed); seconds != shownSeconds) {
            shownSeconds = seconds;
            setText(kIdProgressCountdown, countdownText(seconds));
        }
        pumpEvents(kFrameMs);
    }
}

void Win32ProgressWindow::showSaving(std::int64_t contentLength) {
    if (!window_.handle()) return;
    SetWindowTextA(window_.handle(), "Karvelo - Setupdatei speichern im temporären Ordner ...");
    // The bar is rescaled for saving: savingBarSteps is applied alike to the length here and to
    // each written count in showSavingProgress.
    setBar(0, savingBarSteps(contentLength), kBlue);
    setText(kIdProgressNotice, "Die Datei wird gespeichert ...");
    moveControl(kIdProgressNotice, 126);
    ShowWindow(control(kIdProgressNotice), SW_SHOW);
    // An earlier press must not stop the saving.
    cancelPressed_ = false;
}

bool Win32ProgressWindow::showSavingProgress(std::int64_t written) {
    if (window_.handle()) {
        SendMessageA(control(kIdProgressBar), PBM_SETPOS, savingBarSteps(written), 0);
    }
    // Pumps without waiting, so a press made during writing is seen.
    pumpEvents(0);
    // Closing the window while the file is written stops it like "Abbruch".
    return cancelPressed_ || closed_;
}

void Win32ProgressWindow::closeProgressWindow() {
    if (window_.handle()) {
        // The fallback GIF is deleted only when a window existed; the bitmaps are released in
        // every case.
        window_.destroy();
        ports_.files.deleteFile(ports_.tempFolder + kFallbackPicture);
    }
    frames_.clear();
    still_.reset();
}

void Win32ProgressWindow::pumpEvents(DWORD waitMs) {
    const bool going = win32::pumpMessages(waitMs, [this](MSG& msg) {
        // IsDialogMessageA gives the window its Tab, Enter and Esc handling.
        return window_.handle() && IsDialogMessageA(window_.handle(), &msg);
    });
    // The program ending (WM_QUIT) closes the window as well.
    if (!going || !window_.handle()) closed_ = true;
}

void Win32ProgressWindow::setText(int id, const std::string& text) {
    SetWindowTextA(control(id), text.c_str());
}

void Win32ProgressWindow::showFrame(int frame) {
    // An out-of-range frame does nothing, which also covers an empty frames_ when there is no
    // animation.
    if (frame < 0 || frame >= static_cast<int>(frames_.size())) return;
    SendMessageA(control(kIdProgressPicture), STM_SETIMAGE, IMAGE_BITMAP,
                 reinterpret_cast<LPARAM>(frames_[frame].get()));
}

void Win32ProgressWindow::setBar(std::int64_t position, std::int64_t maximum, COLORREF colour) {
    const HWND bar = control(kIdProgressBar);
    SendMessageA(bar, PBM_SETBARCOLOR, 0, colour);
    // The range is set before the position, so the position falls within the new range.
    SendMessageA(bar, PBM_SETRANGE32, 0, clampToInt(maximum));
    SendMessageA(bar, PBM_SETPOS, clampToInt(position), 0);
}

void Win32ProgressWindow::moveControl(int id, int x) {
    const HWND item = control(id);
    RECT rect{};
    GetWindowRect(item, &rect);
    // The screen coordinates of both corners become client coordinates, so the top stays and only
    // x changes.
    MapWindowPoints(nullptr, window_.handle(), reinterpret_cast<POINT*>(&rect), 2);
    SetWindowPos(item, nullptr, x, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Repaints the whole window so that the old place is cleared.
    InvalidateRect(window_.handle(), nullptr, TRUE);
}

}  // namespace karvelo
