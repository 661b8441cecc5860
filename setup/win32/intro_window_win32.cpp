/*
 * Plays the intro in its own window. It loads three pictures from the temporary folder, composes
 * every frame in an off-screen memory bitmap and copies that into the window. Between frames it
 * waits in a message pump that watches a shared stop flag, which the close message, any button
 * click, Esc and a vanished window all set. Once all frames have run, the window shows two buttons
 * for intro::kEndedMs or until input. A missing picture, font, DC or bitmap, or a window that
 * cannot be made, gives NotPlayed; a missing logo is only left out.
 */
#include "setup/win32/intro_window_win32.hpp"

#include <array>
#include <string>

#include "common/text_measurer.hpp"
#include "common/win32/controls.hpp"
#include "common/win32/gdi.hpp"
#include "common/win32/window.hpp"
#include "common/win32/window_helpers.hpp"
#include "setup/win32/bitmaps_win32.hpp"
#include "setup/win32/setup_windows_kit_win32.hpp"

namespace karvelo::setup {
namespace {

// Icon 1 is the program's own icon, shown in the system menu's place.
const win32::WindowClass kIntroClass{"KarveloSetupIntro", RGB(0, 0, 0), false, 1};
// The title bands are drawn as white text on this red background.
constexpr COLORREF kBandBackground = RGB(232, 11, 0);
constexpr COLORREF kBandText = RGB(255, 255, 255);

// A null bitmap is skipped, which is how an unreadable logo stays out of every frame.
void drawBitmap(HDC target, HDC source, HBITMAP bitmap, int x, int y, int width, int height) {
    if (!bitmap) return;
    const win32::Selection selected(source, bitmap);
    BitBlt(target, x, y, width, height, source, 0, 0, SRCCOPY);
}

}  // namespace

IntroEnd playIntro(std::string_view temporaryFolder, std::string_view logoBmp,
                   const IntroOptions& options) {
    const auto files = intro::pictureFiles(temporaryFolder);
    std::array<Bitmap, 3> pictures;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // All three pictures are needed: an empty folder or the first missing picture ends the
        // intro before anything is shown.
        if (temporaryFolder.empty() || !(pictures[i] = bitmapFromFile(files[i].c_str())))
            return IntroEnd::NotPlayed;
    }
    // pictures[2] fills the window as background, pictures[0] slides in at a fixed 110 x 300, and
    // pictures[1] is stretched afresh in each frame to its growing size.
    const Bitmap background = scaledBitmap(pictures[2], intro::kWidth, intro::kHeight);
    const Bitmap sliding = scaledBitmap(pictures[0], 110, 300);
    const Bitmap logo = bitmapFromBmp(logoBmp);
    const win32::Font bandFont = win32::createFont({"Arial", 22, true, true, true});
    const win32::Font titleFont = win32::createFont({"Arial", 8, true});

    const win32::WindowDc screen(nullptr);
    const win32::OwnedDc frameDc(CreateCompatibleDC(screen.get()));
    const win32::OwnedDc sourceDc(CreateCompatibleDC(screen.get()));
    const Bitmap frameBitmap(CreateCompatibleBitmap(screen.get(), intro::kWidth, intro::kHeight));
    if (!background || !sliding || !frameDc || !sourceDc || !frameBitmap || !bandFont || !titleFont)
        return IntroEnd::NotPlayed;
    // frameBitmap stays selected into frameDc for the whole function, so frameDc always holds the
    // latest frame for WM_PAINT.
    const win32::Selection frameSelected(frameDc.get(), frameBitmap);
    // The frame shows the background until the first frame is drawn.
    drawBitmap(frameDc.get(), sourceDc.get(), background, 0, 0, intro::kWidth, intro::kHeight);

    // The band text is chosen by measuring it with the same font it will be drawn in.
    win32::HfontMeasure measure(bandFont);
    const std::string band = intro::bandText(measure);
    const std::string title = intro::title();

    bool stop = false;
    win32::Window window;
    window.on(WM_CLOSE, [&](WPARAM, LPARAM) -> win32::Answer {
        stop = true;
        return 0;
    });
    // Reporting the background as erased avoids a flash, since WM_PAINT copies the whole frame
    // anyway.
    window.on(WM_ERASEBKGND, [](WPARAM, LPARAM) -> win32::Answer { return 1; });
    window.on(WM_PAINT, [&](WPARAM, LPARAM) -> win32::Answer {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(window.handle(), &paint);
        BitBlt(dc, 0, 0, intro::kWidth, intro::kHeight, frameDc.get(), 0, 0, SRCCOPY);
        EndPaint(window.handle(), &paint);
        return 0;
    });
    window.on(WM_COMMAND, [&](WPARAM wParam, LPARAM) -> win32::Answer {
        // Weiter and Abbruch both only end the ended phase sooner; the result was decided before
        // they exist.
        if (HIWORD(wParam) == BN_CLICKED) stop = true;
        return 0;
    });
    const std::string caption = intro::caption(false);
    if (!window.create(kIntroClass,
                       win32::centredWindow(caption.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                            kSetupWindowExStyle, intro::kWidth, intro::kHeight,
                                            options.owner))) {
        return IntroEnd::NotPlayed;
    }
    const HWND hwnd = window.handle();
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    UpdateWindow(hwnd);
    if (options.onShown) options.onShown(hwnd);

