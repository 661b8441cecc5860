#include "common/win32/gdi.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace karvelo {

Font createFont(const FontDesc& desc, HDC dc) {
    std::optional<WindowDc> screen;
    if (!dc) dc = screen.emplace(nullptr).get();
    if (!dc) return Font();
    LOGFONTA font{};
    font.lfHeight = desc.pixelHeight ? -std::abs(desc.pixelHeight)
                                     : -MulDiv(desc.points, GetDeviceCaps(dc, LOGPIXELSY), 72);
    font.lfWeight = desc.bold ? FW_BOLD : FW_NORMAL;
    font.lfUnderline = desc.underline ? TRUE : FALSE;
    font.lfItalic = desc.italic ? TRUE : FALSE;
    font.lfCharSet = ANSI_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = desc.smooth ? ANTIALIASED_QUALITY : DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    // A face name longer than the field is cut rather than written past it.
    const std::size_t length = std::min(desc.face.size(), sizeof font.lfFaceName - 1);
    std::memcpy(font.lfFaceName, desc.face.data(), length);
    return Font(CreateFontIndirectA(&font));
}

int textWidth(HFONT font, std::string_view text) {
    WindowDc screen(nullptr);
    if (!screen || !font) return 0;
    Selection selected(screen.get(), font);
    SIZE size{};
    if (!selected ||
        !GetTextExtentPoint32A(screen.get(), text.data(), static_cast<int>(text.size()), &size))
        return 0;
    return size.cx;
}

}  // namespace karvelo
