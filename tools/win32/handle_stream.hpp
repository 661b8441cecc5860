#pragma once
// An output stream buffer over a Win32 file, pipe or console handle.
#include <windows.h>

#include <memory>
#include <streambuf>

namespace karvelo {

// Writes Windows-1252 text to `handle`: as UTF-16 through WriteConsoleW when the handle
// is a console, else the bytes unchanged through WriteFile. The handle stays open.
std::unique_ptr<std::streambuf> makeHandleStreamBuf(HANDLE handle);

}  // namespace karvelo
