#pragma once
// The HTML help: opening it at its contents page, and closing the viewer's help window
// when the viewer ends.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace karvelo {

inline constexpr std::string_view kHelpTopic = "Karvelo.chm::/inhalt.html";
inline constexpr std::string_view kHelpWindowClass = "HH Parent";

// One window as the system lists it.
struct WindowFacts {
    std::uintptr_t handle = 0;
    std::uint32_t processId = 0;
    std::string className;
    std::string title;
};

// The help control and the window list, as the help logic needs them.
class HelpSystem {
  public:
    virtual ~HelpSystem() = default;
    // False when the help control could not be loaded at start.
    virtual bool available() = 0;
    // HtmlHelpA without an owner window, HH_DISPLAY_TOPIC.
    virtual void displayTopic(std::string_view fileAndTopic) = 0;
    // Every top-level window and, through their child lists, every child window.
    virtual std::vector<WindowFacts> windows() = 0;
    virtual std::uint32_t ownProcessId() = 0;
    // Asks the window to close (WM_CLOSE).
    virtual void closeWindow(std::uintptr_t handle) = 0;
};

// Opens the help file (looked up in the current folder) at its contents page; nothing
// when the help control is missing.
void openHelp(HelpSystem& help);

// Closes the help windows the viewer opened: windows of the help viewer's class in this
// process whose title names the help. The help control shows its window inside the
// viewer's own process, so ending the process that owns it would end the viewer before
// it has saved its settings; only the window is closed. Returns how many were closed.
int closeHelpWindow(HelpSystem& help);

}  // namespace karvelo
