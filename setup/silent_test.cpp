#include "setup/silent.hpp"

#include <gtest/gtest.h>

#include "common/install_record.hpp"
#include "setup/testing/setup_fakes.hpp"

namespace karvelo::setup {
namespace {

using Kind = SilentArguments::Kind;

TEST(SilentArguments, SwitchesInAnyCaseAndQuotedFolders) {
    struct Case {
        std::string line;
        Kind kind;
        std::optional<std::string> parent;
        bool desktop;
    };
    const std::string long201 = "C:\\" + std::string(198, 'a');
    // clang-format off
    const Case cases[] = {
        {"", Kind::NotSilent, std::nullopt, false},
        {"AutoUpDate_from_MainInstance", Kind::NotSilent, std::nullopt, false},
        {"/DESKTOP", Kind::NotSilent, std::nullopt, false},
        {"/S", Kind::Silent, std::nullopt, false},
        {"  /s  ", Kind::Silent, std::nullopt, false},
        {"/S /desktop", Kind::Silent, std::nullopt, true},
        {"/S /D=D:\\Tools", Kind::Silent, "D:\\Tools\\", false},
        {"/d=D:\\Tools\\ /S /Desktop", Kind::Silent, "D:\\Tools\\", true},
        {"/S /D=\"C:\\Program Files\"", Kind::Silent, "C:\\Program Files\\", false},
        {"/S \"/D=C:\\Program Files\\\" /DESKTOP", Kind::Silent, "C:\\Program Files\\", true},
        {"/S /D=E:", Kind::Silent, "E:\\", false},
        {"/S /D=", Kind::WrongCall, std::nullopt, false},
        {"/S /D=Tools", Kind::WrongCall, std::nullopt, false},
        {"/S /D=C:\\Program Files", Kind::WrongCall, std::nullopt, false},
        {"/S /D=C:\\A /D=C:\\B", Kind::WrongCall, std::nullopt, false},
        {"/S /X", Kind::WrongCall, std::nullopt, false},
        {"/S /D=" + long201, Kind::WrongCall, std::nullopt, false},
        {"/S /D=" + long201.substr(0, 199), Kind::Silent, long201.substr(0, 199) + "\\", false},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const SilentArguments a = parseSilentArguments(c.line);
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.options.parent, c.parent);
        EXPECT_EQ(a.options.desktop, c.desktop);
    }
}

// A machine with or without a recorded installation.
struct SilentMachine : testing::SetupWorld {
    SilentMachine() {
        for (const char* folder :
             {"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs",
              "C:\\users\\Techniker\\Start Menu\\Programs", "C:\\users\\Public\\Desktop",
              "C:\\users\\Techniker\\Desktop", "D:\\Tools"}) {
            files.addFolder(folder);
        }
    }
    void record(const std::string& version, const std::string& date, const std::string& folder) {
        registry.RegistryCreateKey(kLocalMachine, record::kProgramKey);
        registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "Version", version);
        registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "Versdat", date);
        registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "SetPath", folder);
        files.addFolder(folder);
        files.putFile(folder + "karvelo.exe", "old");
    }
    std::string setPath() {
        return registry.RegistryReadText(kLocalMachine, record::kProgramKey, "SetPath");
    }
};

