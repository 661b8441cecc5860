#pragma once
// The help port over the HTML help control and the system's window list.
#include <windows.h>

#include "viewer/about/help.hpp"

namespace karvelo {

class Win32HelpSystem final : public HelpSystem {
  public:
    // Loads "hhctrl.ocx" and looks up HtmlHelpA once; without them the help is unavailable.
    Win32HelpSystem();
    ~Win32HelpSystem() override;
    Win32HelpSystem(const Win32HelpSystem&) = delete;
    Win32HelpSystem& operator=(const Win32HelpSystem&) = delete;

    bool available() override { return htmlHelp_ != nullptr; }
    void displayTopic(std::string_view fileAndTopic) override;
    std::vector<WindowFacts> windows() override;
    std::uint32_t ownProcessId() override { return GetCurrentProcessId(); }
    void closeWindow(std::uintptr_t handle) override;

  private:
    using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);
    HMODULE library_ = nullptr;
    HtmlHelpFunction htmlHelp_ = nullptr;
};

}  // namespace karvelo
