/*
 * Tests for the silent setup run. They check how parseSilentArguments sorts a command line and how
 * runSilent ends on machines with and without a recorded installation, using the SetupWorld test
 * machine. A run is judged by its exit code, the recorded SetPath, and a text snapshot of every
 * file, folder and registry key a run may touch. Each case builds a fresh machine, so no state
 * carries from one case to the next. Only the last test reuses one machine across several runs.
 */
#include "setup/silent.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "common/install_record.hpp"
#include "common/resources.hpp"
#include "setup/testing/setup_fakes.hpp"

namespace karvelo::setup {
namespace {

using Kind = SilentArguments::Kind;

// Only kind, parent and desktop are compared; logFile is not checked here. A folder with a blank
// and no quotes, as in "/D=C:\Program Files", leaves "Files" as a stray word, so the call is
// wrong.
TEST(SilentArguments, SwitchesInAnyCaseAndQuotedFolders) {
    struct Case {
        std::string line;
        Kind kind;
        std::optional<std::string> parent;
        bool desktop;
    };
    // "C:\" has 3 characters, so adding 198 gives 201. long200 and long199 are prefixes of it,
    // which tests the limit just above, at and below 200, each with and without a trailing
    // backslash.
    const std::string long201 = "C:\\" + std::string(198, 'a');  // 201 characters
    const std::string long200 = long201.substr(0, 200), long199 = long201.substr(0, 199);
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
        {"/S /LOG=C:\\setup.log /D=D:\\Tools", Kind::Silent, "D:\\Tools\\", false},
        {"/S /LOG=", Kind::WrongCall, std::nullopt, false},
        {"/S /LOG=a.log /log=b.log", Kind::WrongCall, std::nullopt, false},
        // At most 200 characters; a trailing backslash is not counted.
        {"/S /D=" + long201, Kind::WrongCall, std::nullopt, false},
        {"/S /D=" + long201 + "\\", Kind::WrongCall, std::nullopt, false},
        {"/S /D=" + long200, Kind::Silent, long200 + "\\", false},
        {"/S /D=" + long200 + "\\", Kind::Silent, long200 + "\\", false},
        {"/S /D=" + long199, Kind::Silent, long199 + "\\", false},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Names the failing command line in the test output, since all cases run in one loop.
        SCOPED_TRACE(c.line);
        const SilentArguments a = parseSilentArguments(c.line);
        EXPECT_EQ(a.kind, c.kind);
        // An accepted parent always ends in a backslash, even when typed without one: "E:" becomes
        // "E:\".
        EXPECT_EQ(a.options.parent, c.parent);
        EXPECT_EQ(a.options.desktop, c.desktop);
    }
}

// A machine with or without a recorded installation.
struct SilentMachine : testing::SetupWorld {
    // These are the Start-menu and desktop folders that link creation writes to, plus D:\Tools as
    // a parent that already exists.
    SilentMachine() {
        for (const char* folder :
             {"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs",
              "C:\\users\\Techniker\\Start Menu\\Programs", "C:\\users\\Public\\Desktop",
              "C:\\users\\Techniker\\Desktop", "D:\\Tools"}) {
            files.addFolder(folder);
        }
    }
    // Writes the three values the run reads from the installation record. It also puts an "old"
    // karvelo.exe in the recorded folder, so that folder counts as an existing product folder and
    // tests can check the file was not replaced.
    void record(const std::string& version, const std::string& date, const std::string& folder) {
        registry.RegistryCreateKey(kLocalMachine, record::kProgramKey);
        registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "Version", version);
        registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "Versdat", date);
        registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "SetPath", folder);
        files.addFolder(folder);
        files.putFile(folder + "karvelo.exe", "old");
    }
    // Reads back as empty when nothing was recorded, which the cases with no installation expect.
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
    // The default parent is the program files folder; SetPath is recorded in upper case.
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
        // A record without a readable version or date whose folder is there is refused: a new
        // installation elsewhere would leave that folder behind.
        {"record without date", "V001.000.016", "", "D:\\TOOLS\\KARVELO\\", "", exit_code::kUnreadableRecord,
         "D:\\TOOLS\\KARVELO\\"},
        {"record with a broken version", "Vx", "01.12.2012", "D:\\TOOLS\\KARVELO\\", "",
         exit_code::kUnreadableRecord, "D:\\TOOLS\\KARVELO\\"},
        // An update in place only into a folder that ends in the product folder.
        {"recorded folder inside ours", "V001.000.014", "01.12.2012", "D:\\KARVELO\\ABCDEFG\\", "",
         exit_code::kRecordedFolderUnusable, "D:\\KARVELO\\ABCDEFG\\"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SilentMachine m;
        // An empty version means no record at all, not a record with an empty version.
        if (!c.version.empty()) m.record(c.version, c.date, c.folder);
        SilentOptions options;
        // When no parent is given, options.parent stays empty, so the run uses the default folder
        // or the recorded one.
        if (!c.parent.empty()) options.parent = c.parent;
        EXPECT_EQ(runSilent(m.context, m.payloads, options), c.exitCode);
        EXPECT_EQ(m.setPath(), c.setPath);
        // For a failure over a recorded installation, the viewer file that record() wrote must
        // still read "old".
        if (c.exitCode != exit_code::kDone && !c.version.empty()) {
            EXPECT_EQ(m.files.file(c.folder + "karvelo.exe"), "old");
        }
        // In a silent run no message box is shown and no program is started, whatever the outcome.
        EXPECT_TRUE(m.boxes.shown.empty());
        EXPECT_TRUE(m.shell.started.empty());
    }
}

