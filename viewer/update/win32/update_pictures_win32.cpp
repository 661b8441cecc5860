#include "viewer/update/win32/update_pictures_win32.hpp"

#include <cstring>

#include "common/resources.hpp"

namespace karvelo::win32 {

std::vector<RgbaImage> loadPictures(int firstId, int count) {
    std::vector<RgbaImage> pictures;
    for (int i = 0; i < count; ++i) {
        const auto bytes = embeddedResource(firstId + i);
        if (!bytes) return {};
        auto picture = decodePng(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()),
            1024 * 1024);
        if (!picture) return {};
        pictures.push_back(std::move(*picture));
    }
    return pictures;
}

Bitmap makeBlendedBitmap(const RgbaImage& image, COLORREF background) {
    const auto rows =
        blendOver(image, Rgb{GetRValue(background), GetGValue(background), GetBValue(background)});
    if (rows.empty()) return {};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = -image.height;  // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    Bitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits) return {};
    std::memcpy(bits, rows.data(), rows.size());
    GdiFlush();
    return bitmap;
}

std::vector<Bitmap> makeBlendedBitmaps(const std::vector<RgbaImage>& images, COLORREF background) {
    std::vector<Bitmap> bitmaps;
    for (const auto& image : images) {
        auto bitmap = makeBlendedBitmap(image, background);
        if (!bitmap) return {};
        bitmaps.push_back(std::move(bitmap));
    }
    return bitmaps;
}

std::string fallbackPictureBytes() {
    const auto bytes = embeddedResource(resource::kFallbackPicture);
    return bytes ? std::string(*bytes) : std::string();
}

}  // namespace karvelo::win32
