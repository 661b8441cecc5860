/*
 * Computes the Start-menu folders from the shell helpers and plans the shell links for an
 * installation. startMenuFolders runs first, and its result, together with the version code,
 * install path and temporary folder, feeds startMenuLinks, which only builds paths and leaves
 * creating folders and links to its caller.
 */
#include "common/start_menu.hpp"

#include "common/install_record.hpp"
#include "common/text.hpp"

namespace karvelo {
namespace {

// Plain concatenation with no separator added, so every folder passed in must already end in a
// backslash.
std::string join(std::string_view folder, std::string_view name) {
    return std::string(folder).append(name);
}

}  // namespace

StartMenuFolders startMenuFolders(ShellHelpers& shellHelpers) {
    StartMenuFolders folders;
    // Falls back to the user's programs folder when the all-users one comes back empty, which is
    // how the helper reports failure.
    folders.base = std::string(trimSpaces(shellHelpers.CommonProgramsFolder()));
    if (folders.base.empty()) folders.base = shellHelpers.UserProgramsFolder();
    folders.baseCopy = folders.base;
    // Read again on its own because folder B always names the user's menu, even when the base
    // already is that menu.
    const std::string userPrograms = shellHelpers.UserProgramsFolder();
    if (!folders.base.empty()) folders.folderA = folders.base + std::string(record::kProductFolder);
    if (!userPrograms.empty()) folders.folderB = userPrograms + std::string(record::kProductFolder);
    return folders;
}

PlannedLink viewerLink(std::string_view folder, std::string_view installPath) {
    const std::string viewer = join(installPath, record::kViewerFile);
    return {join(folder, record::kLinkViewer), viewer, "", std::string(installPath), viewer};
}

StartMenuLinks startMenuLinks(const StartMenuFolders& folders, int windowsVersionCode,
                              std::string_view installPath, std::string_view temporaryFolder) {
    if (folders.folderA.empty()) return {};
    if (windowsVersionCode >= kFirstXpVersionCode) {
        // The base already ends in a backslash, so this yields a doubled separator before the link
        // name; no folder is returned because the link goes straight into the base.
        return {"", {viewerLink(folders.baseCopy + "\\", installPath)}};
    }
    const std::string& a = folders.folderA;
    const std::string viewer = join(installPath, record::kViewerFile);
    const std::string help = join(installPath, record::kHelpFile);
    // Without a temporary folder the icon would name a file in whatever folder is current;
    // the viewer's own icon stands in then.
    const std::string uninstallIcon =
        temporaryFolder.empty() ? viewer : join(temporaryFolder, record::kUninstallerFile);
    // Every link's description is the installation path itself.
    const std::string description(installPath);
    return {a,
            {viewerLink(a, installPath),
             {join(a, record::kLinkUninstall), viewer, std::string(record::kWordUninstall),
              description, uninstallIcon},
             {join(a, record::kLinkHelp), help, "", description, help}}};
}

}  // namespace karvelo