// Shows that problems come only as exit codes: no message box appears on failure.
TEST(SilentRun, MakesTheDesktopLinkWhenAskedAndReportsProblemsOnlyByExitCode) {
    SilentMachine m;
    EXPECT_EQ(runSilent(m.context, m.payloads, {std::nullopt, true, std::nullopt}),
              exit_code::kDone);
    // With /DESKTOP there are two links; the second of them is the desktop link, which goes to the
    // public desktop.
    ASSERT_EQ(m.shell.savedLinks.size(), 2u);
    EXPECT_EQ(m.shell.savedLinks[1].linkFile, "C:\\USERS\\PUBLIC\\DESKTOP\\Karvelo.lnk");

    SilentMachine inUse;
    // The installed viewer is open, so it cannot be overwritten. The run stops at
    // kViewerNotWritten and leaves no program key.
    inUse.files.putFile("C:\\Program Files\\Karvelo\\karvelo.exe", "running");
    inUse.files.markInUse("C:\\Program Files\\Karvelo\\karvelo.exe");
    EXPECT_EQ(runSilent(inUse.context, inUse.payloads, {}), exit_code::kViewerNotWritten);
    EXPECT_TRUE(inUse.boxes.shown.empty());
    EXPECT_EQ(inUse.registry.RegistryKeyExists(kLocalMachine, record::kProgramKey), 0);

    SilentMachine noMenu;
    // With neither the common nor the user Start-menu folder available, no link can be made.
    // Neither the help file nor the viewer is left behind afterwards.
    noMenu.shell.folders[SpecialFolder::CommonPrograms] = std::nullopt;
    noMenu.shell.folders[SpecialFolder::UserPrograms] = std::nullopt;
    EXPECT_EQ(runSilent(noMenu.context, noMenu.payloads, {}), exit_code::kStartMenuFailed);
    EXPECT_TRUE(noMenu.boxes.shown.empty());
    EXPECT_FALSE(noMenu.files.fileExists("C:\\Program Files\\Karvelo\\Karvelo.chm"));
    EXPECT_FALSE(noMenu.files.fileExists("C:\\Program Files\\Karvelo\\karvelo.exe"));
    EXPECT_EQ(noMenu.registry.RegistryKeyExists(kLocalMachine, record::kProgramKey), 0);

    SilentMachine second;
    // A held single-instance name makes the run stop before it writes anything.
    second.shell.mutexes.insert("Global\\setup_karvelo.exe");
    EXPECT_EQ(runSilent(second.context, second.payloads, {}), exit_code::kAnotherInstance);
    EXPECT_FALSE(second.files.fileExists("C:\\Program Files\\Karvelo\\karvelo.exe"));
}

// What a run may change on the machine, as one text: the product's files and links, the
// folders it may make, the installation record, the uninstall entry and the file class.
struct WatchedMachine : SilentMachine {
    // Links are saved into the same file store, so state() can see the .lnk files as ordinary
    // files.
    WatchedMachine() { shell.linkFiles = &files; }

