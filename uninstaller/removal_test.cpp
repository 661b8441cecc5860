/*
 * Tests the uninstaller against the fakes of PlatformWorld. Installation fills them with a
 * complete installation: program and uninstall keys, installed files, Start menu and desktop
 * links, and the uninstaller in the temp folder, at tick 10000. run queues the answers for the
 * message boxes and calls runUninstaller, and call builds arguments through the record's own
 * encoding. installationParts and texts turn the fakes' state and the boxes shown into values the
 * tests compare. The tests cover every refusal, declining, full removal, the settle wait and the
 * rules for the installation folder.
 */
#include "uninstaller/removal.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "common/install_record.hpp"
#include "common/testing/platform_world.hpp"

namespace karvelo {
namespace {

using testing::ShownBox;

const std::string kVersion = "V001.000.015";
const std::string kFolder = "C:\\Program Files\\Karvelo\\";
const std::string kStartMenuA =
    "C:\\PROGRAMDATA\\MICROSOFT\\WINDOWS\\START MENU\\PROGRAMS\\KARVELO\\";
const std::string kStartMenuB = "C:\\USERS\\TECHNIKER\\START MENU\\PROGRAMS\\KARVELO\\";
const std::string kCommonPrograms = "C:\\PROGRAMDATA\\MICROSOFT\\WINDOWS\\START MENU\\PROGRAMS\\";
const std::string kUserDesktop = "C:\\USERS\\TECHNIKER\\DESKTOP\\";
const std::string kCommonDesktop = "C:\\USERS\\PUBLIC\\DESKTOP\\";
const std::string kTemp = "C:\\users\\Techniker\\Temp\\";

const std::string kQuestion = "Wollen Sie Karvelo mit allen\rseinen Einstellungen entfernen?";
const std::string kRemoved = "Das Programm V001.000.015 wurde von Ihrem PC entfernt.";

// A complete installation in fakes: files, links, registry keys.
struct Installation : testing::PlatformWorld {
    Installation() {
        registry.RegistryCreateKey(kLocalMachine, record::kVendorKey);
        registry.RegistryCreateKey(kLocalMachine, record::kProgramKey);
        registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "Version", kVersion);
        registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "SetPath",
                                   "C:\\PROGRAM FILES\\KARVELO\\");
        registry.RegistryCreateKey(kLocalMachine, record::kUninstallKey);
        registry.RegistryWriteText(kLocalMachine, record::kUninstallKey, "DisplayName", "Karvelo");
        // A key outside the program's own keys; the full removal must leave it in place.
        registry.RegistryCreateKey(kClassesRoot, "QTV_KARVELO\\shell\\open\\command");
        install(kFolder);
        files.putFile(kStartMenuA + "Karvelo.lnk", "L");
        files.putFile(kStartMenuB + "UnInstall.lnk", "U");
        // A read-only link inside folder B, so removing that folder tree must cope with a
        // read-only file.
        files.makeReadOnly(kStartMenuB + "UnInstall.lnk");
        files.putFile(kCommonPrograms + "Karvelo.lnk", "L");
        files.putFile(kUserDesktop + "Karvelo.lnk", "L");
        files.putFile(kCommonDesktop + "Karvelo.lnk", "L");
        // The uninstaller's copy in the temp folder, which must survive the removal.
        files.putFile(kTemp + "KarveloUnInst.exe", "MZ");
        // With startTicks 0 by default, tick 10000 puts the start far beyond 1500 ms, so ordinary
        // runs skip the settle sleep.
        clock.ticks = 10000;
    }

    // karvelo.exe is the viewer file the run deletes before its folder check; Karvelo.chm shows
    // what happens to the rest of the folder.
    void install(const std::string& folder) {
        files.putFile(folder + "karvelo.exe", "MZ");
        files.putFile(folder + "Karvelo.chm", "ITSF");
    }

    // The default answer is Yes to the opening question, which every run past the argument checks
    // needs in order to go on.
    UninstallOutcome run(const std::vector<std::string>& args,
                         std::deque<int> answers = {mb::kIdYes}, std::uint32_t startTicks = 0) {
        boxes.answers = std::move(answers);
        return runUninstaller(platform, args, startTicks);
    }

    std::vector<std::string> call(const std::string& folder = kFolder,
                                  const std::string& version = kVersion) {
        // Goes through the record's encoding and splitting, so a folder with a blank arrives as
        // one argument.
        return record::splitArguments(record::uninstallerArguments(folder, version));
    }

    // Everything an installation consists of, as one comparable picture.
    std::vector<bool> installationParts() {
        // Ten flags in a fixed order: a refusal must leave all of them as they were, and a full
        // removal turns all ten false.
        return {files.fileExists(kFolder + "karvelo.exe"),
                files.fileExists(kFolder + "Karvelo.chm"),
                files.folderExists(kFolder),
                registry.RegistryKeyExists(kLocalMachine, record::kProgramKey) == 1,
                registry.RegistryKeyExists(kLocalMachine, record::kUninstallKey) == 1,
                files.folderExists(kStartMenuA),
                files.folderExists(kStartMenuB),
                files.fileExists(kCommonPrograms + "Karvelo.lnk"),
                files.fileExists(kUserDesktop + "Karvelo.lnk"),
                files.fileExists(kCommonDesktop + "Karvelo.lnk")};
    }

    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const ShownBox& b : boxes.shown) out.push_back(b.text);
        return out;
    }
};

