#include "common/win32/system_libraries.hpp"

#include <commctrl.h>

#include <string>

namespace karvelo {
namespace {

#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

// comctl32.dll from System32: with the search flag where the system knows it, otherwise by
// its full path, never by its bare name.
HMODULE systemLibrary(const char* name) {
    if (const HMODULE module = LoadLibraryExA(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
        return module;
    char folder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const std::string path = std::string(folder, length) + "\\" + name;
    return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace

void limitDllSearchToSystem32() {
    using SetDirectories = BOOL(WINAPI*)(DWORD);
    // Looked up rather than imported, so that a system without it still starts the program.
    const auto set = reinterpret_cast<SetDirectories>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories")));
    if (!set || !set(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        SetDllDirectoryA("");  // at least the current folder is no longer searched
    }
}

bool initCommonControls(DWORD classes) {
    static const HMODULE comctl32 = systemLibrary("comctl32.dll");
    if (!comctl32) return false;
    using Init = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    const auto init = reinterpret_cast<Init>(
        reinterpret_cast<void*>(GetProcAddress(comctl32, "InitCommonControlsEx")));
    INITCOMMONCONTROLSEX controls{sizeof controls, classes};
    return init && init(&controls);
}

}  // namespace karvelo
