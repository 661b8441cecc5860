#include "setup/win32/intro_window_win32.hpp"

#include <array>
#include <string>

#include "common/text_measurer.hpp"
#include "common/win32/controls.hpp"
#include "common/win32/gdi.hpp"
#include "common/win32/window.hpp"
#include "setup/win32/bitmaps_win32.hpp"
#include "setup/win32/setup_windows_kit_win32.hpp"

namespace karvelo::setup {
namespace {

using Answer = std::optional<LRESULT>;

// Icon 1 is the program's own icon, shown in the system menu's place.
const win32::WindowClass kIntroClass{"KarveloSetupIntro", RGB(0, 0, 0), false, 1};
constexpr COLORREF kBandBackground = RGB(232, 11, 0);
constexpr COLORREF kBandText = RGB(255, 255, 255);

// Text widths in the band's font, for laying out the band text.
class DcFontMeasure final : public FontMeasure {
  public:
    DcFontMeasure(HDC dc, HFONT font) : dc_(dc), font_(font) {}
    int width(std::string_view text) override {
        const Selection selected(dc_, font_);
        SIZE size{};
        if (!GetTextExtentPoint32A(dc_, text.data(), static_cast<int>(text.size()), &size))
            return 0;
        return size.cx;
    }

  private:
    HDC dc_;
    HFONT font_;
};

void drawBitmap(HDC target, HDC source, HBITMAP bitmap, int x, int y, int width, int height) {
    if (!bitmap) return;
    const Selection selected(source, bitmap);
    BitBlt(target, x, y, width, height, source, 0, 0, SRCCOPY);
}

}  // namespace

IntroEnd playIntro(std::string_view temporaryFolder, std::string_view logoBmp,
                   const IntroOptions& options) {
    const auto files = intro::pictureFiles(temporaryFolder);
    std::array<Bitmap, 3> pictures;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (temporaryFolder.empty() || !(pictures[i] = bitmapFromFile(files[i].c_str())))
            return IntroEnd::NotPlayed;
    }
    const Bitmap background = scaledBitmap(pictures[2], intro::kWidth, intro::kHeight);
    const Bitmap sliding = scaledBitmap(pictures[0], 110, 300);
    const Bitmap logo = bitmapFromBmp(logoBmp);
    const Font bandFont = createFont({"Arial", 22, true, true, true});
    const Font titleFont = createFont({"Arial", 8, true});

    const WindowDc screen(nullptr);
    const OwnedDc frameDc(CreateCompatibleDC(screen.get()));
    const OwnedDc sourceDc(CreateCompatibleDC(screen.get()));
    const Bitmap frameBitmap(CreateCompatibleBitmap(screen.get(), intro::kWidth, intro::kHeight));
    if (!background || !sliding || !frameDc || !sourceDc || !frameBitmap || !bandFont || !titleFont)
        return IntroEnd::NotPlayed;
    const Selection frameSelected(frameDc.get(), frameBitmap);
    // The frame shows the background until the first frame is drawn.
    drawBitmap(frameDc.get(), sourceDc.get(), background, 0, 0, intro::kWidth, intro::kHeight);

    DcFontMeasure measure(frameDc.get(), bandFont);
    const std::string band = intro::bandText(measure);
    const std::string title = intro::title();

    bool stop = false;
    win32::Window window;
    window.on(WM_CLOSE, [&](WPARAM, LPARAM) -> Answer {
        stop = true;
        return 0;
    });
    window.on(WM_ERASEBKGND, [](WPARAM, LPARAM) -> Answer { return 1; });
    window.on(WM_PAINT, [&](WPARAM, LPARAM) -> Answer {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(window.handle(), &paint);
        BitBlt(dc, 0, 0, intro::kWidth, intro::kHeight, frameDc.get(), 0, 0, SRCCOPY);
        EndPaint(window.handle(), &paint);
        return 0;
    });
    window.on(WM_COMMAND, [&](WPARAM wParam, LPARAM) -> Answer {
        if (HIWORD(wParam) == BN_CLICKED) stop = true;
        return 0;
    });
    if (!createWindow(window, kIntroClass, intro::caption(false),
                      WS_POPUP | WS_CAPTION | WS_SYSMENU, intro::kWidth, intro::kHeight,
                      options.owner)) {
        return IntroEnd::NotPlayed;
    }
    const HWND hwnd = window.handle();
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    UpdateWindow(hwnd);
    if (options.onShown) options.onShown(hwnd);

    // Handles the waiting messages; Esc ends the intro, as does a window that has gone.
    bool userInput = false;
    const auto poll = [&] {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                stop = true;
                return;
            }
            if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE &&
                (msg.hwnd == hwnd || IsChild(hwnd, msg.hwnd))) {
                stop = true;
                continue;
            }
            if ((msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) ||
                msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN) {
                userInput = true;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (!IsWindow(hwnd)) stop = true;
    };
    // Waits for window messages until `due` (a tick count) or until the intro is to end.
    const auto waitUntil = [&](DWORD due, const std::function<bool()>& over) {
        for (;;) {
            poll();
            if (over()) return;
            const DWORD now = GetTickCount();
            if (static_cast<LONG>(due - now) <= 0) return;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, due - now, QS_ALLINPUT);
        }
    };

    const HDC f = frameDc.get();
    const HDC s = sourceDc.get();
    SetStretchBltMode(f, COLORONCOLOR);
    DWORD due = GetTickCount() + options.firstFrameMs;
    int shown = 0;
    for (; shown < intro::kFrameCount; ++shown) {
        waitUntil(due, [&] { return stop; });
        if (stop) break;
        const DWORD begun = GetTickCount();
        const intro::Frame frame = intro::frame(shown);
        drawBitmap(f, s, background, 0, 0, intro::kWidth, intro::kHeight);
        {
            const Selection font(f, titleFont);
            SetBkMode(f, TRANSPARENT);
            SetTextColor(f, kBandText);
            TextOutA(f, 4, 0, title.data(), static_cast<int>(title.size()));
        }
        {
            const Selection picture(s, pictures[1]);
            BITMAP size{};
            GetObjectA(pictures[1], sizeof size, &size);
            StretchBlt(f, 30, 150, frame.growingSize, frame.growingSize, s, 0, 0, size.bmWidth,
                       size.bmHeight, SRCCOPY);
        }
        if (frame.slidingPicture) {
            drawBitmap(f, s, sliding, frame.slidingPicture->x, frame.slidingPicture->y, 110, 300);
        }
        {
            const Selection font(f, bandFont);
            SetBkMode(f, OPAQUE);
            SetBkColor(f, kBandBackground);
            SetTextColor(f, kBandText);
            for (const auto& at : {frame.bandA, frame.bandB}) {
                if (at) TextOutA(f, at->x, at->y, band.data(), static_cast<int>(band.size()));
            }
        }
        if (frame.logo) drawBitmap(f, s, logo, 550, 150, 120, 60);
        {
            const WindowDc dc(hwnd);
            BitBlt(dc.get(), 0, 0, intro::kWidth, intro::kHeight, f, 0, 0, SRCCOPY);
        }
        if (options.onFrame) options.onFrame(hwnd, shown);
        due = begun + options.frameIntervalMs;
    }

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
        userInput = false;
        waitUntil(GetTickCount() + intro::kEndedMs, [&] { return stop || userInput; });
    }
    window.destroy();
    return end;
}

}  // namespace karvelo::setup
