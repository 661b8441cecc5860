#pragma once
// The change-log window: the done entries of the snapshot carried inside the viewer, in a
// table grouped by version. It runs its own event loop while the calling window is hidden.
#include <windows.h>

#include <functional>
#include <string_view>

#include "common/file_system.hpp"

namespace karvelo {

struct ChangeLogWindowPorts {
    FileSystem& files;
    std::string_view tempFolder;  // the viewer's temporary folder, ending in "\"
    HFONT font = nullptr;         // font 1
};

inline constexpr int kIdChangeLogTable = 1201;

// Returns when the window has been closed, or at once when there is nothing to show.
// `shown` (for GUI tests and screenshots) is called once the window is shown.
void showChangeLog(HWND callingWindow, int switchMs, const ChangeLogWindowPorts& ports,
                   const std::function<void(HWND)>& shown = {});

}  // namespace karvelo
