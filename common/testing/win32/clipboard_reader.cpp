// A program for tests that check what another program put on the clipboard: it writes the
// clipboard's CF_TEXT bytes to "<folder>clipboard.txt" and its CF_UNICODETEXT units as
// UTF-16 bytes to "<folder>clipboard16.txt" (each without the terminator; a missing format
// leaves its file out), then ends with 0, or 1 when the clipboard could not be opened.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

void writeFile(const std::string& path, const void* bytes, std::size_t size) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return;
    std::fwrite(bytes, 1, size, out);
    std::fclose(out);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "";
    bool open = false;
    for (int i = 0; i < 50 && !open; ++i) {
        open = OpenClipboard(nullptr) != FALSE;
        if (!open) Sleep(50);
    }
    if (!open) return 1;
    if (HANDLE text = GetClipboardData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(GlobalLock(text))) {
            writeFile(folder + "clipboard.txt", bytes, std::strlen(bytes));
            GlobalUnlock(text);
        }
    }
    if (HANDLE wide = GetClipboardData(CF_UNICODETEXT)) {
        if (const wchar_t* units = static_cast<const wchar_t*>(GlobalLock(wide))) {
            writeFile(folder + "clipboard16.txt", units, std::wcslen(units) * sizeof(wchar_t));
            GlobalUnlock(wide);
        }
    }
    CloseClipboard();
    return 0;
}