// Joins the gtest fixture with Installation, so TEST_F bodies use its fakes directly.
class Uninstaller : public ::testing::Test, public Installation {};

TEST_F(Uninstaller, RefusesAndChangesNothing) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::function<void(Installation&)> prepare;
        UninstallOutcome outcome;
        std::vector<std::string> texts;
        std::string lastCaption;
    };
    const std::vector<Case> cases = {
        {"no arguments",
         {},
         nullptr,
         UninstallOutcome::WrongArgumentCount,
         {"Falsche Anzahl Parameter."},
         "ABBRUCH"},
        {"folder with a blank not encoded",
         {"KarveloUnInstall", "C:\\Program", "Files\\Karvelo\\", "Version:", kVersion},
         nullptr,
         UninstallOutcome::WrongArgumentCount,
         {"Falsche Anzahl Parameter."},
         "ABBRUCH"},
        {"wrong command",
         {"karvelouninstall", "C:\\Karvelo\\", "Version:", kVersion},
         nullptr,
         UninstallOutcome::WrongCommand,
         {"Falscher Parameter."},
         "ABBRUCH"},
        {"no write rights",
         call(),
         [](Installation& t) { t.store.denyWrites(kLocalMachine, record::kProgramKey); },
         UninstallOutcome::NoWriteRights,
         {kQuestion,
          "Sie ben\xF6tigen Administratorrechte um das Programm\rKarvelo zu deinstallieren."},
         "Abbruch"},
        {"version value missing",
         call(),
         [](Installation& t) {
             // Without the Version value the case must end as RecordUnreadable, not as
             // WrongVersion.
             t.registry.RegistryDeleteValue(kLocalMachine, record::kProgramKey, "Version");
         },
         UninstallOutcome::RecordUnreadable,
         {kQuestion, "Key nicht lesbar."},
         "ABBRUCH"},
        {"another version installed",
         call(kFolder, "V001.000.014"),
         nullptr,
         UninstallOutcome::WrongVersion,
         {kQuestion,
          "Die Deinstallation des falschen Programms\roder einer falschen Version wird "
          "verweigert."},
         "ABBRUCH"},
        {"version compared with its letter case",
         call(kFolder, "v001.000.015"),
         nullptr,
         UninstallOutcome::WrongVersion,
         {kQuestion,
          "Die Deinstallation des falschen Programms\roder einer falschen Version wird "
          "verweigert."},
         "ABBRUCH"},
        {"third word without VERSION:",
         {"KarveloUnInstall", "C:\\Karvelo\\", "Versio", kVersion},
         nullptr,
         UninstallOutcome::NoVersionWord,
         {kQuestion, "Version nicht ermittelt."},
         "ABBRUCH"},
        {"viewer file in use",
         call(),
         [](Installation& t) { t.files.markInUse(kFolder + "karvelo.exe"); },
         UninstallOutcome::ViewerNotDeleted,
         {kQuestion, "Das Programm V001.000.015 konnte nicht entfernt werden."},
         "INFORMATION"},
    };
    for (const auto& c : cases) {
        // A fresh Installation for each case, so one case's prepare step cannot leak into the
        // next.
        Installation t;
        if (c.prepare) c.prepare(t);
        const auto before = t.installationParts();
        EXPECT_EQ(t.run(c.args), c.outcome) << c.name;
        EXPECT_EQ(t.texts(), c.texts) << c.name;
        // Checked before back(), which would be undefined on an empty list; each refusal shows at
        // least one box.
        ASSERT_FALSE(t.boxes.shown.empty()) << c.name;
        EXPECT_EQ(t.boxes.shown.back().caption, c.lastCaption) << c.name;
        // Expected to equal kTopmost alone, while box adds kOk by default, so the flag value of
        // kOk must be zero.
        EXPECT_EQ(t.boxes.shown.back().flags, mb::kTopmost) << c.name;
        // No refusal may delete a file, folder or key: the picture after must match the one
        // before.
        EXPECT_EQ(t.installationParts(), before) << c.name;
        // No registry key may be left open by any refusal, the write-probe failure included.
        EXPECT_TRUE(t.store.openKeyCount() == 0) << c.name;
    }
}

TEST_F(Uninstaller, DecliningEndsSilently) {
    // Answering No leaves the question as the only box and deletes nothing.
    EXPECT_EQ(run(call(), {mb::kIdNo}), UninstallOutcome::Declined);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Programm entfernen?");
    EXPECT_EQ(boxes.shown[0].flags, mb::kTopmost | mb::kYesNo);
    EXPECT_TRUE(files.fileExists(kFolder + "karvelo.exe"));
}