    // Builds one text line for each watched item, so two snapshots can be compared with a single
    // equality. Missing files show as "-", and folders and keys show one of two marker words.
    std::string state() {
        std::string out;
        for (const char* file :
             {"D:\\Neu\\Tiefer\\Karvelo\\karvelo.exe", "D:\\Neu\\Tiefer\\Karvelo\\Karvelo.chm",
              "D:\\TOOLS\\KARVELO\\karvelo.exe", "D:\\TOOLS\\KARVELO\\Karvelo.chm",
              "C:\\users\\Techniker\\Temp\\KarveloUnInst.exe",
              "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Karvelo.lnk",
              "C:\\users\\Public\\Desktop\\Karvelo.lnk",
              "C:\\users\\Techniker\\Desktop\\Karvelo.lnk"}) {
            // value_or("-") keeps a missing file apart from an empty one.
            out += std::string(file) + "=" + files.file(file).value_or("-") + "\n";
        }
        for (const char* folder : {"D:\\Neu\\", "D:\\Neu\\Tiefer\\", "D:\\Neu\\Tiefer\\Karvelo\\",
                                   "D:\\TOOLS\\KARVELO\\"}) {
            out += std::string(folder) + (files.folderExists(folder) ? " da\n" : " fehlt\n");
        }
        for (const std::string_view key :
             {record::kVendorKey, record::kProgramKey, record::kUninstallKey}) {
            out += std::string(key) +
                   (registry.RegistryKeyExists(kLocalMachine, key) ? " da\n" : " fehlt\n");
        }
        for (const char* name : {"Version", "Versdat", "Setup", "RunPath", "SetPath", "admin"}) {
            out += std::string(name) + "=" +
                   registry.RegistryReadText(kLocalMachine, record::kProgramKey, name) + "\n";
        }
        out += "DisplayName=" +
               registry.RegistryReadText(kLocalMachine, record::kUninstallKey, "DisplayName") +
               "\n";
        out += "EstimatedSize=" +
               std::to_string(registry.RegistryReadNumber(kLocalMachine, record::kUninstallKey,
                                                          "EstimatedSize")) +
               "\n";
        for (const std::string_view key : record::kFileClassKeys) {
            out += std::string(key) +
                   (registry.RegistryKeyExists(kClassesRoot, key) ? " da\n" : " fehlt\n");
        }
        // This is the default value of the fourth file class key, the one earlierInstallation
        // fills with the open command.
        out += "command=" + registry.RegistryReadText(kClassesRoot, record::kFileClassKeys[3], "") +
               "\n";
        registry.HelperLastError();
        return out;
    }

    // An installation of V001.000.014 in D:\TOOLS\KARVELO\ with everything it wrote.
    void earlierInstallation() {
        record("V001.000.014", "01.12.2012", "D:\\TOOLS\\KARVELO\\");
        registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "Setup",
                                   "01.12.2012 - 10:00:00");
        registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "RunPath",
                                   "D:\\Tools\\Karvelo\\");
        files.putFile("D:\\TOOLS\\KARVELO\\Karvelo.chm", "old help");
        files.putFile("C:\\users\\Techniker\\Temp\\KarveloUnInst.exe", "old uninstaller");
        files.putFile("C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Karvelo.lnk",
                      "old link");
        files.putFile("C:\\users\\Techniker\\Desktop\\Karvelo.lnk", "old desktop link");
        registry.RegistryCreateKey(kLocalMachine, record::kUninstallKey);
        registry.RegistryWriteText(kLocalMachine, record::kUninstallKey, "DisplayName", "Karvelo");
        registry.RegistryWriteNumber(kLocalMachine, record::kUninstallKey, "EstimatedSize", 3);
        for (const std::string_view key : record::kFileClassKeys)
            registry.RegistryCreateKey(kClassesRoot, key);
        registry.RegistryWriteText(kClassesRoot, record::kFileClassKeys[3], "",
                                   "D:\\Tools\\Karvelo\\karvelo.exe %1");
    }
};

