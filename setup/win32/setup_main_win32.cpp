// setup_karvelo.exe: installs, updates, repairs or removes Karvelo; with /S without windows.
#include <windows.h>

#include <string>
#include <vector>

#include "common/resources.hpp"
#include "common/shell_helpers.hpp"
#include "common/text_measurer.hpp"
#include "common/win32/system_libraries.hpp"
#include "setup/start_sequence.hpp"
#include "setup/win32/updater_notice_win32.hpp"
#include "setup/win32/windowed_setup_win32.hpp"

namespace karvelo::setup {
namespace {

// The payloads are this program's own RCDATA resources.
class EmbeddedPayloads final : public PayloadSource {
  public:
    // Each lookup goes to embeddedResource, so payload ids are resource ids of the running
    // executable.
    std::optional<std::string_view> payload(int id) override { return embeddedResource(id); }
};

// Builds system-backed ports and wires them into a SetupContext, whose second part is a callback
// deleting the intro pictures. The command line and three window callbacks then go to
// runSetupProgram, whose result becomes the exit code.
int run() {
    // One error object is shared by reference between registry and helpers.
    HelperError error;
    const auto store = makeSystemKeyValueStore();
    const auto shell = makeSystemShell();
    const auto files = makeSystemFileSystem();
    const auto clock = makeSystemClock();
    const auto boxes = makeSystemMessageBoxes();
    RegistryHelper registry(*store, error);
    ShellHelpers helpers(*shell, *files, *clock, error);
    SetupContext context{{registry, helpers, *shell, *files, *clock, *boxes},
                         [&] { deleteIntroPictures(*shell, *files); }};
    EmbeddedPayloads payloads;

    // The callbacks capture locals by reference, so they are valid only while run() is still
    // executing.
    const SetupWindows windows{
        [&] { writeIntroPictures(*shell, *files, payloads); },
        [&] {
            const auto measuring = makeSystemTextMeasuring();
            return showUpdaterNotice(*measuring, helpers.ScreenDpi());
        },
        [&](const InstalledState& installed, bool startedByUpdater) {
            return runWindowedSetup(context, payloads, {installed, startedByUpdater});
        }};
    // Skipping element zero of the CRT's parsed arguments drops the program name.
    const std::vector<std::string> args(__argv + 1, __argv + __argc);
    return runSetupProgram(context, payloads, argumentsAfterProgramName(GetCommandLineA()), args,
                           windows);
}

}  // namespace
}  // namespace karvelo::setup

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Called first, before any other setup code can load a library.
    karvelo::limitDllSearchToSystem32();
    return karvelo::setup::run();
}
