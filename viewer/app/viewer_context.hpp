#pragma once
// The viewer's process: the ports it talks to the platform through and the state that
// lives as long as the process does (start-up values, settings, message state, the loaded
// log with the main loop's commands, the update's flags). One object, made by the program's
// main and handed to whatever needs it.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "common/clock.hpp"
#include "common/file_system.hpp"
#include "common/helper_error.hpp"
#include "common/key_value_store.hpp"
#include "common/message_boxes.hpp"
#include "common/registry_helper.hpp"
#include "common/shell.hpp"
#include "common/shell_helpers.hpp"
#include "viewer/app/commands.hpp"
#include "viewer/app/messages.hpp"
#include "viewer/app/settings.hpp"
#include "viewer/app/startup.hpp"
#include "viewer/update/update_context.hpp"

namespace karvelo {

// The platform as the viewer uses it; the real adapters in the program, fakes in tests.
struct ViewerPorts {
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<Shell> shell;
    std::unique_ptr<FileSystem> files;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<MessageBoxes> boxes;
};

class ViewerContext {
  public:
    explicit ViewerContext(ViewerPorts ports);
    ViewerContext(const ViewerContext&) = delete;
    ViewerContext& operator=(const ViewerContext&) = delete;

    KeyValueStore& store() { return *ports_.store; }
    Shell& shell() { return *ports_.shell; }
    FileSystem& files() { return *ports_.files; }
    Clock& clock() { return *ports_.clock; }
    MessageBoxes& boxes() { return *ports_.boxes; }

    // The start-up values from the own program path, the temporary folder, the screen's
    // resolution and the given desktop size.
    void computeStartupValues(int desktopWidth, int desktopHeight);

    // Reads the settings from the registry into `settings`.
    void loadSettings();
    // Sets one flag of the settings and writes its word at once. Every write of a single
    // option goes through here: the end of the run saves `settings` whole, so an option
    // written to the registry past them would be undone by the copy read at start.
    bool writeOption(std::size_t word, std::size_t flag, bool value);
    // The end of the run: saves the settings with the main window's placement.
    bool saveSettings(const WindowPlacement& window);
    // The update's view of this process: its ports, the start-up folders, the abort box, the
    // automatic query's switch and `update`. Made after the start-up values are known.
    UpdateContext updateContext();

  private:
    ViewerPorts ports_;

  public:
    HelperError error;
    RegistryHelper registry;
    ShellHelpers helpers;
    ViewerMessages messages;

    StartupValues values;
    ViewerSettings settings;
    UpdateFlags update;
    // The main loop's commands, which hold the loaded log; made once the main window exists.
    std::optional<ViewerCommands> commands;
};

}  // namespace karvelo
