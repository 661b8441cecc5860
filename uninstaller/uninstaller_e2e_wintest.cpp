// KarveloUnInst.exe under Wine against a real installation record: registry keys, files,
// Start-menu folders and links. Its message boxes are read and answered from outside.
#include <windows.h>

#include <gtest/gtest.h>

#include "common/install_record.hpp"
#include "common/shell_helpers.hpp"
#include "common/testing/temp_folder.hpp"
#include "common/testing/win32/process_driver.hpp"

namespace karvelo {
namespace {

// The version written into the installation record; most cases pass the same text to the
// uninstaller, and one refusal case passes a different one.
const std::string kVersion = "V001.000.015";
// The confirmation question; "\r" is the line break inside the box text, and the tests compare it
// literally.
const std::string kQuestion = "Wollen Sie Karvelo mit allen\rseinen Einstellungen entfernen?";
// The last box after a removal; it follows even when a folder was kept (see the user-data and
// non-product-folder cases).
const std::string kRemoved = "Das Programm V001.000.015 wurde von Ihrem PC entfernt.";

// Each test starts from a program key holding the version, an uninstall key, a KARVELO folder with
// a link in the common and the user Start-menu programs, and desktop links; it then runs the
// uninstaller and checks what is left.
class UninstallerProgram : public ::testing::Test {
  protected:
    // The common desktop folder may be empty and is not asserted, so its link is written and later
    // checked only when that folder was found.
    void SetUp() override {
        commonPrograms = helpers.CommonProgramsFolder();
        userPrograms = helpers.UserProgramsFolder();
        userDesktop = helpers.UserDesktopFolder();
        commonDesktop = helpers.CommonDesktopFolder();
        ASSERT_FALSE(commonPrograms.empty());
        ASSERT_FALSE(userPrograms.empty());
        ASSERT_FALSE(userDesktop.empty());

        // The registry helper reports success as 1; setup stops on any failure here because the
        // refusal case depends on the recorded version.
        ASSERT_EQ(registry.RegistryCreateKey(kLocalMachine, record::kProgramKey), 1);
        ASSERT_EQ(
            registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "Version", kVersion), 1);
        ASSERT_EQ(registry.RegistryCreateKey(kLocalMachine, record::kUninstallKey), 1);
        // The result is not asserted; the removal test checks only that the key itself is gone.
        registry.RegistryWriteText(kLocalMachine, record::kUninstallKey, "DisplayName", "Karvelo");

        for (const std::string& menu : {commonPrograms + "KARVELO\\", userPrograms + "KARVELO\\"}) {
            files->createFolder(menu);
            ASSERT_TRUE(files->writeFile(menu + "Karvelo.lnk", "link"));
        }
        // A read-only link in the user menu proves that the uninstaller also removes a folder
        // holding a read-only file.
        testing::setReadOnly(userPrograms + "KARVELO\\Karvelo.lnk");
        for (const std::string& desktop : {userDesktop, commonDesktop}) {
            if (!desktop.empty()) files->writeFile(desktop + "Karvelo.lnk", "link");
        }
    }

    void TearDown() override {
        // Whatever a failing run left behind must not disturb the next test.
        registry.RegistryDeleteKey(kLocalMachine, record::kProgramKey);
        registry.RegistryDeleteKey(kLocalMachine, record::kUninstallKey);
        // The menu folders lie outside the temporary folder, so they must be removed here.
        files->removeFolderTree(commonPrograms + "KARVELO\\");
        files->removeFolderTree(userPrograms + "KARVELO\\");
    }

