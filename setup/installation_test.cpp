/*
 * Runs installProduct against SetupWorld's fake files, registry store, shell, message boxes and
 * progress recorder. Machine prepares the Start-menu, desktop and install folders, and provides
 * helpers that run an install and that list made links, shown captions and registry values. The
 * tests cover a full Windows 7 run, the link plans and uninstall entry per Windows version, the
 * desktop-link rules, a missing temporary folder, an open help file, failures that undo the run,
 * the updater's restart, a "Nein" answer, an unopenable window, the detail bar and the total pause
 * time.
 */
#include "setup/installation.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/install_record.hpp"
#include "common/resources.hpp"
#include "setup/testing/setup_fakes.hpp"

namespace karvelo::setup {
namespace {

using testing::SetupWorld;
using testing::StartedProcess;

const std::string kPath = "C:\\Program Files\\Karvelo\\";
const std::string kViewer = kPath + "karvelo.exe";
const std::string kHelp = kPath + "Karvelo.chm";
// The temporary folder joined with the uninstaller's file name, where the uninstaller step writes.
const std::string kTempUninstaller = "C:\\users\\Techniker\\Temp\\KarveloUnInst.exe";
const std::string kCommonPrograms = "C:\\PROGRAMDATA\\MICROSOFT\\WINDOWS\\START MENU\\PROGRAMS\\";
const std::string kUserPrograms = "C:\\USERS\\TECHNIKER\\START MENU\\PROGRAMS\\";
const std::string kCommonDesktop = "C:\\USERS\\PUBLIC\\DESKTOP\\";
const std::string kUserDesktop = "C:\\USERS\\TECHNIKER\\DESKTOP\\";
// Mirrors the question that steps() builds from the version text and the release date.
const std::string kQuestion =
    "Version\t: V001.000.015\rDatum\t: 28.12.2012\r\rist auf Ihrem System installiert.\r\rSoll "
    "jetzt gestartet werden?";

// Three versions, one before XP, XP itself and one after it, which select the link plan and decide
// whether the uninstall entry is written.
constexpr OsVersion kWindows2000{2, 5, 0, true};
constexpr OsVersion kWindowsXp{2, 5, 1, true};
constexpr OsVersion kWindows7{2, 6, 1, true};

// A machine with its Start-menu and desktop folders and the chosen install folder.
struct Machine : SetupWorld {
    // Every folder the steps expect is created, so none of them is missing unless a test takes it
    // away.
    Machine() {
        for (const auto& folder :
             {kCommonPrograms, kUserPrograms, kCommonDesktop, kUserDesktop, kPath}) {
            files.addFolder(folder);
        }
    }
    // Uses kPath with no created folders and no log; the mode is 6 with a desktop link and 1
    // without.
    InstallOutcome install(bool desktop = false, InstallSettings settings = {}) {
        return installProduct(context, payloads, progress,
                              {kPath, desktop, desktop ? 6 : 1, false, {}}, settings);
    }
    std::string value(std::string_view key, std::string_view name) {
        return registry.RegistryReadText(kLocalMachine, key, name);
    }
    // Link file, target, arguments and icon of every link made, in order.
    std::vector<std::string> links() const {
        std::vector<std::string> out;
        for (const auto& l : shell.savedLinks) {
            out.push_back(l.linkFile + " -> " + l.target + " [" + l.arguments + "] " + l.iconFile);
            EXPECT_EQ(l.description, kPath);
            EXPECT_EQ(l.workingFolder, kPath);
        }
        return out;
    }
    std::vector<std::string> captions() const {
        std::vector<std::string> out;
        for (const auto& s : progress.shown) {
            // Progress entries have the form "caption:<text>"; the 8-character prefix is stripped.
            if (s.starts_with("caption:")) out.push_back(s.substr(8));
        }
        return out;
    }
};

TEST(Installation, WritesEverythingOnWindows7AndStartsTheViewerOnYes) {
    Machine m;
    m.shell.version = kWindows7;
    m.progress.answer = mb::kIdYes;
    // The old entries sit in subfolders of the menus, and the Windows 7 plan removes those trees
    // and creates no folder.
    m.files.putFile(kCommonPrograms + "Karvelo\\Karvelo.lnk", "old");
    m.files.putFile(kUserPrograms + "Karvelo\\UnInstall.lnk", "old");
    // An old uninstaller is present, so the delete-then-write path with its short pause runs.
    m.files.putFile(kTempUninstaller, "old");

    EXPECT_EQ(m.install(), InstallOutcome::Completed);

    EXPECT_EQ(m.files.file(kViewer), m.payloads.payloads[resource::kViewer]);
    EXPECT_EQ(m.files.file(kHelp), m.payloads.payloads[resource::kHelp]);
    EXPECT_EQ(m.files.file(kTempUninstaller), m.payloads.payloads[resource::kUninstaller]);
    EXPECT_FALSE(m.files.folderExists(kCommonPrograms + "Karvelo\\"));
    EXPECT_FALSE(m.files.folderExists(kUserPrograms + "Karvelo\\"));

    const auto key = record::kProgramKey;
    EXPECT_EQ(m.value(key, "Version"), "V001.000.015");
    EXPECT_EQ(m.value(key, "Versdat"), "28.12.2012");
    EXPECT_EQ(m.value(key, "Setup"), "28.12.2012 - 09:05:07");
    EXPECT_EQ(m.value(key, "RunPath"), kPath);
    EXPECT_EQ(m.value(key, "SetPath"), "C:\\PROGRAM FILES\\KARVELO\\");
    EXPECT_EQ(m.value(key, "admin"), "");
    EXPECT_EQ(m.registry.RegistryReadText(kClassesRoot, "QTV_KARVELO\\shell\\open\\command", ""),
              kViewer + " %1");

    const auto entry = record::kUninstallKey;
    EXPECT_EQ(m.value(entry, "UninstallString"),
              "C:\\PROGRAM FILES\\KARVELO\\karvelo.exe UnInstall");
    EXPECT_EQ(m.value(entry, "DisplayVersion"), "001.000.015");
    // Eight-byte-free integer division applies here: the fake viewer payload of 54476 bytes is
    // expected as 54476 / 1024 = 53.
    EXPECT_EQ(m.registry.RegistryReadNumber(kLocalMachine, entry, "EstimatedSize"), 54476 / 1024);
    EXPECT_EQ(m.registry.RegistryReadNumber(kLocalMachine, entry, "NoModify"), 1);

    // kCommonPrograms already ends in a backslash, so the expected single link has two backslashes
    // in a row.
    EXPECT_EQ(m.links(), std::vector<std::string>{kCommonPrograms + "\\Karvelo.lnk -> " + kViewer +
                                                  " [] " + kViewer});
    // With no desktop link requested, 90% and 93% never appear; 1% comes from the viewer's stage.
    EXPECT_EQ(m.captions(), (std::vector<std::string>{
                                "Installationsfortschritt ...", "Installationsfortschritt 0%",
                                "Installationsfortschritt 1%", "Installationsfortschritt 25%",
                                "Installationsfortschritt 30%", "Installationsfortschritt 35%",
                                "Installationsfortschritt 60%", "Installationsfortschritt 75%",
                                "Installationsfortschritt 80%", "Installationsfortschritt 85%",
                                "Installationsfortschritt 94%", "Installationsfortschritt 95%",
                                "Installationsfortschritt 100%"}));
    EXPECT_EQ(m.progress.questions, std::vector<std::string>{kQuestion});
    EXPECT_EQ(m.shell.started, (std::vector<StartedProcess>{{kViewer, "", kPath}}));
    EXPECT_TRUE(m.boxes.shown.empty());
    EXPECT_EQ(m.pictureDeletions, 1);
    // Every registry key the run opened has been closed again.
    EXPECT_EQ(m.store.openKeyCount(), 0u);
}

TEST(Installation, LinksAndUninstallEntryByWindowsVersion) {
    const std::string viewerLink = " -> " + kViewer + " [] " + kViewer;
    const std::string folderLinks = "Karvelo\\Karvelo.lnk" + viewerLink;
    const std::string uninstallLink =
        "Karvelo\\UnInstall.lnk -> " + kViewer + " [UnInstall] " + kTempUninstaller;
    const std::string helpLink = "Karvelo\\Hilfe (F1).lnk -> " + kHelp + " [] " + kHelp;
    const std::string noLink =
        "ABBRUCHINFORMATION|Der Link im Startmenü konnte\rnicht erstellt werden.";
    // Each case sets the version, the desktop request and which menus exist, then expects links in
    // order, whether the uninstall entry exists, and the box texts.
    struct Case {
        std::string name;
        OsVersion version;
        bool desktop, commonMenu, userMenu;
        std::vector<std::string> links;
        bool uninstallEntry;
        std::vector<std::string> boxes;
    };
    // clang-format off
    const Case cases[] = {
        {"2000", kWindows2000, false, true, true,
         {kCommonPrograms + folderLinks, kCommonPrograms + uninstallLink, kCommonPrograms + helpLink}, false, {}},
        {"2000 with desktop link", kWindows2000, true, true, true,
         {kCommonPrograms + folderLinks, kCommonPrograms + uninstallLink, kCommonPrograms + helpLink,
          kCommonDesktop + "Karvelo.lnk" + viewerLink},
         false, {}},
        {"2000 without all-users menu", kWindows2000, false, false, true,
         {kUserPrograms + folderLinks, kUserPrograms + uninstallLink, kUserPrograms + helpLink}, false, {}},
        {"XP", kWindowsXp, false, true, true, {kCommonPrograms + "\\Karvelo.lnk" + viewerLink}, true, {}},
        {"XP with desktop link", kWindowsXp, true, true, true,
         {kCommonPrograms + "\\Karvelo.lnk" + viewerLink, kCommonDesktop + "Karvelo.lnk" + viewerLink}, true, {}},
        {"7 without all-users menu", kWindows7, true, false, true,
         {kUserPrograms + "\\Karvelo.lnk" + viewerLink, kCommonDesktop + "Karvelo.lnk" + viewerLink}, true, {}},
        {"7 without any menu", kWindows7, false, false, false, {}, true, {noLink}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m;
        m.shell.version = c.version;
        // A special folder set to nullopt is one the shell does not name.
        if (!c.commonMenu) m.shell.folders[SpecialFolder::CommonPrograms] = std::nullopt;
        if (!c.userMenu) m.shell.folders[SpecialFolder::UserPrograms] = std::nullopt;
        // Even with no menu at all a windowed run completes, showing only the link message.
        EXPECT_EQ(m.install(c.desktop), InstallOutcome::Completed);
        EXPECT_EQ(m.links(), c.links);
        EXPECT_EQ(m.registry.RegistryKeyExists(kLocalMachine, record::kUninstallKey),
                  c.uninstallEntry ? 1 : 0);
        EXPECT_EQ(m.boxTexts(), c.boxes);
        EXPECT_TRUE(m.files.fileExists(kHelp));
    }
}

TEST(Installation, ADesktopLinkOfAnEarlierInstallationIsMadeAnewInTheAllUsersDesktop) {
    Machine m;
    // No link was requested, but the old link in the user's desktop forces a new one.
    m.files.putFile(kUserDesktop + "Karvelo.lnk", "old");
    m.install(false);
    EXPECT_FALSE(m.files.fileExists(kUserDesktop + "Karvelo.lnk"));
    ASSERT_EQ(m.shell.savedLinks.size(), 2u);
    // Link 0 is the Start-menu link, and link 1 is the new desktop link in the all-users desktop.
    EXPECT_EQ(m.shell.savedLinks[1].linkFile, kCommonDesktop + "Karvelo.lnk");
}

TEST(Installation, WithoutAnAllUsersDesktopTheLinkGoesToTheUsersDesktopNotTheWorkingFolder) {
    Machine m;
    // Without an all-users desktop, the requested link falls back to the user's desktop.
    m.shell.folders[SpecialFolder::CommonDesktop] = std::nullopt;
    m.install(true);
    ASSERT_EQ(m.shell.savedLinks.size(), 2u);
    EXPECT_EQ(m.shell.savedLinks[1].linkFile, kUserDesktop + "Karvelo.lnk");
}

TEST(Installation, WithoutATemporaryFolderTheUninstallerIsNotWrittenIntoTheWorkingFolder) {
    Machine m;
    // An empty temporary folder makes the step skip the uninstaller, and a windowed run shows
    // nothing about it.
    m.shell.tempFolder = "";
    EXPECT_EQ(m.install(), InstallOutcome::Completed);
    EXPECT_FALSE(m.files.fileExists("KarveloUnInst.exe"));
    EXPECT_TRUE(m.boxes.shown.empty());
}

TEST(Installation, AnOpenHelpFileIsReportedOnceAndTheRestCompletes) {
    Machine m;
    m.files.putFile(kHelp, "old help");
    // The file stays on disk but cannot be overwritten, like a help file open in its viewer.
    m.files.markInUse(kHelp);
    EXPECT_EQ(m.install(), InstallOutcome::Completed);
    EXPECT_EQ(m.files.file(kHelp), "old help");
    ASSERT_EQ(m.boxes.shown.size(), 1u);
    EXPECT_EQ(m.boxes.shown[0].caption, "Achtung die Hilfe ist geöffnet");
    EXPECT_EQ(m.boxes.shown[0].text,
              "Das Hilfefile konnte nicht kopiert werden, da das\rim Ordner befindliche File "
              "geöffnet ist.\r\r"
              "Schließen Sie das File und installieren Sie erneut\rum auch die Hilfe auf den "
              "aktuellen Stand zu "
              "bringen.");
    EXPECT_EQ(m.boxes.shown[0].flags, mb::kTopmost);
    // The steps after the help file still run, including the uninstaller and the uninstall entry.
    EXPECT_TRUE(m.files.fileExists(kTempUninstaller));
    EXPECT_EQ(m.registry.RegistryKeyExists(kLocalMachine, record::kUninstallKey), 1);
}

TEST(Installation, AViewerFileThatCannotBeWrittenEndsTheRunBeforeTheRegistry) {
    const std::string message =
        "ABBRUCHINFORMATION|Programm wurde nicht entpackt:\r\r- läuft die entsprechende "
        "Instanz?\r- beenden Sie "
        "diese vor dem Setup\r- prüfen Sie, ob Sie Administrations-\r  berechtigt sind.";
    // The viewer write fails either because a running copy holds the file or because writes fail
    // partway through.
    for (const bool inUse : {true, false}) {
        SCOPED_TRACE(inUse ? "in use" : "disk full");
        Machine m;
        if (inUse) {
            m.files.putFile(kViewer, "running viewer");
            m.files.markInUse(kViewer);
        } else {
            m.files.failWritesAfter(1000);
        }
        EXPECT_EQ(m.install(), InstallOutcome::ViewerNotWritten);
        EXPECT_EQ(m.boxTexts(), std::vector<std::string>{message});
        EXPECT_EQ(m.boxes.shown[0].flags, mb::kIconStop | mb::kTopmost);
        // The run ends before writeProgramKey, so the program key never appears.
        EXPECT_EQ(m.registry.RegistryKeyExists(kLocalMachine, record::kProgramKey), 0);
        EXPECT_TRUE(m.shell.savedLinks.empty());
        EXPECT_EQ(m.pictureDeletions, 1);
        EXPECT_TRUE(m.progress.questions.empty());
    }
}

TEST(Installation, MissingRegistryRightsEndTheRunWithTheirNumber) {
    struct Case {
        // One level of the key path is denied per case, so the matching check, (1), (2) or (3),
        // fails.
        std::string denied;  // key created and then made read-only
        InstallOutcome outcome;
        std::string number;
    };
    // clang-format off
    const Case cases[] = {
        {"Software", InstallOutcome::NoVendorKey, "(1)"},
        {"Software\\Brenmoor", InstallOutcome::NoProgramKey, "(2)"},
        {"Software\\Brenmoor\\KarveloRead", InstallOutcome::NoWriteRights, "(3)"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        Machine m;
        m.registry.RegistryCreateKey(kLocalMachine, c.denied);
        // Writes below this key are refused from here on, while the key itself already exists.
        ASSERT_TRUE(m.store.denyWrites(kLocalMachine, c.denied));
        EXPECT_EQ(m.install(), c.outcome);
        EXPECT_EQ(m.boxTexts(), std::vector<std::string>{
                                    "ABBRUCHINFORMATION|Sie benötigen Administratorrechte\rum "
                                    "das Programm zu installieren\roder zu Updaten " +
                                    c.number + "."});
        // The viewer written before is taken back: no half installation stays.
        EXPECT_FALSE(m.files.fileExists(kViewer));
        EXPECT_TRUE(m.shell.savedLinks.empty());
        EXPECT_EQ(m.pictureDeletions, 1);
    }
}

TEST(Installation, AfterAnUpdateTheNewViewerStartsWithoutAQuestion) {
    Machine m;
    // No question is asked; the viewer starts with the success word as its argument.
    EXPECT_EQ(m.install(false, {.startedByUpdater = true}), InstallOutcome::Completed);
    EXPECT_TRUE(m.progress.questions.empty());
    EXPECT_EQ(m.shell.started,
              (std::vector<StartedProcess>{{kViewer, "StartFromUpDater_Succesfull", kPath}}));
}

TEST(Installation, NoAnswersNothingStarted) {
    Machine m;
    // A "Nein" answer: the question is asked once and nothing is started.
    m.progress.answer = mb::kIdNo;
    m.install();
    EXPECT_EQ(m.progress.questions.size(), 1u);
    EXPECT_TRUE(m.shell.started.empty());
}

TEST(Installation, AProgressWindowThatCannotOpenEndsTheRunUntouched) {
    Machine m;
    // The window refuses to open, so nothing is written.
    m.progress.opens = false;
    EXPECT_EQ(m.install(), InstallOutcome::NoProgressWindow);
    EXPECT_FALSE(m.files.fileExists(kViewer));
    EXPECT_EQ(m.pictureDeletions, 1);
}

TEST(Installation, DetailBarClimbsToAHundredForPayloadsOfAnySize) {
    // Sizes from zero, below and above 100 bytes, up to a large payload; the help and uninstaller
    // payloads are empty, so only the viewer moves the bar.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{99},
                                   std::size_t{199}, std::size_t{14759}, std::size_t{544768}}) {
        SCOPED_TRACE(size);
        Machine m;
        m.payloads.payloads[resource::kViewer] = std::string(size, 'V');
        m.payloads.payloads[resource::kHelp] = "";
        m.payloads.payloads[resource::kUninstaller] = "";
        EXPECT_EQ(m.install(), InstallOutcome::Completed);
        EXPECT_EQ(m.files.file(kViewer)->size(), size);
        const auto& d = m.progress.details;
        // An empty payload does not have to reach 100.
        if (size > 0) {
            EXPECT_NE(std::find(d.begin(), d.end(), 100), d.end());
        }
        // From 100 bytes on, the bar passes every percent on its way up.
        if (size >= 100) {
            for (int percent = 1; percent <= 100; ++percent)
                EXPECT_NE(std::find(d.begin(), d.end(), percent), d.end()) << percent;
        }
        // Every value the detail bar received stays within 0 to 100.
        EXPECT_TRUE(std::all_of(d.begin(), d.end(), [](int p) { return p >= 0 && p <= 100; }));
    }
}

TEST(Installation, PausesTakeTheirFixedTimeThroughTheShell) {
    Machine m;
    m.install(true);
    // Eleven pauses of 200 ms (viewer written, 25 %, registering, 30 %, 35 %, help, uninstaller,
    // 90 %, 93 %, 94 %, 95 %), the probe's 100 ms and 500 ms at the end; no old uninstaller was
    // there, so no 50 ms after deleting one.
    EXPECT_EQ(m.shell.sleptMilliseconds(), 11u * 200 + 100 + 500);
}

}  // namespace
}  // namespace karvelo::setup
