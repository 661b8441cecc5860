/*
 * Copies Windows-1252 text to the clipboard in two forms: UTF-16, and the bytes as they are, each
 * in movable global memory. Both blocks are allocated and filled before the clipboard is opened,
 * so it stays open only for emptying and placing. ClipboardMemory frees any block the clipboard
 * did not take over. OpenClipboardScope closes the clipboard on every return, and because it is
 * declared last it closes before any unplaced block is freed.
 */
#include "common/win32/clipboard.hpp"

#include <cstring>
#include <string>

namespace karvelo::win32 {
namespace {

// Global memory for the clipboard, freed unless the clipboard has taken it over.
class ClipboardMemory {
  public:
    explicit ClipboardMemory(std::size_t bytes) : memory_(GlobalAlloc(GMEM_MOVEABLE, bytes)) {}
    ClipboardMemory(const ClipboardMemory&) = delete;
    ClipboardMemory& operator=(const ClipboardMemory&) = delete;
    ~ClipboardMemory() {
        if (memory_) GlobalFree(memory_);
    }
    bool fill(const void* bytes, std::size_t size) {
        if (!memory_) return false;
        void* at = GlobalLock(memory_);
        if (!at) return false;
        std::memcpy(at, bytes, size);
        GlobalUnlock(memory_);
        return true;
    }
    // Hands the memory to the clipboard, which owns it from then on.
    bool place(UINT format) {
        // On failure memory_ is kept, so the destructor frees it.
        if (!memory_ || !SetClipboardData(format, memory_)) return false;
        memory_ = nullptr;
        return true;
    }

  private:
    HGLOBAL memory_;
};

class OpenClipboardScope {
  public:
    explicit OpenClipboardScope(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
    ~OpenClipboardScope() {
        if (open_) CloseClipboard();
    }
    explicit operator bool() const { return open_; }

  private:
    bool open_;
};

}  // namespace

bool putTextOnClipboard(HWND owner, std::string_view text) {
    // The limit keeps the length within an int for MultiByteToWideChar.
    if (text.size() > 0x7FFFFFF0u) return false;
    const int length = static_cast<int>(text.size());
    // The UTF-16 form from the Windows-1252 bytes: one unit per byte, then the terminator.
    const int units = length ? MultiByteToWideChar(1252, 0, text.data(), length, nullptr, 0) : 0;
    if (length && units <= 0) return false;
    // Room for the terminator: "Öl" is two bytes in Windows-1252, giving two units, so three
    // wchar_t or six bytes; empty text gives one wchar_t.
    ClipboardMemory wide((static_cast<std::size_t>(units) + 1) * sizeof(wchar_t));
    ClipboardMemory ansi(text.size() + 1);
    {
        std::wstring buffer(static_cast<std::size_t>(units) + 1, L'\0');
        if (length) MultiByteToWideChar(1252, 0, text.data(), length, buffer.data(), units);
        if (!wide.fill(buffer.data(), buffer.size() * sizeof(wchar_t))) return false;
        std::string bytes(text);
        if (!ansi.fill(bytes.c_str(), bytes.size() + 1)) return false;
    }
    const OpenClipboardScope clipboard(owner);
    if (!clipboard || !EmptyClipboard()) return false;
    // Both formats are tried even when the first fails; the result is true only if both were
    // placed.
    const bool unicode = wide.place(CF_UNICODETEXT);
    const bool plain = ansi.place(CF_TEXT);
    return unicode && plain;
}

}  // namespace karvelo::win32
