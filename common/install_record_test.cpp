/*
 * Checks the record rules through their public functions: version texts read into numbers and
 * groups, release dates compared as dates, the uninstaller line built, split and read back, viewer
 * arguments accepted only as drive paths, and the uninstall entry's values. The write probe runs
 * against an in-memory registry store and a fake shell that records its sleeps instead of waiting.
 */
#include "common/install_record.hpp"

#include <gtest/gtest.h>

#include "common/testing/fake_shell.hpp"
#include "common/testing/memory_key_value_store.hpp"

namespace karvelo::record {
namespace {

TEST(VersionNumber, ReadsThreeGroupsOfThreeDigits) {
    struct Case {
        std::string_view text;
        std::int64_t expected;
    } cases[] = {
        {"V001.000.015", 1000015},
        {"V1.2.3", 1002003},           // not 12 characters, no "_V": from the second character on
        {"Karvelo_V2.10.7", 2010007},  // after the first "_V"
        {"V12.3456.7", 12345007},      // a longer group keeps its first three characters
        {"V001.000", 1000000},         // a missing group reads as 000
        {"", 0},
        {"V", 0},
        {"Vabc.def.ghi", 0},  // not a version: counts as not installed
        {"V001.000.01x", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(versionNumber(c.text), c.expected) << c.text;
    // The two ordering checks show that comparing by number follows the version groups, including
    // the carry from 999 into the next group.
    EXPECT_LT(versionNumber("V001.000.014"), versionNumber("V001.000.015"));
    EXPECT_LT(versionNumber("V001.999.999"), versionNumber("V002.000.000"));
}

TEST(VersionNumber, GroupsAndReleaseDates) {
    const VersionGroups g = versionGroups("V001.000.015");
    EXPECT_EQ(g.major, 1);
    EXPECT_EQ(g.minor, 0);
    EXPECT_EQ(g.build, 15);
    EXPECT_LT(releaseDateValue("27.12.2012"), releaseDateValue("28.12.2012"));
    // As text "31.12.2012" sorts after "01.01.2013"; as date values it comes first.
    EXPECT_LT(releaseDateValue("31.12.2012"), releaseDateValue("01.01.2013"));  // not text order
    // An impossible date such as 31 February gives -1 rather than a rolled-over day.
    EXPECT_EQ(releaseDateValue("31.02.2012"), -1);
}

TEST(VersionNumber, InstalledReleaseDateIsZeroWhenEmptyOrUnreadable) {
    EXPECT_EQ(installedReleaseDate("28.12.2012"), releaseDateValue("28.12.2012"));
    EXPECT_GT(installedReleaseDate("01.01.2013"), installedReleaseDate("31.12.2012"));
    // Impossible days, a two-digit year and plain words all give 0, just as the empty text does.
    for (const char* text : {"", "31.02.2012", "32.01.2012", "00.00.0000", "28.12.12", "heute"}) {
        EXPECT_EQ(installedReleaseDate(text), 0) << text;
    }
}

TEST(VersionNumber, SetupVersionLineGroupsNineDigits) {
    struct Case {
        std::int64_t number;
        std::string_view grouped;
    } cases[] = {
        {1000015, "001.000.015"},
        {123456789, "123.456.789"},
        {0, "000.000.000"},
        {7, "000.000.007"},
    };
    for (const auto& c : cases) EXPECT_EQ(groupedVersion(c.number), c.grouped) << c.number;
    // 1000015 is grouped to "001.000.015" and follows the label and its two tabs.
    EXPECT_EQ(setupVersionLine(versionNumber("V001.000.015")), "Setup-Version\t\t: 001.000.015");
}

TEST(UninstallerArguments, RoundTripThroughTheCommandLine) {
    struct Case {
        std::string_view folder;
        std::string_view expectedLine;
        std::string_view expectedFolder;
    } cases[] = {
        {"C:\\Program Files\\Karvelo\\",
         "KarveloUnInstall C:\\Program%20Files\\Karvelo\\ Version: V001.000.015",
         "C:\\Program Files\\Karvelo\\"},
        {"C:\\KARVELO\\", "KarveloUnInstall C:\\KARVELO\\ Version: V001.000.015", "C:\\KARVELO\\"},
        {"D:\\Mein  Ordner\\Karvelo\\",
         "KarveloUnInstall D:\\Mein%20%20Ordner\\Karvelo\\ Version: V001.000.015",
         "D:\\Mein  Ordner\\Karvelo\\"},
        // A folder whose name holds "%20" itself comes back with a blank in its place.
        {"C:\\a%20b\\Karvelo\\", "KarveloUnInstall C:\\a%20b\\Karvelo\\ Version: V001.000.015",
         "C:\\a b\\Karvelo\\"},
    };
    for (const auto& c : cases) {
        // Each folder takes the same path the programs use: built into one line, split at blanks,
        // then decoded.
        const std::string line = uninstallerArguments(c.folder, "V001.000.015");
        EXPECT_EQ(line, c.expectedLine);
        const auto call = readUninstallerArguments(splitArguments(line));
        ASSERT_TRUE(call.has_value()) << line;
        EXPECT_EQ(call->command, "KarveloUnInstall");
        EXPECT_EQ(call->folder, c.expectedFolder);
        EXPECT_EQ(call->versionWord, "Version:");
        EXPECT_EQ(call->version, "V001.000.015");
    }
}

TEST(UninstallerArguments, OnlyExactlyFourTokens) {
    // Too few tokens fail, and so does a folder whose blank was not encoded, since "Program Files"
    // splits into two tokens and the line then has five.
    for (std::string_view line :
         {"", "KarveloUnInstall", "KarveloUnInstall C:\\Karvelo\\ Version:",
          "KarveloUnInstall C:\\Program Files\\Karvelo\\ Version: V001.000.015"}) {
        EXPECT_FALSE(readUninstallerArguments(splitArguments(line)).has_value()) << line;
    }
}

// Arguments are joined before the drive test, so a path split at its blanks comes back whole;
// doubled blanks inside a name would come back as one.
TEST(FilePathFromArguments, OnlyDrivePaths) {
    using Args = std::vector<std::string>;
    struct Case {
        Args args;
        std::optional<std::string> expected;
    } cases[] = {
        {{"D:\\Logs\\Alarmlog.com"}, "D:\\Logs\\Alarmlog.com"},
        {{"D:\\Meine", "Logs\\Alarm", "log.com"}, "D:\\Meine Logs\\Alarm log.com"},
        {{"", " C:\\x.com "}, "C:\\x.com"},  // joined and trimmed before the test
        {{"\\\\server\\share\\x.com"}, std::nullopt},
        {{"Alarmlog.com"}, std::nullopt},
        {{"C:"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(filePathFromArguments(c.args), c.expected) << ::testing::PrintToString(c.args);
    }
}

TEST(InstallRecord, UninstallEntryAndFileClass) {
    // The folder is passed upper-cased, as SetPath holds it, and it appears in the entries
    // unchanged.
    const auto entry = uninstallEntry("C:\\PROGRAM FILES\\KARVELO\\", "V001.000.015", 544768);
    auto text = [&](std::string_view name) {
        for (const auto& v : entry) {
            if (v.name == name) return v.isNumber ? std::to_string(v.number) : v.text;
        }
        return std::string("<missing>");
    };
    // DisplayVersion is the version text without its first character, the "V".
    EXPECT_EQ(text("DisplayVersion"), "001.000.015");
    EXPECT_EQ(text("UninstallString"), "C:\\PROGRAM FILES\\KARVELO\\karvelo.exe UnInstall");
    EXPECT_EQ(text("DisplayIcon"), "C:\\PROGRAM FILES\\KARVELO\\karvelo.exe");
    // 544768 / 1024 is exactly 532.
    EXPECT_EQ(text("EstimatedSize"), "532");
    EXPECT_EQ(text("VersionMajor"), "1");
    EXPECT_EQ(text("VersionMinor"), "0");
    EXPECT_EQ(text("NoRemove"), "0");
    EXPECT_EQ(fileClassCommand("C:\\Program Files\\Karvelo\\"),
              "C:\\Program Files\\Karvelo\\karvelo.exe %1");
    EXPECT_EQ(installationFolder("C:\\Program Files"), "C:\\Program Files\\Karvelo\\");
    EXPECT_EQ(installationFolder("D:\\"), "D:\\Karvelo\\");
}

TEST(WriteProbe, ProvesWriteRightsAndLeavesNothingBehind) {
    testing::MemoryKeyValueStore store;
    testing::FakeShell shell;
    HelperError error;
    RegistryHelper registry(store, error);
    // Without the program key the write fails, and the probe returns false at once.
    EXPECT_FALSE(writeProbe(registry, shell));  // no program key: nothing to write into
    ASSERT_EQ(registry.RegistryCreateKey(kLocalMachine, kProgramKey), 1);
    EXPECT_TRUE(writeProbe(registry, shell));
    // There is exactly one sleep, because the failed probe above added none.
    EXPECT_EQ(shell.sleeps, std::vector<std::uint32_t>{100});
    // An empty read could also mean an empty value; the helper error afterwards shows that the
    // read found nothing.
    EXPECT_EQ(registry.RegistryReadText(kLocalMachine, kProgramKey, "admin"), "");
    EXPECT_EQ(registry.HelperLastError(), "ERROR, not specified message");  // the value is gone
    // With writes refused the probe fails even though the key exists.
    store.denyWrites(kLocalMachine, kProgramKey);
    EXPECT_FALSE(writeProbe(registry, shell));
}

}  // namespace
}  // namespace karvelo::record