// A step that fails ends the run with its exit code and leaves the machine as it was: a new
// installation is gone again, an earlier one is back as it was.
TEST(SilentRun, UndoesEverythingWhenAStepFails) {
    // Each case receives the product folder of the run, so it can block files in whichever folder
    // that run writes to.
    struct Case {
        std::string name;
        std::function<void(WatchedMachine&, const std::string& folder)> fail;
        int exitCode;
    };
    const Case cases[] = {
        {"viewer in use",
         [](WatchedMachine& m, const std::string& folder) {
             // The run cannot open the viewer file for writing.
             m.files.markInUse(folder + "karvelo.exe");
         },
         exit_code::kViewerNotWritten},
        {"disk full in the viewer",
         [](WatchedMachine& m, const std::string&) { m.files.failWritesAfter(20000); },
         exit_code::kViewerNotWritten},
        {"program key not writable",
         [](WatchedMachine& m, const std::string&) {
             // The key is created before writes are denied, so a denial has a key to apply to. The
             // snapshot then lists the key as present, and the run must leave it that way.
             m.registry.RegistryCreateKey(kLocalMachine, record::kProgramKey);
             m.store.denyWrites(kLocalMachine, record::kProgramKey);
         },
         exit_code::kNoAdminRights},
        {"no Start menu",
         [](WatchedMachine& m, const std::string&) {
             m.shell.folders[SpecialFolder::CommonPrograms] = std::nullopt;
             m.shell.folders[SpecialFolder::UserPrograms] = std::nullopt;
         },
         exit_code::kStartMenuFailed},
        {"help file not writable",
         [](WatchedMachine& m, const std::string& folder) {
             // Removing the help file and then blocking it leaves no help at all. That gives
             // kHelpMissing, not the kHelpNotWritten warning used when an older help file stays.
             m.files.deleteFile(folder + "Karvelo.chm");
             m.files.markInUse(folder + "Karvelo.chm");
         },
         exit_code::kHelpMissing},
        {"uninstaller copy in use",
         [](WatchedMachine& m, const std::string&) {
             m.files.markInUse("C:\\users\\Techniker\\Temp\\KarveloUnInst.exe");
         },
         exit_code::kUninstallerNotWritten},
        {"no desktop folder",
         [](WatchedMachine& m, const std::string&) {
             // Both desktop candidates are blocked, and options.desktop is set for every case, so
             // the desktop step always runs.
             m.files.markInUse("C:\\users\\Public\\Desktop\\Karvelo.lnk");
             m.files.markInUse("C:\\users\\Techniker\\Desktop\\Karvelo.lnk");
         },
         exit_code::kDesktopLinkFailed},
        {"file class not writable",
         [](WatchedMachine& m, const std::string&) {
             // Blocks the file class key that holds the open command, created first so writes to
             // it can be denied.
             m.registry.RegistryCreateKey(kClassesRoot, record::kFileClassKeys[3]);
             m.store.denyWrites(kClassesRoot, record::kFileClassKeys[3]);
         },
         exit_code::kFileClassFailed},
        {"uninstall entry not writable",
         [](WatchedMachine& m, const std::string&) {
             const std::string_view entry = record::kUninstallKey;
             // Cuts as many trailing characters from the uninstall key as "KarveloRead\" has. That
             // gives the key above the entry, which is created before the entry itself.
             const std::string parent(
                 entry.substr(0, entry.size() - std::string_view("KarveloRead\\").size()));
             m.registry.RegistryCreateKey(kLocalMachine, parent);
             m.registry.RegistryCreateKey(kLocalMachine, entry);
             m.store.denyWrites(kLocalMachine, entry);
         },
         exit_code::kUninstallEntryFailed},
    };
    // Each failure runs twice. Once on a new machine, where /D names two missing folder levels
    // that must be created and then removed again. Once over the earlier installation without /D,
    // which updates the recorded folder and must be restored.
    for (const bool earlier : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name + (earlier ? ", over an earlier installation" : ", new"));
            WatchedMachine m;
            SilentOptions options;
            options.desktop = true;
            std::string folder = "D:\\Neu\\Tiefer\\Karvelo\\";
            if (earlier) {
                m.earlierInstallation();
                folder = "D:\\TOOLS\\Karvelo\\";
            } else {
                options.parent = "D:\\Neu\\Tiefer\\";
            }
            c.fail(m, folder);
            m.registry.HelperLastError();
            // The snapshot is taken after the failure is set up, so only changes made by the run
            // can make the two texts differ.
            const std::string before = m.state();
            EXPECT_EQ(runSilent(m.context, m.payloads, options), c.exitCode);
            EXPECT_EQ(m.state(), before);
            EXPECT_TRUE(m.boxes.shown.empty());
        }
    }
}

