/*
 * Turns the pictures embedded in the viewer into GDI bitmaps for the update windows. PNG resources
 * are decoded into RGBA images and flattened over a solid colour into 24-bit top-down DIB
 * sections. A GIF, or another picture the OLE loader reads, is drawn once onto a bitmap filled
 * with that colour. Failures give an empty vector or a null bitmap, never a partial result.
 */
#include "viewer/update/win32/update_pictures_win32.hpp"

#include <olectl.h>

#include <cstring>

#include "common/resources.hpp"
#include "common/win32/handles.hpp"

namespace karvelo::win32 {

std::vector<RgbaImage> loadPictures(int firstId, int count) {
    std::vector<RgbaImage> pictures;
    for (int i = 0; i < count; ++i) {
        const auto bytes = embeddedResource(firstId + i);
        // One missing resource or undecodable frame empties the whole result, even if earlier
        // frames decoded.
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
    // An empty result from blendOver means no bitmap can be made, so a null one is returned.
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
    // The blended rows are copied unchanged into the section's memory, so their layout must
    // already match the 24-bit DIB described above.
    std::memcpy(bits, rows.data(), rows.size());
    // GDI may batch its calls, so pending work is completed before the bitmap is handed out.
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

Bitmap makeStillPicture(std::string_view bytes, int width, int height, COLORREF background) {
    if (bytes.empty() || width <= 0 || height <= 0) return {};
    // The picture loader reads from a stream, so the bytes are copied into movable global memory
    // that CreateStreamOnHGlobal can wrap.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!memory) return {};
    if (void* data = GlobalLock(memory)) {
        std::memcpy(data, bytes.data(), bytes.size());
        GlobalUnlock(memory);
    }
    win32::ComPtr<IStream> stream;
    // The stream frees the memory when it is released.
    if (FAILED(CreateStreamOnHGlobal(memory, TRUE, reinterpret_cast<IStream**>(stream.put())))) {
        // The stream was not created, so the memory still belongs to this function and must be
        // freed here.
        GlobalFree(memory);
        return {};
    }
    win32::ComPtr<IPicture> picture;
    if (FAILED(OleLoadPicture(stream.get(), static_cast<LONG>(bytes.size()), FALSE, IID_IPicture,
                              picture.put()))) {
        return {};
    }
    // An all-zero RGBA image has zero alpha, so blending it gives a canvas filled entirely with
    // the background colour, and the picture is rendered onto that canvas.
    const RgbaImage plain{width, height,
                          std::vector<std::uint8_t>(std::size_t(width) * height * 4, 0)};
    Bitmap bitmap = makeBlendedBitmap(plain, background);
    win32::OwnedDc dc(CreateCompatibleDC(nullptr));
    if (!bitmap || !dc) return {};
    OLE_XSIZE_HIMETRIC pictureWidth = 0;
    OLE_YSIZE_HIMETRIC pictureHeight = 0;
    picture->get_Width(&pictureWidth);
    picture->get_Height(&pictureHeight);
    const win32::Selection selected(dc.get(), bitmap);
    // HIMETRIC runs upwards: the source starts at the bottom with a negative height.
    if (FAILED(picture->Render(dc.get(), 0, 0, width, height, 0, pictureHeight, pictureWidth,
                               -pictureHeight, nullptr))) {
        return {};
    }
    GdiFlush();
    return bitmap;
}

std::string fallbackPictureBytes() {
    const auto bytes = embeddedResource(resource::kFallbackPicture);
    return bytes ? std::string(*bytes) : std::string();
}

}  // namespace karvelo::win32
