#pragma once
// The Start-menu folders an installation uses, computed the same way by the setup program
// (which fills them) and the uninstaller (which empties them), and the links the setup
// program puts there.
#include <string>
#include <string_view>
#include <vector>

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

// The Windows version code (ShellHelpers::WindowsVersionCode) of XP, the first version that
// takes a single Start-menu link and keeps an uninstall entry.
inline constexpr int kFirstXpVersionCode = 60;

// One shell link as CreateShellLink takes it; the working folder is the target's folder.
struct PlannedLink {
    std::string link;  // without ".lnk", which CreateShellLink appends
    std::string target;
    std::string arguments;
    std::string description;  // the installation folder as composed, for every link
    std::string icon;
};

// The link to the viewer in `folder` (ending in "\"), named "Karvelo"; used for the desktop.
PlannedLink viewerLink(std::string_view folder, std::string_view installPath);

struct StartMenuLinks {
    // Made before the links (Windows before XP); empty when the links go into the base.
    std::string folder;
    // In the order they are made; none when there is no Start-menu base.
    std::vector<PlannedLink> links;
};

// Windows before XP (version code below 60): folder A with "Karvelo", "UnInstall" (the
// viewer with the word "UnInstall", showing the uninstaller's icon from the temporary
// folder) and "Hilfe (F1)". XP and later: the single link base copy + "\Karvelo" (the base
// already ends in "\"; the shell accepts the doubled separator).
StartMenuLinks startMenuLinks(const StartMenuFolders& folders, int windowsVersionCode,
                              std::string_view installPath, std::string_view temporaryFolder);

}  // namespace karvelo