    // Handles the waiting messages; Esc ends the intro, as does a window that has gone.
    bool userInput = false;
    // Esc in this window or its children sets stop and is reported as handled. Other keys and
    // mouse clicks only mark userInput, which ends the ended phase.
    const win32::MessageFilter filter = [&](MSG& msg) {
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE &&
            win32::belongsTo(hwnd, msg.hwnd)) {
            stop = true;
            return true;
        }
        if ((msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) ||
            msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN) {
            userInput = true;
        }
        return false;
    };
    // Waits for window messages until `due` (a tick count) or until the intro is to end.
    const auto waitUntil = [&](DWORD due, const std::function<bool()>& over) {
        // Casting the unsigned difference to a signed value survives tick wrap-around. With due
        // 1000 and now 1050 it gives -50, so the pump does not wait at all.
        const auto left = static_cast<LONG>(due - GetTickCount());
        const bool going = win32::pumpFor(left > 0 ? static_cast<DWORD>(left) : 0, filter, [&] {
            if (!IsWindow(hwnd)) stop = true;
            return over();
        });
        // A false result from pumpFor, or a window that is gone, ends the intro too.
        if (!going || !IsWindow(hwnd)) stop = true;
    };

    const HDC f = frameDc.get();
    const HDC s = sourceDc.get();
    // COLORONCOLOR is the mode for the per-frame stretch of the growing picture.
    SetStretchBltMode(f, COLORONCOLOR);
    DWORD due = GetTickCount() + options.firstFrameMs;
    int shown = 0;
    for (; shown < intro::kFrameCount; ++shown) {
        waitUntil(due, [&] { return stop; });
        if (stop) break;
        // The next due time counts from before drawing, so drawing time is part of the interval.
        // With 40 ms between frames and 15 ms to draw, the pump waits 25 ms.
        const DWORD begun = GetTickCount();
        const intro::Frame frame = intro::frame(shown);
        // Redrawing the background first wipes out the previous frame's positions.
        drawBitmap(f, s, background, 0, 0, intro::kWidth, intro::kHeight);
        {
            const win32::Selection font(f, titleFont);
            SetBkMode(f, TRANSPARENT);
            SetTextColor(f, kBandText);
            TextOutA(f, 4, 0, title.data(), static_cast<int>(title.size()));
        }
        {
            const win32::Selection picture(s, pictures[1]);
            BITMAP size{};
            GetObjectA(pictures[1], sizeof size, &size);
            StretchBlt(f, 30, 150, frame.growingSize, frame.growingSize, s, 0, 0, size.bmWidth,
                       size.bmHeight, SRCCOPY);
        }
        if (frame.slidingPicture) {
            drawBitmap(f, s, sliding, frame.slidingPicture->x, frame.slidingPicture->y, 110, 300);
        }
        {
            const win32::Selection font(f, bandFont);
            // The bands are drawn opaque, so a red box appears behind the white text.
            SetBkMode(f, OPAQUE);
            SetBkColor(f, kBandBackground);
            SetTextColor(f, kBandText);
            for (const auto& at : {frame.bandA, frame.bandB}) {
                if (at) TextOutA(f, at->x, at->y, band.data(), static_cast<int>(band.size()));
            }
        }
        if (frame.logo) drawBitmap(f, s, logo, 550, 150, 120, 60);
        {
            // The frame is copied straight into the window rather than waiting for WM_PAINT, so
            // each frame is visible at its time.
            const win32::WindowDc dc(hwnd);
            BitBlt(dc.get(), 0, 0, intro::kWidth, intro::kHeight, f, 0, 0, SRCCOPY);
        }
        if (options.onFrame) options.onFrame(hwnd, shown);
        due = begun + options.frameIntervalMs;
    }

    // The result is fixed here, so closing or clicking during the ended phase still leaves it
    // Completed.
    const IntroEnd end = stop ? IntroEnd::Cancelled : IntroEnd::Completed;
    if (end == IntroEnd::Completed && IsWindow(hwnd)) {
        // The ended intro: its buttons appear for a moment; any input closes it sooner.
        SetWindowTextA(hwnd, intro::caption(true).c_str());
        const win32::ControlDef buttons[] = {
            {"BUTTON", "Weiter", kIdIntroNext, 30, 554, 140, 36, WS_VISIBLE | BS_PUSHBUTTON,
             bandFont},
            {"BUTTON", "Abbruch", kIdIntroCancel, 190, 554, 140, 36, WS_VISIBLE | BS_PUSHBUTTON,
             bandFont},
        };
        win32::createControls(hwnd, buttons);
        // Input from the frames is forgotten, so it cannot end the ended phase at once.
        userInput = false;
        waitUntil(GetTickCount() + intro::kEndedMs, [&] { return stop || userInput; });
    }
    window.destroy();
    return end;
}

}  // namespace karvelo::setup