    // Creates folder (and its parents below the temporary folder) with the program's files.
    std::string install(const std::string& relative) {
        // The temporary path ends in a separator, since the relative parts are appended to it
        // directly.
        std::string folder = temp.path();
        std::size_t start = 0;
        // Each backslash-ended part is appended with its separator and created in turn, so every
        // parent exists first: "Mein Programmordner\Karvelo\" creates "...\Mein Programmordner\"
        // and then "...\Mein Programmordner\Karvelo\". Text after the last backslash is ignored,
        // so `relative` should end in one.
        for (auto at = relative.find('\\'); at != std::string::npos;
             at = relative.find('\\', start)) {
            folder += relative.substr(start, at - start + 1);
            files->createFolder(folder);
            start = at + 1;
        }
        // Two program files; the tests check which of them survive.
        EXPECT_TRUE(files->writeFile(folder + "karvelo.exe", "MZ viewer"));
        EXPECT_TRUE(files->writeFile(folder + "Karvelo.chm", "ITSF help"));
        return folder;
    }

    // Runs the uninstaller with the temporary folder as working directory, answering its message
    // boxes in order from `answers`; by default Yes to the question. The executable path is quoted
    // so that blanks in it do not split the command line.
    testing::ProgramRun uninstall(const std::string& arguments, std::deque<int> answers = {IDYES}) {
        return testing::runAndAnswer("\"" KARVELO_UNINSTALLER_EXE "\" " + arguments, temp.path(),
                                     std::move(answers));
    }

    // Box texts in the order they were shown, so a test can compare the whole dialogue at once.
    static std::vector<std::string> texts(const testing::ProgramRun& run) {
        std::vector<std::string> out;
        for (const auto& box : run.boxes) out.push_back(box.text);
        return out;
    }

    // The registry helper returns 1 for a present key and 0 for an absent one.
    bool installationRecordExists() {
        return registry.RegistryKeyExists(kLocalMachine, record::kProgramKey) == 1;
    }

