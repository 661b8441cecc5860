#include "viewer/print/win32/preview_window_win32.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "common/win32/controls.hpp"
#include "common/win32/gdi.hpp"
#include "common/win32/modal_loop.hpp"
#include "common/win32/window.hpp"
#include "common/win32/window_helpers.hpp"
#include "viewer/print/page_layout.hpp"
#include "viewer/print/page_preview.hpp"
#include "viewer/print/win32/printer_win32.hpp"

namespace karvelo::print {
namespace {

constexpr int kClientWidth = 940;
constexpr int kClientHeight = 720;
constexpr int kBarHeight = 36;  // the buttons above the page
constexpr int kPageAreaHeight = kClientHeight - kBarHeight;
constexpr int kSheetMargin = 10;
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr Colour kDesk = rgb(128, 128, 128);
constexpr Colour kShadow = rgb(64, 64, 64);

// The preview is drawn at the geometry of the form's best resolution, on A4 in landscape.
constexpr int kPreviewDpi = 600;

// A bitmap of the page area that a page is drawn into once, and copied to the window on
// every paint: no flicker, and paging redraws only when the page changes.
class PageImage {
  public:
    bool create(int width, int height) {
        const win32::WindowDc screen(nullptr);
        if (!screen) return false;
        dc_ = win32::OwnedDc(CreateCompatibleDC(screen.get()));
        bitmap_.reset(CreateCompatibleBitmap(screen.get(), width, height));
        if (!dc_ || !bitmap_) return false;
        selection_.emplace(dc_.get(), bitmap_.get());
        return static_cast<bool>(*selection_);
    }
    HDC dc() const { return dc_.get(); }

  private:
    // Declared so that the bitmap is deselected before it is deleted, and it before the DC.
    win32::OwnedDc dc_;
    win32::GdiObject<HBITMAP> bitmap_;
    std::optional<win32::Selection> selection_;
};

// The page at screen scale on the page image: boxes as they come, texts in the scaled fonts
// with every character put where it ends on the printer, scaled. The screen's own font
// metrics at a few pixels differ from the linear scale; set this way, a text is exactly as
// wide as on paper and stays in its column.
class PreviewDcTarget final : public DrawingTarget {
  public:
    PreviewDcTarget(HDC dc, const Win32PrintFonts& screenFonts, Win32PrintFonts& measuring,
                    double factor)
        : dc_(dc), screen_(dc, screenFonts), measuring_(measuring), factor_(factor) {
        screen_.restoreState();
    }

    bool fillRect(int x, int y, int width, int height, Colour colour) override {
        return screen_.fillRect(x, y, width, height, colour);
    }
    void selectFont(int slot) override {
        slot_ = slot;
        screen_.selectFont(slot);
    }
    void setTextColour(Colour colour) override { screen_.setTextColour(colour); }
    void drawText(int x, int y, std::string_view text) override {
        const std::vector<int> ends = measuring_.characterEnds(slot_, text);
        if (ends.size() != text.size()) return screen_.drawText(x, y, text);
        std::vector<int> advances(ends.size());
        int previous = 0;
        for (std::size_t i = 0; i < ends.size(); ++i) {
            const int end = static_cast<int>(std::lround(ends[i] * factor_));
            advances[i] = end - previous;
            previous = end;
        }
        SetBkMode(dc_, TRANSPARENT);
        ExtTextOutA(dc_, x, y, 0, nullptr, text.data(), static_cast<UINT>(text.size()),
                    advances.data());
    }
    int textWidth(std::string_view text) override { return screen_.textWidth(text); }
    int textHeight(std::string_view text) override { return screen_.textHeight(text); }

