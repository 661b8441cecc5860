/*
 * Creates the programs' GDI fonts from a FontDesc and measures text in them, on a given device
 * context or on the screen's. When no context is passed, each function borrows the screen's
 * through a local optional WindowDc, which releases it on return.
 */
#include "common/win32/gdi.hpp"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace karvelo::win32 {

Font createFont(const FontDesc& desc, HDC dc) {
    std::optional<WindowDc> screen;
    if (!dc) dc = screen.emplace(nullptr).get();
    if (!dc) return Font();
    LOGFONTA font{};
    // A negative height asks for the character height rather than the cell height. 8 points at 96
    // pixels per inch gives MulDiv(8, 96, 72) = 11, so -11; a pixelHeight of 12 or -12 both give
    // -12.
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

SIZE textExtent(HFONT font, std::string_view text, HDC dc) {
    std::optional<WindowDc> screen;
    if (!dc) dc = screen.emplace(nullptr).get();
    SIZE size{};
    if (!dc || text.size() > static_cast<std::size_t>(INT_MAX)) return size;
    // Declared after `screen`, so it is destroyed first: the previous font is put back before the
    // screen context is released.
    const Selection selected(dc, font);
    if (!GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size)) return {};
    return size;
}

}  // namespace karvelo::win32