// An open help file is a warning at the end: everything else is written, the older help stays.
TEST(SilentRun, AnOpenHelpFileIsAWarningAtTheEnd) {
    WatchedMachine m;
    m.earlierInstallation();
    // Only the help file is blocked, and the earlier help exists, so the run completes and ends
    // with a warning code.
    m.files.markInUse("D:\\TOOLS\\KARVELO\\Karvelo.chm");
    EXPECT_EQ(runSilent(m.context, m.payloads, {}), exit_code::kHelpNotWritten);
    EXPECT_EQ(m.files.file("D:\\TOOLS\\KARVELO\\Karvelo.chm"), "old help");
    // The viewer and uninstaller now hold the payloads, and Version becomes the setup's own
    // V001.000.015.
    EXPECT_EQ(m.files.file("D:\\TOOLS\\KARVELO\\karvelo.exe"),
              m.payloads.payloads[resource::kViewer]);
    EXPECT_EQ(m.files.file("C:\\users\\Techniker\\Temp\\KarveloUnInst.exe"),
              m.payloads.payloads[resource::kUninstaller]);
    EXPECT_EQ(m.registry.RegistryReadText(kLocalMachine, record::kProgramKey, "Version"),
              "V001.000.015");
    // EstimatedSize is a whole number; integer division makes 54476 / 1024 equal 53.
    EXPECT_EQ(m.registry.RegistryReadNumber(kLocalMachine, record::kUninstallKey, "EstimatedSize"),
              54476 / 1024);
    // The open command reads the same as the text the earlier installation wrote.
    EXPECT_EQ(m.registry.RegistryReadText(kClassesRoot, record::kFileClassKeys[3], ""),
              "D:\\TOOLS\\Karvelo\\karvelo.exe %1");
}

// Lines of the log file; each must end in CR LF.
std::vector<std::string> logLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    // For "a\r\nb\r\n" this finds "a" and moves at to 3, then finds "b" and moves at to 6, which
    // equals the size.
    for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
        lines.push_back(text.substr(at, end - at));
        EXPECT_EQ(lines.back().find_first_of("\r\n"), std::string::npos) << lines.back();
    }
    EXPECT_EQ(at, text.size()) << "text after the last CR LF";
    return lines;
}

TEST(SilentRun, LogsEveryStepAndNamesStepPathAndErrorOfAFailure) {
    SilentMachine ok;
    SilentOptions options;
    options.parent = "D:\\Tools\\";
    options.logFile = "C:\\Logs\\setup.log";
    // The log's folder must exist; noLog below lacks it.
    ok.files.addFolder("C:\\Logs");
    EXPECT_EQ(runSilent(ok.context, ok.payloads, options), exit_code::kDone);
    const auto lines = logLines(ok.files.file("C:\\Logs\\setup.log").value_or(""));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(),
              "Karvelo Setup V001.000.015 (28.12.2012), stiller Lauf am 28.12.2012 - 09:05:07");
    // The steps are looked up anywhere in the log, so only their presence is checked, not their
    // order.
    for (const std::string& expected : std::vector<std::string>{
             "Zielordner: D:\\Tools\\Karvelo\\ - OK",
             "Programm schreiben: D:\\Tools\\Karvelo\\karvelo.exe - OK",
             "Hilfe schreiben: D:\\Tools\\Karvelo\\Karvelo.chm - OK",
             "UnInstaller schreiben: C:\\users\\Techniker\\Temp\\KarveloUnInst.exe - OK",
             "Dateiklasse anmelden: HKEY_CLASSES_ROOT\\QTV_KARVELO\\shell\\open\\command - OK",
             "Deinstallationseintrag schreiben: HKEY_LOCAL_MACHINE\\" +
                 std::string(record::kUninstallKey) + " - OK"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
    }
    EXPECT_EQ(lines.back(), "Ende: Exitcode 0 - installiert");

    SilentMachine full;
    full.files.addFolder("C:\\Logs");
    // A failed write is logged with its step, its path and the system's error text. It is followed
    // by a line for the undone target folder and a last line giving exit code 8.
    full.files.failWritesAfter(20000);  // the viewer does not fit, the log does
    EXPECT_EQ(runSilent(full.context, full.payloads, options), exit_code::kViewerNotWritten);
    const auto failed = logLines(full.files.file("C:\\Logs\\setup.log").value_or(""));
    EXPECT_NE(std::find(failed.begin(), failed.end(),
                        "Programm schreiben: D:\\Tools\\Karvelo\\karvelo.exe - FEHLER: Auf dem "
                        "Datenträger ist nicht genügend Speicherplatz vorhanden."),
              failed.end());
    EXPECT_NE(std::find(failed.begin(), failed.end(), "Zurückgenommen: D:\\Tools\\Karvelo\\ - OK"),
              failed.end());
    EXPECT_EQ(failed.back(), "Ende: Exitcode 8 - das Programm ließ sich nicht schreiben");
    EXPECT_FALSE(full.files.folderExists("D:\\Tools\\Karvelo\\"));

    // A log that cannot be written stops the run before anything else.
    SilentMachine noLog;
    // The same options without C:\Logs make the log unwritable. The run then ends before it
    // creates the target folder.
    EXPECT_EQ(runSilent(noLog.context, noLog.payloads, options), exit_code::kLogNotWritten);
    EXPECT_FALSE(noLog.files.folderExists("D:\\Tools\\Karvelo\\"));
}