TEST_F(Uninstaller, RemovesTheWholeInstallation) {
    EXPECT_EQ(run(call()), UninstallOutcome::Removed);
    EXPECT_EQ(texts(), (std::vector<std::string>{kQuestion, kRemoved}));
    EXPECT_EQ(boxes.shown.back().caption, "INFORMATION");
    // All ten parts are gone, both Start menu trees included, although folder B held a read-only
    // link.
    EXPECT_EQ(installationParts(), std::vector<bool>(10, false));
    // What stays: the vendor key, the file class, the uninstaller itself.
    EXPECT_EQ(registry.RegistryKeyExists(kLocalMachine, record::kVendorKey), 1);
    EXPECT_EQ(registry.RegistryKeyExists(kClassesRoot, "QTV_KARVELO\\shell\\open\\command"), 1);
    EXPECT_TRUE(files.fileExists(kTemp + "KarveloUnInst.exe"));
}

TEST_F(Uninstaller, WaitsForAViewerThatHasJustEnded) {
    clock.ticks = 1000;
    run(call(), {mb::kIdYes}, 0);  // started 1000 ms ago
    // Started 1000 ms ago: 1000 is under 1500, so the 1000 ms settle sleep comes between the first
    // recorded 100 ms sleep and the 500 ms pause before the folder.
    EXPECT_EQ(shell.sleeps, (std::vector<std::uint32_t>{100, 1000, 500}));
    Installation later;
    later.clock.ticks = 1500;
    later.run(later.call(), {mb::kIdYes}, 0);
    // At 1500 ms the age equals the limit, and the strict comparison skips the settle sleep.
    EXPECT_EQ(later.shell.sleeps, (std::vector<std::uint32_t>{100, 500}));
}

TEST_F(Uninstaller, KeepsAFolderThatIsNotTheProductFolder) {
    // Neither folder is named Karvelo; the second only ends in those letters, which must not
    // count.
    for (const std::string folder : {"C:\\Tools\\", "C:\\Tools\\MeinKarvelo\\"}) {
        Installation t;
        t.install(folder);
        t.files.putFile(folder + "andere.txt", "x");
        // Still Removed: the kept folder is reported in a box, but the outcome stays the same.
        EXPECT_EQ(t.run(t.call(folder)), UninstallOutcome::Removed);
        const std::string named = folder.substr(0, folder.size() - 1);
        EXPECT_EQ(
            t.texts(),
            (std::vector<std::string>{
                kQuestion,
                named +
                    "\r\rwurde nicht entfernt, weil es sich nicht um das Stammverzeichnis handelt",
                kRemoved}))
            << folder;
        EXPECT_EQ(t.boxes.shown[1].caption, "Das Verzeichnis ...");
        // The viewer file goes either way, since it is deleted before the folder check; the other
        // installed file and the foreign one stay.
        EXPECT_FALSE(t.files.fileExists(folder + "karvelo.exe")) << folder;
        EXPECT_TRUE(t.files.fileExists(folder + "Karvelo.chm")) << folder;
        EXPECT_TRUE(t.files.fileExists(folder + "andere.txt")) << folder;
        // The program key is removed even though the folder is kept.
        EXPECT_EQ(t.registry.RegistryKeyExists(kLocalMachine, record::kProgramKey), 0);
    }
}

TEST_F(Uninstaller, KeepsAFolderThatStillHoldsUserData) {
    // A file in a subfolder survives the file deletion, so removing the folder fails.
    files.putFile(kFolder + "Eigene Logs\\Alarmlog.com", "x");
    EXPECT_EQ(run(call()), UninstallOutcome::Removed);
    // The message names the folder without its trailing backslash.
    EXPECT_EQ(texts(), (std::vector<std::string>{kQuestion,
                                                 "C:\\Program Files\\Karvelo\r\rkonnte nicht "
                                                 "entfernt werden, weil es noch Daten enth\xE4lt.",
                                                 kRemoved}));
    EXPECT_FALSE(files.fileExists(kFolder + "Karvelo.chm"));
    EXPECT_TRUE(files.fileExists(kFolder + "Eigene Logs\\Alarmlog.com"));
}

TEST_F(Uninstaller, FolderMissingFromTheShellIsLeftAlone) {
    // nullopt makes the shell name no folder for these two, so the run must not build link paths
    // from an empty folder.
    shell.folders[SpecialFolder::UserDesktop] = std::nullopt;
    shell.folders[SpecialFolder::CommonPrograms] = std::nullopt;
    // The file a bare link name would hit in the working folder; it must survive.
    files.putFile("Karvelo.lnk", "a file of the working folder");
    EXPECT_EQ(run(call()), UninstallOutcome::Removed);
    EXPECT_TRUE(files.fileExists("Karvelo.lnk"));
    // Without the all-users Start menu, the user's own is the base.
    EXPECT_FALSE(files.folderExists(kStartMenuB));
    EXPECT_TRUE(files.folderExists(kStartMenuA));
}

}  // namespace
}  // namespace karvelo
