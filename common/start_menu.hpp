#pragma once
// The Start-menu folders an installation uses, computed the same way by the setup program
// (which fills them) and the uninstaller (which empties them).
#include <string>

#include "common/shell_helpers.hpp"

namespace karvelo {

struct StartMenuFolders {
    // The all-users programs folder, or the user's own when the shell names no all-users one.
    std::string base;
    // The base as first computed; link paths are built from it even if `base` is changed.
    std::string baseCopy;
    // base + "Karvelo\"; empty when there is no base.
    std::string folderA;
    // The user's programs folder + "Karvelo\"; empty when the shell names none.
    std::string folderB;
};

StartMenuFolders startMenuFolders(ShellHelpers& shellHelpers);

}  // namespace karvelo
