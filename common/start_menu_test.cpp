/*
 * Tests the Start-menu planning. startMenuFolders runs against a fake shell with the all-users and
 * user folders present or removed, and startMenuLinks runs on fixed folders for version codes on
 * both sides of the XP threshold, with and without a temporary folder. Links are flattened into
 * "link -> target [arguments] icon" strings so a whole plan compares in one check.
 */
#include "common/start_menu.hpp"

#include <gtest/gtest.h>

#include "common/testing/fake_shell.hpp"
#include "common/testing/fixed_clock.hpp"
#include "common/testing/memory_file_system.hpp"

namespace karvelo {
namespace {

// The fake shell's default folders as the folder helpers return them: upper-cased and ending in a
// backslash.
constexpr const char* kCommon = "C:\\PROGRAMDATA\\MICROSOFT\\WINDOWS\\START MENU\\PROGRAMS\\";
constexpr const char* kUser = "C:\\USERS\\TECHNIKER\\START MENU\\PROGRAMS\\";

TEST(StartMenuFolders, FallBackToTheUsersMenuAndStayEmptyWithoutAnyFolder) {
    struct Case {
        bool common, user;
        std::string base, folderA, folderB;
    };
    const std::string a = std::string(kCommon) + "Karvelo\\";
    const std::string ua = std::string(kUser) + "Karvelo\\";
    // Without the all-users folder the base falls back to the user's, so folders A and B become
    // the same; without either folder, all three stay empty.
    const Case cases[] = {
        {true, true, kCommon, a, ua},
        {false, true, kUser, ua, ua},
        {true, false, kCommon, a, ""},
        {false, false, "", "", ""},
    };
    for (const auto& c : cases) {
        // Fresh fakes for each case, so removing a folder in one case does not carry into the
        // next.
        testing::FakeShell shell;
        testing::MemoryFileSystem files;
        testing::FixedClock clock;
        HelperError error;
        ShellHelpers helpers(shell, files, clock, error);
        if (!c.common) shell.folders[SpecialFolder::CommonPrograms] = std::nullopt;
        if (!c.user) shell.folders[SpecialFolder::UserPrograms] = std::nullopt;
        const StartMenuFolders f = startMenuFolders(helpers);
        EXPECT_EQ(f.base, c.base) << c.common << c.user;
        EXPECT_EQ(f.baseCopy, c.base);
        EXPECT_EQ(f.folderA, c.folderA);
        EXPECT_EQ(f.folderB, c.folderB);
    }
}

TEST(StartMenuLinks, ThreeLinksInTheirFolderBeforeXpAndOneLinkFromXpOn) {
    const std::string path = "C:\\Program Files\\Karvelo\\";
    const std::string viewer = path + "karvelo.exe";
    const std::string help = path + "Karvelo.chm";
    const std::string a = std::string(kCommon) + "Karvelo\\";
    const StartMenuFolders folders{kCommon, kCommon, a, std::string(kUser) + "Karvelo\\"};
    const std::string temp = "C:\\USERS\\TECHNIKER\\TEMP\\";
    const std::vector<std::string> beforeXp = {
        a + "Karvelo -> " + viewer + " [] " + viewer,
        a + "UnInstall -> " + viewer + " [UnInstall] " + temp + "KarveloUnInst.exe",
        a + "Hilfe (F1) -> " + help + " [] " + help,
    };
    const std::vector<std::string> fromXp = {std::string(kCommon) + "\\Karvelo -> " + viewer +
                                             " [] " + viewer};
    struct Case {
        int versionCode;
        std::string temporary;
        std::string folder;
        std::vector<std::string> links;
    };
    std::vector<std::string> beforeXpWithoutTemp = beforeXp;
    // Without a temporary folder the uninstall link shows the viewer's icon instead of the
    // uninstaller's.
    beforeXpWithoutTemp[1] = a + "UnInstall -> " + viewer + " [UnInstall] " + viewer;
    // Codes 10 and 50 lie below 60 and give three links in folder A; 60, 80 and 200 give the
    // single link in the base copy, 200 included although it stands for an unknown version.
    const Case cases[] = {
        {10, temp, a, beforeXp}, {50, temp, a, beforeXp}, {50, "", a, beforeXpWithoutTemp},
        {60, temp, "", fromXp},  {80, temp, "", fromXp},  {200, temp, "", fromXp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.versionCode);
        const StartMenuLinks plan = startMenuLinks(folders, c.versionCode, path, c.temporary);
        EXPECT_EQ(plan.folder, c.folder);
        std::vector<std::string> links;
        for (const auto& l : plan.links) {
            links.push_back(l.link + " -> " + l.target + " [" + l.arguments + "] " + l.icon);
            EXPECT_EQ(l.description, path);
        }
        EXPECT_EQ(links, c.links);
    }
}

TEST(StartMenuLinks, NoneWithoutAStartMenu) {
    // A default StartMenuFolders has an empty folder A, which gives an empty plan even below XP.
    const StartMenuLinks plan = startMenuLinks({}, 50, "C:\\Karvelo\\", "C:\\TEMP\\");
    EXPECT_TRUE(plan.folder.empty());
    EXPECT_TRUE(plan.links.empty());
}

}  // namespace
}  // namespace karvelo
