#include "common/start_menu.hpp"

#include <gtest/gtest.h>

#include "common/testing/fake_shell.hpp"
#include "common/testing/fixed_clock.hpp"
#include "common/testing/memory_file_system.hpp"

namespace karvelo {
namespace {

constexpr const char* kCommon = "C:\\PROGRAMDATA\\MICROSOFT\\WINDOWS\\START MENU\\PROGRAMS\\";
constexpr const char* kUser = "C:\\USERS\\TECHNIKER\\START MENU\\PROGRAMS\\";

TEST(StartMenuFolders, FallBackToTheUsersMenuAndStayEmptyWithoutAnyFolder) {
    struct Case {
        bool common, user;
        std::string base, folderA, folderB;
    };
    const std::string a = std::string(kCommon) + "Karvelo\\";
    const std::string ua = std::string(kUser) + "Karvelo\\";
    const Case cases[] = {
        {true, true, kCommon, a, ua},
        {false, true, kUser, ua, ua},
        {true, false, kCommon, a, ""},
        {false, false, "", "", ""},
    };
    for (const auto& c : cases) {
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

}  // namespace
}  // namespace karvelo
