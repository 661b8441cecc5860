// KarveloUnInst.exe: removes the installation; speaks only through message boxes.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/win32/system_libraries.hpp"
#include "uninstaller/removal.hpp"

// The arguments after the program name go to runUninstaller together with the start tick count;
// WinMain returns 0 in every case, so the user learns the outcome only from message boxes.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Done first, before anything else can load a library.
    karvelo::limitDllSearchToSystem32();
    const std::uint32_t startTicks = GetTickCount();
    // __argv and __argc hold the command line as the C runtime split it, quoted parts kept whole.
    const std::vector<std::string> args(__argv + 1, __argv + __argc);

    karvelo::HelperError error;
    auto store = karvelo::makeSystemKeyValueStore();
    auto shell = karvelo::makeSystemShell();
    auto files = karvelo::makeSystemFileSystem();
    auto clock = karvelo::makeSystemClock();
    auto boxes = karvelo::makeSystemMessageBoxes();
    karvelo::RegistryHelper registry(*store, error);
    karvelo::ShellHelpers shellHelpers(*shell, *files, *clock, error);
    const karvelo::Platform platform{registry, shellHelpers, *shell, *files, *clock, *boxes};
    karvelo::runUninstaller(platform, args, startTicks);
    return 0;
}