TEST(SilentRun, InstallsUpdatesOrRefusesWithItsExitCode) {
    struct Case {
        std::string name;
        std::string version, date, folder;  // recorded installation; empty version: none
        std::string parent;                 // empty: no /D
        int exitCode;
        std::string setPath;  // afterwards
    };
    const std::string programFiles = "C:\\PROGRAM FILES\\KARVELO\\";
    // clang-format off
    const Case cases[] = {
        {"new, default folder", "", "", "", "", exit_code::kDone, programFiles},
        {"new, chosen folder", "", "", "", "D:\\Tools\\", exit_code::kDone, "D:\\TOOLS\\KARVELO\\"},
        {"new, missing parent", "", "", "", "E:\\Nirgends\\", exit_code::kNoTargetFolder, ""},
        {"repair", "V001.000.015", "28.12.2012", "D:\\TOOLS\\KARVELO\\", "", exit_code::kDone,
         "D:\\TOOLS\\KARVELO\\"},
        {"update with the same folder named", "V001.000.014", "01.12.2012", "D:\\TOOLS\\KARVELO\\",
         "d:\\tools\\", exit_code::kDone, "D:\\TOOLS\\KARVELO\\"},
        {"update, another folder named", "V001.000.014", "01.12.2012", "D:\\TOOLS\\KARVELO\\", "C:\\Program Files\\",
         exit_code::kFolderConflict, "D:\\TOOLS\\KARVELO\\"},
        {"installed newer", "V001.000.016", "01.12.2012", "D:\\TOOLS\\KARVELO\\", "", exit_code::kRefused,
         "D:\\TOOLS\\KARVELO\\"},
        {"installed dated later", "V001.000.015", "05.01.2013", "D:\\TOOLS\\KARVELO\\", "", exit_code::kRefused,
         "D:\\TOOLS\\KARVELO\\"},
        {"very old installation", "V001.000.000", "01.12.2006", "D:\\TOOLS\\KARVELO\\", "",
         exit_code::kOldInstallation, "D:\\TOOLS\\KARVELO\\"},
        {"recorded folder not ours", "V001.000.014", "01.12.2012", "D:\\TOOLS\\MYKARVELO\\", "",
         exit_code::kRecordedFolderUnusable, "D:\\TOOLS\\MYKARVELO\\"},
        // A record without a readable date counts as no installation: a new one goes in.
        {"record without date", "V001.000.016", "", "D:\\TOOLS\\KARVELO\\", "", exit_code::kDone, programFiles},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SilentMachine m;
        if (!c.version.empty()) m.record(c.version, c.date, c.folder);
        SilentOptions options;
        if (!c.parent.empty()) options.parent = c.parent;
        EXPECT_EQ(runSilent(m.context, m.payloads, options), c.exitCode);
        EXPECT_EQ(m.setPath(), c.setPath);
        if (c.exitCode != exit_code::kDone && !c.version.empty()) {
            EXPECT_EQ(m.files.file(c.folder + "karvelo.exe"), "old");
        }
        EXPECT_TRUE(m.boxes.shown.empty());
        EXPECT_TRUE(m.shell.started.empty());
    }
}

TEST(SilentRun, MakesTheDesktopLinkWhenAskedAndReportsProblemsOnlyByExitCode) {
    SilentMachine m;
    EXPECT_EQ(runSilent(m.context, m.payloads, {std::nullopt, true}), exit_code::kDone);
    ASSERT_EQ(m.shell.savedLinks.size(), 2u);
    EXPECT_EQ(m.shell.savedLinks[1].linkFile, "C:\\USERS\\PUBLIC\\DESKTOP\\Karvelo.lnk");

    SilentMachine inUse;
    inUse.files.putFile("C:\\Program Files\\Karvelo\\karvelo.exe", "running");
    inUse.files.markInUse("C:\\Program Files\\Karvelo\\karvelo.exe");
    EXPECT_EQ(runSilent(inUse.context, inUse.payloads, {}), exit_code::kViewerNotWritten);
    EXPECT_TRUE(inUse.boxes.shown.empty());
    EXPECT_EQ(inUse.registry.RegistryKeyExists(kLocalMachine, record::kProgramKey), 0);

    SilentMachine noMenu;
    noMenu.shell.folders[SpecialFolder::CommonPrograms] = std::nullopt;
    noMenu.shell.folders[SpecialFolder::UserPrograms] = std::nullopt;
    EXPECT_EQ(runSilent(noMenu.context, noMenu.payloads, {}), exit_code::kStartMenuFailed);
    EXPECT_TRUE(noMenu.boxes.shown.empty());
    EXPECT_FALSE(noMenu.files.fileExists("C:\\Program Files\\Karvelo\\Karvelo.chm"));

    SilentMachine second;
    second.shell.mutexes.insert("Global\\setup_karvelo.exe");
    EXPECT_EQ(runSilent(second.context, second.payloads, {}), exit_code::kAnotherInstance);
    EXPECT_FALSE(second.files.fileExists("C:\\Program Files\\Karvelo\\karvelo.exe"));
}

}  // namespace
}  // namespace karvelo::setup
