#pragma once
// The update windows' pictures carried in the viewer as RCDATA resources: PNG frames decoded
// and blended over a window colour into bitmaps that static controls can show.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/win32/gdi.hpp"
#include "viewer/update/png_image.hpp"

namespace karvelo::win32 {

using Bitmap = win32::GdiObject<HBITMAP>;

// The PNG pictures of the `count` resources `firstId`, `firstId` + 1, ...; nothing unless
// every one of them exists and decodes, so an animation is shown whole or not at all.
std::vector<RgbaImage> loadPictures(int firstId, int count);

// A 24-bit device-independent bitmap (DIB section) of `image` blended over `background`;
// null when it cannot be made.
Bitmap makeBlendedBitmap(const RgbaImage& image, COLORREF background);

// Every picture blended over `background`; nothing unless all of them could be made.
std::vector<Bitmap> makeBlendedBitmaps(const std::vector<RgbaImage>& images, COLORREF background);

// The first picture of a GIF (or another format the system's picture loader reads) drawn at
// `width` x `height` over `background` into a 24-bit bitmap; null when it cannot be read.
Bitmap makeStillPicture(std::string_view bytes, int width, int height, COLORREF background);

// The bytes of the animated fallback picture (GIF); empty when the program carries none.
std::string fallbackPictureBytes();

}  // namespace karvelo::win32
