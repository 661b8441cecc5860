#pragma once
// What the update flow takes from the program that runs it: the platform ports, the folders
// of the run, the program's abort box and its switch of the automatic query, and the flags
// the update leaves for the rest of the run. The viewer makes one from its own context.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/clock.hpp"
#include "common/file_system.hpp"
#include "common/message_boxes.hpp"
#include "common/registry_helper.hpp"
#include "common/shell.hpp"
#include "common/shell_helpers.hpp"

namespace karvelo {

// What the update leaves for the rest of the run.
struct UpdateFlags {
    bool networkStarted = false;  // without the network layer the update item is disabled
    bool updateStarted = false;   // a complete setup download waits to be started at the end
    bool showChangeLog = false;   // the hand-off asked for the change log once the window is open
    // The downloaded setup as it was read once and its signature checked; only these bytes
    // are started.
    std::string checkedSetup;
    // The reader the setup was read through, kept open until the setup has started: while it
    // is open, the system lets nobody write, replace or delete the file, so the file that is
    // started holds the checked bytes.
    std::unique_ptr<FileReader> heldSetup;
};

struct UpdateContext {
    RegistryHelper& registry;
    ShellHelpers& helpers;
    Shell& shell;
    FileSystem& files;
    Clock& clock;
    MessageBoxes& boxes;
    // The program's abort box (stop icon, its abort title) with this text.
    std::function<void(std::string_view)> abort;
    std::string programFolder;  // ends in "\"
    std::string tempFolder;     // ends in "\"
    bool developmentBuild = false;
    // The automatic query's switch in the program's settings, read and written at once.
    std::function<bool()> autoQuerySwitch;
    std::function<void(bool)> writeAutoQuerySwitch;
    UpdateFlags& flags;
};

}  // namespace karvelo
