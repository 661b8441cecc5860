#pragma once
// Owners of GDI objects and device contexts, so that every exit path releases them, and the
// one way the programs make their fonts.
#include <windows.h>

#include <string_view>
#include <utility>

#include "common/text_measurer.hpp"

namespace karvelo::win32 {

// A font, pen or brush, deleted with DeleteObject. It converts to its handle so it can be
// handed to Win32 calls as it is.
template <typename Handle>
class GdiObject {
  public:
    GdiObject() = default;
    explicit GdiObject(Handle handle) : handle_(handle) {}
    GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    GdiObject& operator=(GdiObject&& other) noexcept {
        if (this != &other) reset(std::exchange(other.handle_, nullptr));
        return *this;
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    ~GdiObject() { reset(); }

    operator Handle() const { return handle_; }
    Handle get() const { return handle_; }
    void reset(Handle handle = nullptr) {
        if (handle_) DeleteObject(handle_);
        handle_ = handle;
    }

  private:
    Handle handle_ = nullptr;
};

using Font = GdiObject<HFONT>;
using Pen = GdiObject<HPEN>;
using Brush = GdiObject<HBRUSH>;

// The device context of a window (GetDC), released with ReleaseDC; null window = screen.
class WindowDc {
  public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    explicit operator bool() const { return dc_ != nullptr; }
    HDC get() const { return dc_; }

  private:
    HWND window_;
    HDC dc_;
};

// A device context made with CreateDC (printers) or CreateCompatibleDC, deleted with DeleteDC.
class OwnedDc {
  public:
    OwnedDc() = default;
    explicit OwnedDc(HDC dc) : dc_(dc) {}
    OwnedDc(OwnedDc&& other) noexcept : dc_(std::exchange(other.dc_, nullptr)) {}
    OwnedDc& operator=(OwnedDc&& other) noexcept {
        if (this != &other) {
            if (dc_) DeleteDC(dc_);
            dc_ = std::exchange(other.dc_, nullptr);
        }
        return *this;
    }
    OwnedDc(const OwnedDc&) = delete;
    OwnedDc& operator=(const OwnedDc&) = delete;
    ~OwnedDc() {
        if (dc_) DeleteDC(dc_);
    }
    explicit operator bool() const { return dc_ != nullptr; }
    HDC get() const { return dc_; }

  private:
    HDC dc_ = nullptr;
};

// An object selected into a device context; the previous object is put back at the end,
// so the object is no longer selected when its owner deletes it.
class Selection {
  public:
    Selection(HDC dc, HGDIOBJ object)
        : dc_(dc), previous_(dc && object ? SelectObject(dc, object) : nullptr) {}
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
    ~Selection() {
        if (*this) SelectObject(dc_, previous_);
    }
    explicit operator bool() const { return previous_ != nullptr && previous_ != HGDI_ERROR; }

  private:
    HDC dc_;
    HGDIOBJ previous_;
};

struct FontDesc {
    std::string_view face = "Arial";
    int points = 8;  // already scaled for the screen (scaledPointSize)
    bool bold = false;
    bool underline = false;
    bool italic = false;
    // When set, the character height in pixels as it stands, instead of from `points`.
    int pixelHeight = 0;
    // Smoothed edges: keeps small text legible, and bold distinct from normal.
    bool smooth = false;
};

// Every font of the programs: the character height is -(points x vertical pixels per inch
// of `dc` / 72), rounded; no `dc` means the screen. The character set is ANSI (Windows-1252),
// the code page of all product texts, whatever the system's own locale is.
Font createFont(const FontDesc& desc, HDC dc = nullptr);

// The size of `text` in `font` on `dc` (the screen when there is none); 0 x 0 when it
// cannot be measured.
SIZE textExtent(HFONT font, std::string_view text, HDC dc = nullptr);
// The width of a single-line text in `font` on the screen, so that a control can be made as
// wide as the text it shows; 0 when it cannot be measured.
inline int textWidth(HFONT font, std::string_view text) {
    return static_cast<int>(textExtent(font, text).cx);
}

// Text widths in a font the window already has, for laying out text and controls.
class HfontMeasure final : public FontMeasure {
  public:
    explicit HfontMeasure(HFONT font) : font_(font) {}
    int width(std::string_view text) override { return textExtent(font_, text).cx; }

  private:
    HFONT font_;
};

}  // namespace karvelo::win32
