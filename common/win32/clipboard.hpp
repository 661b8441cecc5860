#pragma once
// Putting text on the clipboard.
#include <windows.h>

#include <string_view>

namespace karvelo::win32 {

// Replaces the clipboard's contents with `text` (Windows-1252 bytes) as CF_UNICODETEXT and
// as CF_TEXT, so that programs of either kind paste it with its umlauts. False when the
// clipboard could not be opened or the text not placed.
bool putTextOnClipboard(HWND owner, std::string_view text);

}  // namespace karvelo::win32
