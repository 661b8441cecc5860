/*
 * Turns the bytes of an uncompressed .bmp file into a device bitmap, but only after checking that
 * its headers, palette and pixel rows fit inside the bytes. It also loads a .bmp file from disk as
 * a DIB section, and stretches a bitmap to a new size through two memory DCs. Each returns an
 * empty Bitmap on failure, so callers test the result.
 */
#include "setup/win32/bitmaps_win32.hpp"

#include <cstdint>
#include <cstring>

namespace karvelo::setup {

Bitmap bitmapFromBmp(std::string_view bytes) {
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    if (bytes.size() < sizeof file + sizeof info) return {};
    std::memcpy(&file, bytes.data(), sizeof file);
    std::memcpy(&info, bytes.data() + sizeof file, sizeof info);
    // Only a single-plane, uncompressed bitmap with positive width, nonzero height and a pixel
    // offset inside the bytes gets past this check.
    if (file.bfType != 0x4D42 || info.biSize < sizeof info || info.biWidth <= 0 ||
        info.biHeight == 0 || info.biPlanes != 1 || info.biCompression != BI_RGB ||
        file.bfOffBits >= bytes.size()) {
        return {};
    }
    // The pixel rows (each padded to four bytes) must lie wholly inside the bytes.
    const std::uint64_t stride =
        (static_cast<std::uint64_t>(info.biWidth) * info.biBitCount + 31) / 32 * 4;
    // A negative height marks rows stored top-down; either way its size is the row count.
    const std::uint64_t rows =
        info.biHeight < 0 ? -static_cast<std::int64_t>(info.biHeight) : info.biHeight;
    // Bitmaps of up to 8 bits carry a palette of biClrUsed entries, or 2^bits entries when that is
    // 0 (256 for 8 bits).
    const std::uint64_t colours =
        info.biBitCount <= 8 ? (info.biClrUsed ? info.biClrUsed : 1u << info.biBitCount) : 0;
    // The palette must end before the pixel offset, and all rows must fit after it. The
    // subtraction cannot wrap because bfOffBits was already checked to be below the size.
    if (colours > 256 || sizeof file + info.biSize + colours * sizeof(RGBQUAD) > file.bfOffBits ||
        stride * rows > bytes.size() - file.bfOffBits) {
        return {};
    }
    const auto* header = reinterpret_cast<const BITMAPINFO*>(bytes.data() + sizeof file);
    const win32::WindowDc screen(nullptr);
    return Bitmap(CreateDIBitmap(screen.get(), &header->bmiHeader, CBM_INIT,
                                 bytes.data() + file.bfOffBits, header, DIB_RGB_COLORS));
}

Bitmap bitmapFromFile(const char* path) {
    return Bitmap(static_cast<HBITMAP>(
        LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
}

Bitmap scaledBitmap(HBITMAP source, int width, int height) {
    if (!source) return {};
    BITMAP size{};
    if (!GetObjectA(source, sizeof size, &size)) return {};
    const win32::WindowDc screen(nullptr);
    Bitmap target(CreateCompatibleBitmap(screen.get(), width, height));
    const win32::OwnedDc from(CreateCompatibleDC(screen.get()));
    const win32::OwnedDc to(CreateCompatibleDC(screen.get()));
    if (!target || !from || !to) return {};
    {
        // Both selections live only in this block, so they end before the target is returned.
        const win32::Selection fromSelected(from.get(), source);
        const win32::Selection toSelected(to.get(), target);
        // HALFTONE gives a smoother stretch; the brush origin is reset after choosing it, as that
        // mode requires.
        SetStretchBltMode(to.get(), HALFTONE);
        SetBrushOrgEx(to.get(), 0, 0, nullptr);
        StretchBlt(to.get(), 0, 0, width, height, from.get(), 0, 0, size.bmWidth, size.bmHeight,
                   SRCCOPY);
    }
    return target;
}

}  // namespace karvelo::setup