// /D as trusted installers take it: missing levels are made, the path is recorded and
// compared in its canonical form.
TEST(SilentRun, TakesParentFoldersAsCanonicalPathsAndMakesMissingOnes) {
    struct Case {
        std::string parent;
        int exitCode;
        std::string setPath;
    };
    // clang-format off
    const Case cases[] = {
        {"D:\\Tools\\Neu\\Tiefer", exit_code::kDone, "D:\\TOOLS\\NEU\\TIEFER\\KARVELO\\"},
        {"D:\\Tools\\\\", exit_code::kDone, "D:\\TOOLS\\KARVELO\\"},
        {"D:/Tools/./x/..", exit_code::kDone, "D:\\TOOLS\\KARVELO\\"},
        {"D:\\Tools\\datei.txt\\Sub", exit_code::kNoTargetFolder, ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parent);
        SilentMachine m;
        m.files.putFile("D:\\Tools\\datei.txt", "x");
        // An extra backslash is always appended, so doubled backslashes are tested in every case.
        EXPECT_EQ(runSilent(m.context, m.payloads, {c.parent + "\\", false, std::nullopt}),
                  c.exitCode);
        EXPECT_EQ(m.setPath(), c.setPath);
        // Only a parent under D:\Tools\Neu may create that folder; a refused path must not create
        // it either.
        EXPECT_EQ(m.files.folderExists("D:\\Tools\\Neu\\"), c.parent.starts_with("D:\\Tools\\Neu"));
    }

    // The recorded folder is compared in the same form: the same folder typed otherwise is no
    // other folder.
    SilentMachine m;
    // The first run records D:\T\OK\KARVELO\. Each later run then has to compare its /D with that
    // canonical, upper-case form.
    m.files.addFolder("D:\\t\\ok");
    ASSERT_EQ(runSilent(m.context, m.payloads, {"D:\\t\\ok\\\\", false, std::nullopt}),
              exit_code::kDone);
    EXPECT_EQ(m.setPath(), "D:\\T\\OK\\KARVELO\\");
    for (const auto& [parent, exitCode] :
         std::vector<std::pair<std::string, int>>{{"D:\\t\\ok\\", exit_code::kDone},
                                                  {"d:\\T\\x\\..\\ok\\", exit_code::kDone},
                                                  {"D:\\t\\\\", exit_code::kFolderConflict}}) {
        SCOPED_TRACE(parent);
        m.shell.mutexes.clear();  // the earlier run has ended
        // The previous run recorded V001.000.015. Setting .014 again makes each run an update
        // rather than a repair.
        m.registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "Version", "V001.000.014");
        EXPECT_EQ(runSilent(m.context, m.payloads, {parent, false, std::nullopt}), exitCode);
        EXPECT_EQ(m.setPath(), "D:\\T\\OK\\KARVELO\\");
    }
}

}  // namespace
}  // namespace karvelo::setup