  private:
    HDC dc_;
    DcDrawingTarget screen_;
    Win32PrintFonts& measuring_;
    double factor_;
    int slot_ = 0;
};

}  // namespace

Win32PreviewWindow::Outcome Win32PreviewWindow::run(PrintTable& table, Clock& clock) {
    PreviewPages pages(wholeTable(table.rowCount()));

    // The form is laid out with the print fonts at the printer's size, exactly as a print
    // run on a 600-dpi A4 landscape printer lays it out; only the drawing is scaled.
    const FixedPrinterMetrics sheet = sheetMetrics(297, 210, kPreviewDpi);
    const PrinterInfo info = readPrinterInfo(&sheet);
    Win32PrintFonts measuring;
    if (!createPrintFonts(measuring, kPreviewDpi)) return Outcome::Closed;
    PageLayout layout = computePageLayout(info, measuring, clock);
    PageForm form(info, layout, table, clock);
    const SheetPlacement placement = placeSheet(sheet, kClientWidth, kPageAreaHeight, kSheetMargin);
    Win32PrintFonts screenFonts(placement.scale.factor);
    if (!createPrintFonts(screenFonts, kPreviewDpi)) return Outcome::Closed;
    PageImage image;
    if (!image.create(kClientWidth, kPageAreaHeight)) return Outcome::Closed;

    const win32::WindowClass cls{"KarveloPrintPreview", RGB(255, 255, 255), true};
    if (!win32::registerWindowClass(cls)) return Outcome::Closed;
    win32::Window window;
    if (!window.create(cls, win32::centredWindow("Seitenansicht", kStyle, 0, kClientWidth,
                                                 kClientHeight, owner_))) {
        return Outcome::Closed;
    }
    HWND hwnd = window.handle();

    constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    const std::array<win32::ControlDef, 5> controls{{
        {"BUTTON", "< vorige Seite", kIdBack, 10, 6, 120, 24, kButton, font_},
        {"BUTTON", "nächste Seite >", kIdForward, 136, 6, 120, 24, kButton, font_},
        {"STATIC", "", kIdPage, 272, 11, 200, 16, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, font_},
        {"BUTTON", "Drucken", kIdPrint, 690, 6, 115, 24, kButton, font_},
        {"BUTTON", "Schließen", kIdClose, 815, 6, 115, 24, kButton, font_},
    }};
    if (!win32::createControls(hwnd, controls)) return Outcome::Closed;
    auto item = [hwnd](int id) { return GetDlgItem(hwnd, id); };

    const RECT pageArea{0, kBarHeight, kClientWidth, kClientHeight};
    auto showPage = [&] {
        const HDC dc = image.dc();
        PreviewDcTarget screen(dc, screenFonts, measuring, placement.scale.factor);
        screen.fillRect(0, 0, kClientWidth, kPageAreaHeight, kDesk);
        screen.fillRect(placement.x + 4, placement.y + 4, placement.width, placement.height,
                        kShadow);
        screen.fillRect(placement.x, placement.y, placement.width, placement.height, kWhite);
        // Like paper, the sheet ends what runs past its edge (a long alarm text).
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, placement.x, placement.y, placement.x + placement.width,
                          placement.y + placement.height);
        ScaledDrawingTarget target(screen, measuring, placement.scale);
        form.drawPageForm(target, pages.page());
        const PageLines lines = pages.lines();
        for (int line = lines.first; line <= lines.last; ++line) {
            form.drawListRow(target, line, line - lines.first + 1);
        }
        RestoreDC(dc, saved);

        SetWindowTextA(item(kIdPage), pages.caption().c_str());
        // A button that is switched off gives the focus on, so that the keys keep working.
        const HWND focus = GetFocus();
        EnableWindow(item(kIdBack), pages.canGoBack());
        EnableWindow(item(kIdForward), pages.canGoForward());
        if (!focus || !IsWindowEnabled(focus) || GetFocus() != focus) {
            SetFocus(item(pages.canGoForward() ? kIdForward
                          : pages.canGoBack()  ? kIdBack
                                               : kIdClose));
        }
        InvalidateRect(hwnd, &pageArea, FALSE);
    };

    Outcome outcome = Outcome::Closed;
    bool done = false;
    auto finish = [&](Outcome o) {
        outcome = o;
        done = true;
    };
    window.on(WM_ERASEBKGND, [&](WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        // Only the bar: the page area is covered by the page image, erasing it would flicker.
        const RECT bar{0, 0, kClientWidth, kBarHeight};
        FillRect(reinterpret_cast<HDC>(wParam), &bar, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    });
    window.on(WM_PAINT, [&](WPARAM, LPARAM) -> std::optional<LRESULT> {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(hwnd, &paint);
        BitBlt(dc, 0, kBarHeight, kClientWidth, kPageAreaHeight, image.dc(), 0, 0, SRCCOPY);
        EndPaint(hwnd, &paint);
        return 0;
    });
    window.on(WM_CLOSE, [&](WPARAM, LPARAM) -> std::optional<LRESULT> {
        finish(Outcome::Closed);
        return 0;
    });
    window.on(WM_COMMAND, [&](WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (HIWORD(wParam) != BN_CLICKED) return std::nullopt;
        switch (LOWORD(wParam)) {
            case kIdBack:
                if (pages.back()) showPage();
                break;
            case kIdForward:
                if (pages.forward()) showPage();
                break;
            case kIdPrint:
                finish(Outcome::Print);
                break;
            case kIdClose:
                finish(Outcome::Closed);
                break;
        }
        return 0;
    });

    EnableWindow(owner_, FALSE);
    ShowWindow(hwnd, SW_SHOW);
    SetFocus(item(kIdForward));
    showPage();
    UpdateWindow(hwnd);
    if (onShown) onShown(hwnd);

    win32::ModalHooks hooks;
    hooks.before = [&](MSG& msg) {
        if (msg.hwnd != hwnd && !IsChild(hwnd, msg.hwnd)) return false;
        if (msg.message != WM_KEYDOWN) return IsDialogMessageA(hwnd, &msg) != FALSE;
        bool changed = false;
        switch (msg.wParam) {
            case VK_NEXT:
                changed = pages.forward();
                break;
            case VK_PRIOR:
                changed = pages.back();
                break;
            case VK_HOME:
                changed = pages.first();
                break;
            case VK_END:
                changed = pages.last();
                break;
            case VK_ESCAPE:
                finish(Outcome::Closed);
                break;
            default:
                return IsDialogMessageA(hwnd, &msg) != FALSE;
        }
        if (changed) showPage();
        return true;
    };
    win32::runModalLoop(
        hwnd, [&] { return done; }, hooks);

    // The owner is usable again before this window goes, so that it gets the activation.
    EnableWindow(owner_, TRUE);
    if (IsWindow(owner_)) SetActiveWindow(owner_);
    window.destroy();
    return outcome;
}

}  // namespace karvelo::print