    testing::TempFolder temp;
    // System implementations, so the test acts on the real registry and file system.
    std::unique_ptr<FileSystem> files = makeSystemFileSystem();
    std::unique_ptr<KeyValueStore> store = makeSystemKeyValueStore();
    std::unique_ptr<Shell> shell = makeSystemShell();
    std::unique_ptr<Clock> clock = makeSystemClock();
    HelperError error;
    // Both helpers share one error object.
    RegistryHelper registry{*store, error};
    ShellHelpers helpers{*shell, *files, *clock, error};
    // Filled in SetUp; TearDown also needs the two menu folders.
    std::string commonPrograms, userPrograms, userDesktop, commonDesktop;
};

// Blanks in the path check that the folder argument arrives whole. After Yes, the product folder,
// the keys and the links go, the vendor key stays, and the parent folder made by install() stays
// too.
TEST_F(UninstallerProgram, RemovesAnInstallationInAFolderWithBlanks) {
    const std::string folder = install("Mein Programmordner\\Karvelo\\");
    const auto run = uninstall(record::uninstallerArguments(folder, kVersion));
    // Without an ended run, the boxes and the state that remains say nothing.
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(texts(run), (std::vector<std::string>{kQuestion, kRemoved}));
    // Asserted before the boxes are indexed.
    ASSERT_EQ(run.boxes.size(), 2u);
    EXPECT_EQ(run.boxes[0].caption, "Programm entfernen?");
    EXPECT_EQ(run.boxes[1].caption, "INFORMATION");

    EXPECT_FALSE(files->folderExists(folder));
    EXPECT_FALSE(installationRecordExists());
    EXPECT_EQ(registry.RegistryKeyExists(kLocalMachine, record::kUninstallKey), 0);
    // Only the program's own keys go; the vendor key must still be there.
    EXPECT_EQ(registry.RegistryKeyExists(kLocalMachine, record::kVendorKey), 1);
    EXPECT_FALSE(files->folderExists(commonPrograms + "KARVELO\\"));
    EXPECT_FALSE(files->folderExists(userPrograms + "KARVELO\\"));  // its link was read-only
    EXPECT_FALSE(files->fileExists(userDesktop + "Karvelo.lnk"));
    if (!commonDesktop.empty()) {
        EXPECT_FALSE(files->fileExists(commonDesktop + "Karvelo.lnk"));
    }
    // Only the product folder is removed, not its parent.
    EXPECT_TRUE(files->folderExists(temp.path() + "Mein Programmordner\\"));
}

// A subfolder holding a file the uninstaller does not know makes it keep the folder. The program
// files go, the user's file stays, and a box names the folder without its trailing backslash.
TEST_F(UninstallerProgram, KeepsTheFolderWithUserDataAndSaysSo) {
    const std::string folder = install("Karvelo\\");
    files->createFolder(folder + "Eigene Logs");
    files->writeFile(folder + "Eigene Logs\\Alarmlog.com", "log");
    const auto run = uninstall(record::uninstallerArguments(folder, kVersion));
    ASSERT_TRUE(run.ended);
    // "...\Karvelo\" becomes "...\Karvelo", as the box names it.
    const std::string named = folder.substr(0, folder.size() - 1);
    EXPECT_EQ(
        texts(run),
        (std::vector<std::string>{
            kQuestion, named + "\r\rkonnte nicht entfernt werden, weil es noch Daten enth\xE4lt.",
            kRemoved}));
    EXPECT_EQ(run.boxes.at(1).caption, "Das Verzeichnis ...");
    EXPECT_FALSE(files->fileExists(folder + "karvelo.exe"));
    EXPECT_FALSE(files->fileExists(folder + "Karvelo.chm"));
    EXPECT_TRUE(files->fileExists(folder + "Eigene Logs\\Alarmlog.com"));
}

// A folder not named like the product is kept: the viewer's executable is removed, the help file
// stays, and the installation record is still removed.
TEST_F(UninstallerProgram, KeepsAFolderThatIsNotTheProductFolder) {
    const std::string folder = install("Werkzeuge\\");
    const auto run = uninstall(record::uninstallerArguments(folder, kVersion));
    ASSERT_TRUE(run.ended);
    const std::string named = folder.substr(0, folder.size() - 1);
    EXPECT_EQ(
        texts(run),
        (std::vector<std::string>{
            kQuestion,
            named + "\r\rwurde nicht entfernt, weil es sich nicht um das Stammverzeichnis handelt",
            kRemoved}));
    EXPECT_FALSE(files->fileExists(folder + "karvelo.exe"));
    EXPECT_TRUE(files->fileExists(folder + "Karvelo.chm"));
    EXPECT_FALSE(installationRecordExists());
}

// Each case must leave the files and the record as they were: no arguments, a different version,
// or No to the question. Nothing is reset between cases, so each case also shows that the one
// before removed nothing.
TEST_F(UninstallerProgram, RefusalsLeaveEverythingInPlace) {
    const std::string folder = install("Karvelo\\");
    struct Case {
        std::string arguments;
        std::deque<int> answers;
        std::vector<std::string> texts;
    } cases[] = {
        {"", {}, {"Falsche Anzahl Parameter."}},
        {record::uninstallerArguments(folder, "V001.000.014"),
         {IDYES},
         {kQuestion,
          "Die Deinstallation des falschen Programms\roder einer falschen Version wird "
          "verweigert."}},
        {record::uninstallerArguments(folder, kVersion), {IDNO}, {kQuestion}},
    };
    // An empty argument list gets only the parameter-count box, without the question.
    for (const auto& c : cases) {
        const auto run = uninstall(c.arguments, c.answers);
        ASSERT_TRUE(run.ended) << c.arguments;
        EXPECT_EQ(texts(run), c.texts) << c.arguments;
        EXPECT_TRUE(files->fileExists(folder + "karvelo.exe")) << c.arguments;
        EXPECT_TRUE(installationRecordExists()) << c.arguments;
        // No "admin" value may be left behind by a refused run.
        EXPECT_EQ(registry.RegistryReadText(kLocalMachine, record::kProgramKey, "admin"), "");
    }
}

}  // namespace
}  // namespace karvelo
