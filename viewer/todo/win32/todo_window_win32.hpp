#pragma once
// The to-do window of development builds: the to-do list file as a coloured table, with
// the text field, priorities and buttons to add, edit, finish and delete entries. It runs
// its own event loop while the window it hides waits; closing writes the list back.
#include <windows.h>

#include <functional>
#include <string>

#include "common/clock.hpp"
#include "common/file_system.hpp"
#include "viewer/todo/todo_window.hpp"

namespace karvelo {

struct ToDoWindowPorts {
    FileSystem& files;
    Clock& clock;
    ToDoPrompts& prompts;  // the viewer's message operations, on top
    std::string folder;    // the development folder, ending in "\"
    bool developmentBuild = false;
    HFONT normalFont = nullptr;  // font 1
    HFONT boldFont = nullptr;    // font 2
};

inline constexpr int kIdToDoText = 1301;
inline constexpr int kIdToDoCounter = 1302;
inline constexpr int kIdToDoHigh = 1303;
inline constexpr int kIdToDoMedium = 1304;
inline constexpr int kIdToDoLow = 1305;
inline constexpr int kIdToDoOk = 1306;
inline constexpr int kIdToDoCancel = 1307;
inline constexpr int kIdToDoChecked = 1308;
inline constexpr int kIdToDoEndProgram = 1309;
inline constexpr int kIdToDoNext = 1310;
inline constexpr int kIdToDoTable = 1311;

// Opens the window (at once returns false in any build but a development build), hides
// `hideWindow` while it is open (none at start-up) and returns when it has been closed and
// the list written. True when "Programm beenden" was used: the viewer then ends.
// `shown` (for GUI tests and screenshots) is called once the window is shown.
bool showToDoWindow(HWND hideWindow, bool openedFromViewer, const ToDoWindowPorts& ports,
                    const std::function<void(HWND)>& shown = {});

}  // namespace karvelo
