#include <windows.h>

#include <algorithm>
#include <climits>

#include "common/text_measurer.hpp"
#include "common/win32/gdi.hpp"

namespace karvelo {
namespace {

class HiddenWindow {
  public:
    explicit HiddenWindow(HWND handle) : handle_(handle) {}
    HiddenWindow(const HiddenWindow&) = delete;
    HiddenWindow& operator=(const HiddenWindow&) = delete;
    ~HiddenWindow() {
        if (handle_) DestroyWindow(handle_);
    }
    HWND get() const { return handle_; }

  private:
    HWND handle_;
};

// A font selected into the drawing surface of a hidden 100 x 100 window; all of it exists
// only as long as this object, released in reverse order of creation by the member order.
class GdiFontMeasure final : public FontMeasure {
  public:
    GdiFontMeasure(HWND window, std::string_view fontName, int pointSize, FontStyle style)
        : window_(window),
          dc_(window),
          font_(dc_ ? win32::createFont({fontName, pointSize, style == FontStyle::Bold, false},
                                        dc_.get())
                    : win32::Font()),
          selection_(dc_.get(), font_) {}

    bool ready() const { return window_.get() && dc_ && font_ && selection_; }

    int width(std::string_view text) override {
        if (text.size() > static_cast<std::size_t>(INT_MAX)) return 0;
        SIZE size{};
        if (!GetTextExtentPoint32A(dc_.get(), text.data(), static_cast<int>(text.size()), &size)) {
            return 0;
        }
        return size.cx;
    }

  private:
    HiddenWindow window_;
    win32::WindowDc dc_;
    win32::Font font_;
    win32::Selection selection_;
};

class GdiTextMeasuring final : public TextMeasuring {
  public:
    int screenPixelsPerInch() override {
        const win32::WindowDc dc(GetDesktopWindow());
        if (!dc) return 0;
        return std::max(GetDeviceCaps(dc.get(), LOGPIXELSX), 0);
    }

    std::unique_ptr<FontMeasure> openFont(std::string_view fontName, int pointSize,
                                          FontStyle style) override {
        // A predefined window class, so nothing has to be registered or unregistered.
        const HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr,
                                            nullptr, GetModuleHandleA(nullptr), nullptr);
        if (!window) return nullptr;
        // The measure owns whatever was made, so a failure part-way releases it as well.
        auto measure = std::make_unique<GdiFontMeasure>(window, fontName, pointSize, style);
        if (!measure->ready()) return nullptr;
        return measure;
    }
};

}  // namespace

std::unique_ptr<TextMeasuring> makeSystemTextMeasuring() {
    return std::make_unique<GdiTextMeasuring>();
}

}  // namespace karvelo
