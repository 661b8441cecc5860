#pragma once
// The setup program's windowed run: the intro, the setup dialog, the path window and the
// installation with its progress window and final question; and the intro pictures in the
// temporary folder that these windows show.
#include "setup/payload_source.hpp"
#include "setup/setup_context.hpp"
#include "setup/startup.hpp"

namespace karvelo::setup {

struct WindowedRun {
    InstalledState installed;
    bool startedByUpdater = false;
};

// Runs the intro and the setup dialog, then dispatches the chosen mode (again when the
// dispatch asks for a new installation). Returns the mode the dialog returned; 0 when the
// user left it without a choice.
int runWindowedSetup(const SetupContext& ctx, PayloadSource& payloads, const WindowedRun& run);

// Writes the intro pictures into the temporary folder; false when one could not be written.
bool writeIntroPictures(Shell& shell, FileSystem& files, PayloadSource& payloads);
// Removes them again.
void deleteIntroPictures(Shell& shell, FileSystem& files);

}  // namespace karvelo::setup
