/*
 * Wraps the HTML help control, loaded at run time, and lists every window on the desktop. The
 * constructor loads the library and looks up HtmlHelpA, and displayTopic does nothing unless both
 * lookups succeeded. windows() walks the top-level windows and all their descendants, recording
 * each one's handle, process, class and title. closeWindow takes a handle such as those in that
 * list.
 */
#include "viewer/about/win32/help_win32.hpp"

#include <string>

namespace karvelo {
namespace {

constexpr UINT kDisplayTopic = 0x0000;  // HH_DISPLAY_TOPIC

// Class name and title share one 1024-byte buffer, emptied between the two reads so that a title
// read that writes nothing cannot yield the class name. Longer texts are cut off.
WindowFacts factsOf(HWND window) {
    WindowFacts facts;
    facts.handle = reinterpret_cast<std::uintptr_t>(window);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    facts.processId = process;
    char buffer[1024] = {};
    GetClassNameA(window, buffer, sizeof buffer);
    facts.className = buffer;
    buffer[0] = 0;
    GetWindowTextA(window, buffer, sizeof buffer);
    facts.title = buffer;
    return facts;
}

// The caller's vector comes in through the LPARAM, and returning TRUE keeps the walk going.
BOOL CALLBACK collectChild(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<WindowFacts>*>(list)->push_back(factsOf(window));
    return TRUE;
}

BOOL CALLBACK collectTopLevel(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<WindowFacts>*>(list)->push_back(factsOf(window));
    // EnumChildWindows walks the children of children as well.
    EnumChildWindows(window, collectChild, list);
    return TRUE;
}

}  // namespace

Win32HelpSystem::Win32HelpSystem() {
    library_ = LoadLibraryA("hhctrl.ocx");
    if (library_) {
        htmlHelp_ = reinterpret_cast<HtmlHelpFunction>(
            reinterpret_cast<void*>(GetProcAddress(library_, "HtmlHelpA")));
    }
}

Win32HelpSystem::~Win32HelpSystem() {
    if (library_) FreeLibrary(library_);
}

void Win32HelpSystem::displayTopic(std::string_view fileAndTopic) {
    if (!htmlHelp_) return;
    // Copied because a string_view need not end in the zero that the C call expects.
    const std::string topic(fileAndTopic);
    htmlHelp_(nullptr, topic.c_str(), kDisplayTopic, 0);
}

std::vector<WindowFacts> Win32HelpSystem::windows() {
    std::vector<WindowFacts> list;
    EnumWindows(collectTopLevel, reinterpret_cast<LPARAM>(&list));
    return list;
}

void Win32HelpSystem::closeWindow(std::uintptr_t handle) {
    // Sent, not posted: the viewer ends right after this, and its loop no longer runs.
    SendMessageA(reinterpret_cast<HWND>(handle), WM_CLOSE, 0, 0);
}

}  // namespace karvelo
