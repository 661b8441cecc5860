#include "common/start_menu.hpp"

#include "common/install_record.hpp"
#include "common/text.hpp"

namespace karvelo {

StartMenuFolders startMenuFolders(ShellHelpers& shellHelpers) {
    StartMenuFolders folders;
    folders.base = std::string(trimSpaces(shellHelpers.CommonProgramsFolder()));
    if (folders.base.empty()) folders.base = shellHelpers.UserProgramsFolder();
    folders.baseCopy = folders.base;
    const std::string userPrograms = shellHelpers.UserProgramsFolder();
    if (!folders.base.empty()) folders.folderA = folders.base + std::string(record::kProductFolder);
    if (!userPrograms.empty()) folders.folderB = userPrograms + std::string(record::kProductFolder);
    return folders;
}

}  // namespace karvelo
