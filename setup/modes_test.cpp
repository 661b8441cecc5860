/*
 * Table tests of the mode rules: options window states per option and box, and the licence step.
 * They also cover the path window's boxes, path splitting at the 200-character limit, and the
 * update target drawn from a recorded folder.
 */
#include "setup/modes.hpp"

#include <gtest/gtest.h>

namespace karvelo::setup {
namespace {

// Each row gives the selected option, the two ticks and whether the file-type box is offered, then
// the expected state with the mode as a plain number.
TEST(OptionsWindow, ModeFollowsTheSelectedOptionAndBoxes) {
    struct Case {
        Option option;
        bool desktop, fileType, fileTypeOffered;
        OptionsState expected;
    };
    // clang-format off
    const Case cases[] = {
        {Option::None, true, true, false, {false, false, false, false, false, 0}},
        {Option::Install, false, false, false, {true, true, false, false, false, 1}},
        {Option::Install, true, false, false, {true, true, false, true, false, 6}},
        {Option::Install, false, true, true, {true, true, true, false, true, 7}},
        {Option::Install, true, true, true, {true, true, true, true, true, 8}},
        // Switching away from install disables the ticked box without unticking it.
        {Option::Update, true, false, false, {true, false, false, true, false, 2}},
        {Option::Uninstall, true, false, false, {true, false, false, true, false, 5}},
    };
    // clang-format on
    for (const auto& c : cases) {
        const OptionsState s = evaluateOptions(c.option, c.desktop, c.fileType, c.fileTypeOffered);
        // Identifies the row as option times 100 plus ticks: Install with the desktop box only
        // traces as 110.
        SCOPED_TRACE(static_cast<int>(c.option) * 100 + c.desktop * 10 + c.fileType);
        EXPECT_EQ(s.nextEnabled, c.expected.nextEnabled);
        EXPECT_EQ(s.desktopBoxEnabled, c.expected.desktopBoxEnabled);
        EXPECT_EQ(s.fileTypeBoxEnabled, c.expected.fileTypeBoxEnabled);
        EXPECT_EQ(s.desktopTicked, c.expected.desktopTicked);
        EXPECT_EQ(s.fileTypeTicked, c.expected.fileTypeTicked);
        EXPECT_EQ(s.mode, c.expected.mode);
    }
}

TEST(OptionsWindow, EveryNewInstallationAsksForTheLicence) {
    // 1, 6, 7 and 8 are the install modes. The updates 2 to 4, uninstall 5, nothing 0 and the
    // follow-up code 81 all skip the licence.
    for (int m : {1, 6, 7, 8}) EXPECT_TRUE(passesThroughLicence(m)) << m;
    for (int m : {0, 2, 3, 4, 5, 81}) EXPECT_FALSE(passesThroughLicence(m)) << m;
}

TEST(PathWindow, BoxesFollowTheMode) {
    struct Case {
        int mode;
        bool desktop, fileType;
    };
    // Only the four install modes are covered; for any other mode, pathBoxes ticks and enables
    // nothing.
    for (const Case c :
         {Case{1, false, false}, Case{6, true, false}, Case{7, false, true}, Case{8, true, true}}) {
        const PathBoxes b = pathBoxes(c.mode);
        EXPECT_EQ(b.desktopTicked, c.desktop) << c.mode;
        EXPECT_EQ(b.desktopEnabled, c.desktop) << c.mode;
        EXPECT_EQ(b.fileTypeTicked, c.fileType) << c.mode;
        EXPECT_EQ(b.fileTypeEnabled, c.fileType) << c.mode;
    }
}

TEST(PathWindow, SplitsTheSelectedFolderAndRefusesPathsOver200Characters) {
    // 196 letters between "C:\" and the final backslash make exactly 200 characters, the largest
    // accepted length; 197 letters make 201.
    const std::string at200 = "C:\\" + std::string(196, 'a') + "\\";
    const std::string at201 = "C:\\" + std::string(197, 'a') + "\\";
    ASSERT_EQ(at200.size(), 200u);
    struct Case {
        std::string selected;
        PathSelection expected;
        std::string installPath;
    };
    // clang-format off
    const Case cases[] = {
        {"C:\\Programme\\", {"C:\\", "Programme\\", "Karvelo\\", true}, "C:\\Programme\\Karvelo\\"},
        {"D:\\", {"D:\\", "", "Karvelo\\", true}, "D:\\Karvelo\\"},
        // A folder handed over without its separator still gets one before "Karvelo\".
        {"C:\\Tools", {"C:\\", "Tools\\", "Karvelo\\", true}, "C:\\Tools\\Karvelo\\"},
        {at200, {"C:\\", at200.substr(3), "Karvelo\\", true}, at200 + "Karvelo\\"},
        {at201, {"", "Pfadname zu lang, bitte andere Auswahl treffen!", "", false}, ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The too-long case expects the notice in the folder field and every other value empty.
        const PathSelection s = selectPath(c.selected);
        SCOPED_TRACE(c.selected);
        EXPECT_EQ(s.drive, c.expected.drive);
        EXPECT_EQ(s.folder, c.expected.folder);
        EXPECT_EQ(s.ownFolder, c.expected.ownFolder);
        EXPECT_EQ(s.okEnabled, c.expected.okEnabled);
        // The install path is checked only where OK is enabled, since a refused selection has
        // nothing to hand on.
        if (s.okEnabled) {
            EXPECT_EQ(installPathOf(s), c.installPath);
        }
    }
}

// Upper- and lower-case records both resolve, with the base as recorded and the product folder as
// the constant writes it. A missing trailing backslash, a longer name ending in KARVELO, or
// KARVELO further up is rejected.
TEST(UpdateTarget, TakesTheBaseFromTheRecordAndTheFolderNameAsWritten) {
    using Kind = UpdateTarget::Kind;
    struct Case {
        std::string installed;
        Kind kind;
        std::string path;
    };
    // clang-format off
    const Case cases[] = {
        {"C:\\PROGRAMME\\KARVELO\\", Kind::Ready, "C:\\PROGRAMME\\Karvelo\\"},
        {"c:\\programme\\karvelo\\", Kind::Ready, "c:\\programme\\Karvelo\\"},
        {"C:\\DATA\\MYKARVELO\\", Kind::LongerName, ""},
        {"KARVELO\\", Kind::LongerName, ""},
        // Contained, not at the end: another folder than the one installed.
        {"C:\\KARVELO\\ALT\\", Kind::NotProductFolder, ""},
        {"C:\\KARVELO\\ABCDEFG\\", Kind::NotProductFolder, ""},
        {"C:\\PROGRAMME\\VIEWER\\", Kind::NotProductFolder, ""},
        {"C:\\PROGRAMME\\KARVELO", Kind::NotProductFolder, ""},
        {"", Kind::NotProductFolder, ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Results other than Ready leave the path empty, matching the blank path column.
        const UpdateTarget t = updateTarget(c.installed);
        EXPECT_EQ(t.kind, c.kind) << c.installed;
        EXPECT_EQ(t.installPath, c.path) << c.installed;
    }
}

}  // namespace
}  // namespace karvelo::setup
