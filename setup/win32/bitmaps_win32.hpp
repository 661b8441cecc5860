#pragma once
// Windows bitmaps for the setup program's windows: made from the bytes of a .bmp file the
// program carries, or loaded from a file, and scaled copies of them.
#include <windows.h>

#include <string_view>

#include "common/win32/gdi.hpp"

namespace karvelo::setup {

using Bitmap = win32::GdiObject<HBITMAP>;

// A bitmap from the bytes of a .bmp file; empty when they are no complete bitmap file.
Bitmap bitmapFromBmp(std::string_view bytes);
// A bitmap loaded from a .bmp file; empty when it cannot be read.
Bitmap bitmapFromFile(const char* path);
// A copy of `source` stretched to `width` x `height`; empty when `source` is.
Bitmap scaledBitmap(HBITMAP source, int width, int height);

}  // namespace karvelo::setup
