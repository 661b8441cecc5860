// setup_karvelo.exe under Wine, from outside: a silent installation into a folder with
// blanks, the installed viewer started from there, a repair over it, refused runs, and the
// removal through the viewer and the uninstaller it hands over to.
#include <windows.h>

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>

#include "common/install_record.hpp"
#include "common/product.hpp"
#include "common/registry_helper.hpp"
#include "common/shell_helpers.hpp"
#include "common/testing/temp_folder.hpp"
#include "common/testing/win32/gui_reading.hpp"
#include "common/testing/win32/process_driver.hpp"
#include "common/text.hpp"
#include "common/win32/handles.hpp"
#include "setup/intro.hpp"
#include "setup/silent.hpp"

namespace karvelo {
namespace {

const std::string kSetup = KARVELO_SETUP_EXE;

class SetupProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        startMenuLink = helpers.CommonProgramsFolder() + "Karvelo.lnk";
        commonDesktopLink = helpers.CommonDesktopFolder() + "Karvelo.lnk";
        userDesktopLink = helpers.UserDesktopFolder() + "Karvelo.lnk";
        ASSERT_NE(startMenuLink, "Karvelo.lnk");
        forgetInstallation();
        parent = temp.path() + "Eigene Programme\\";
        ASSERT_TRUE(files->createFolder(parent));
        installPath = parent + "Karvelo\\";
    }
    void TearDown() override { forgetInstallation(); }

    // Whatever an earlier run left must not decide this one.
    void forgetInstallation() {
        registry.RegistryDeleteKey(kLocalMachine, record::kProgramKey);
        registry.RegistryDeleteKey(kLocalMachine, record::kUninstallKey);
        for (const std::string& link : {startMenuLink, commonDesktopLink, userDesktopLink}) {
            files->deleteFile(link);
        }
    }

    testing::ProgramRun setup(const std::string& arguments) {
        return testing::runAndAnswer("\"" + kSetup + "\" " + arguments, temp.path(), {}, 60000);
    }

    std::string programText(std::string_view value) {
        return registry.RegistryReadText(kLocalMachine, record::kProgramKey, value);
    }

    std::string payload(const char* path) { return files->readFile(path).value_or("(missing)"); }

    std::unique_ptr<KeyValueStore> store = makeSystemKeyValueStore();
    std::unique_ptr<Shell> shell = makeSystemShell();
    std::unique_ptr<FileSystem> files = makeSystemFileSystem();
    std::unique_ptr<Clock> clock = makeSystemClock();
    HelperError error;
    RegistryHelper registry{*store, error};
    ShellHelpers helpers{*shell, *files, *clock, error};
    testing::TempFolder temp;
    std::string parent, installPath;
    std::string startMenuLink, commonDesktopLink, userDesktopLink;
};

// The id of a running process with that program file name; nothing after the time limit.
std::optional<DWORD> waitForProcess(const char* fileName, DWORD limitMs) {
    for (const DWORD start = GetTickCount(); GetTickCount() - start < limitMs; Sleep(100)) {
        const win32::KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
        PROCESSENTRY32 entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = Process32First(snapshot.get(), &entry); more;
             more = Process32Next(snapshot.get(), &entry)) {
            if (lstrcmpiA(entry.szExeFile, fileName) == 0) return entry.th32ProcessID;
        }
    }
    return std::nullopt;
}

// Starts the installed viewer from its folder, waits for its main window and closes it.
// Returns the viewer's exit code, or -1 when no main window appeared.
int startAndCloseViewer(const std::string& folder) {
    const auto viewer = testing::startProgram("\"" + folder + "karvelo.exe\"", folder);
    if (!viewer) return -1;
    const win32::KernelHandle& process = viewer->process;
    HWND mainWindow = nullptr;
    for (int i = 0; i < 300 && !mainWindow; ++i) {
        if (WaitForSingleObject(process.get(), 100) == WAIT_OBJECT_0) break;
        mainWindow = testing::findWindowOfClass(viewer->id, "KarveloMain");
    }
    if (!mainWindow) {
        TerminateProcess(process.get(), 99);
        return -1;
    }
    PostMessageA(mainWindow, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.get(), 20000) != WAIT_OBJECT_0) {
        TerminateProcess(process.get(), 99);
        return -1;
    }
    DWORD code = 0;
    GetExitCodeProcess(process.get(), &code);
    return static_cast<int>(code);
}

// Keeps the links for lnkinfo on Linux, with the installation folder they must name.
void keepLinksForLnkinfo(FileSystem& files, const std::vector<std::string>& links,
                         const std::string& installPath) {
    const char* folder = std::getenv("KARVELO_SETUP_LINK_FOLDER");
    if (!folder) return;
    std::string target = folder;
    for (char& c : target) {
        if (c == '/') c = '\\';
    }
    target += '\\';
    files.createFolder(target);
    for (std::size_t i = 0; i < links.size(); ++i) {
        files.writeFile(target + "link" + std::to_string(i) + ".lnk",
                        files.readFile(links[i]).value_or(""));
    }
    files.writeFile(target + "folder.txt", installPath);
}

TEST_F(SetupProgram, RefusesWrongCallsAndASecondInstanceWithoutChangingAnything) {
    struct Case {
        std::string arguments;
        int exitCode;
    };
    const Case cases[] = {
        {"/S /X", setup::exit_code::kWrongCall},
        {"/S /D=Programme", setup::exit_code::kWrongCall},
        // A missing parent is made, but not below a file.
        {"/S \"/D=" + temp.path() + "datei.txt\\fehlt\"", setup::exit_code::kNoTargetFolder},
        {"/S /D=C:\\" + std::string(199, 'a'), setup::exit_code::kWrongCall},
    };
    ASSERT_TRUE(files->writeFile(temp.path() + "datei.txt", "x"));
    for (const auto& c : cases) {
        const auto run = setup(c.arguments);
        ASSERT_TRUE(run.ended) << c.arguments;
        EXPECT_EQ(run.exitCode, static_cast<DWORD>(c.exitCode)) << c.arguments;
        EXPECT_TRUE(run.boxes.empty());
    }
    // This test holds the setup program's instance name, as a running setup would.
    const HANDLE held = CreateMutexA(nullptr, TRUE, "Global\\setup_karvelo.exe");
    ASSERT_NE(held, nullptr);
    const auto silent = setup("/S \"/D=" + parent + "\"");
    const auto windowed = setup("");
    CloseHandle(held);
    EXPECT_EQ(silent.exitCode, static_cast<DWORD>(setup::exit_code::kAnotherInstance));
    EXPECT_TRUE(silent.boxes.empty());
    ASSERT_EQ(windowed.boxes.size(), 1u);
    EXPECT_EQ(windowed.boxes[0].caption, "ABBRUCH");
    EXPECT_EQ(windowed.boxes[0].text,
              "Es kann nur eine Instanz von:\r<setup_karvelo.exe>\rgestartet werden.");
    EXPECT_EQ(windowed.exitCode, 0u);

    EXPECT_FALSE(files->folderExists(installPath));
    EXPECT_EQ(registry.RegistryKeyExists(kLocalMachine, record::kProgramKey), 0);
}

TEST_F(SetupProgram, EndsOverAVeryOldInstallationWhenTheUserSaysNo) {
    ASSERT_EQ(registry.RegistryCreateKey(kLocalMachine, record::kProgramKey), 1);
    registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "Version", "V001.000.000");
    registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "Versdat", "01.01.2010");
    const auto windowed = testing::runAndAnswer("\"" + kSetup + "\"", temp.path(), {IDNO}, 60000);
    ASSERT_TRUE(windowed.ended);
    EXPECT_EQ(windowed.exitCode, 0u);
    ASSERT_EQ(windowed.boxes.size(), 1u);
    EXPECT_EQ(windowed.boxes[0].caption, "ACHTUNG");
    EXPECT_EQ(windowed.boxes[0].text,
              "Sie haben eine ältere Version von\r<Karvelo>\r auf Ihrem System installiert.\r\r"
              "Sie sollten diese vorher entfernen.\r\rWollen Sie dennoch fortfahren?");
    // The silent run does not ask: it refuses.
    const auto silent = setup("/S");
    EXPECT_EQ(silent.exitCode, static_cast<DWORD>(setup::exit_code::kOldInstallation));
    EXPECT_TRUE(silent.boxes.empty());
    EXPECT_EQ(programText("Version"), "V001.000.000");
}

TEST_F(SetupProgram, InstallsSilentlyRepairsAndIsRemovedThroughTheViewer) {
    const DWORD started = GetTickCount();
    const auto install = setup("/S \"/D=" + parent + "\" /DESKTOP");
    const DWORD installMs = GetTickCount() - started;
    ASSERT_TRUE(install.ended);
    ASSERT_EQ(install.exitCode, 0u);
    EXPECT_TRUE(install.boxes.empty());
    std::printf("silent installation: %lu ms\n", static_cast<unsigned long>(installMs));

    // The files are the payloads the program carries, byte for byte.
    const std::string uninstaller = shell->temporaryFolder() + "KarveloUnInst.exe";
    EXPECT_EQ(payload((installPath + "karvelo.exe").c_str()), payload(KARVELO_VIEWER_EXE));
    EXPECT_EQ(payload((installPath + "Karvelo.chm").c_str()), payload(KARVELO_HELP_PAYLOAD));
    EXPECT_EQ(payload(uninstaller.c_str()), payload(KARVELO_UNINSTALLER_EXE));

    // The installation record.
    const std::string upper = upperAnsi(installPath);
    EXPECT_EQ(programText("Version"), kVersionText);
    EXPECT_EQ(programText("Versdat"), kReleaseDate);
    EXPECT_TRUE(
        std::regex_match(programText("Setup"), std::regex(R"(\d\d\.\d\d\.\d{4} - \d\d:\d\d:\d\d)")))
        << programText("Setup");
    EXPECT_EQ(programText("RunPath"), installPath);
    EXPECT_EQ(programText("SetPath"), upper);
    EXPECT_EQ(programText("admin"), "");

    const auto viewerSize = files->fileInfo(installPath + "karvelo.exe")->size;
    const auto entry = record::uninstallEntry(upper, kVersionText, viewerSize);
    ASSERT_EQ(entry.size(), 13u);
    for (const auto& value : entry) {
        SCOPED_TRACE(value.name);
        if (value.isNumber) {
            EXPECT_EQ(registry.RegistryReadNumber(kLocalMachine, record::kUninstallKey, value.name),
                      value.number);
        } else {
            EXPECT_EQ(registry.RegistryReadText(kLocalMachine, record::kUninstallKey, value.name),
                      value.text);
        }
    }
    EXPECT_EQ(registry.RegistryReadText(kLocalMachine, record::kUninstallKey, "UninstallString"),
              upper + "karvelo.exe UnInstall");
    EXPECT_EQ(registry.RegistryReadNumber(kLocalMachine, record::kUninstallKey, "EstimatedSize"),
              static_cast<std::int32_t>(viewerSize / 1024));
    EXPECT_EQ(registry.RegistryReadText(kClassesRoot, "QTV_KARVELO\\shell\\open\\command", ""),
              installPath + "karvelo.exe %1");

    // One Start-menu link (the platform is later than XP) and the desktop link.
    EXPECT_TRUE(files->fileExists(startMenuLink));
    EXPECT_TRUE(files->fileExists(commonDesktopLink));
    keepLinksForLnkinfo(*files, {startMenuLink, commonDesktopLink}, installPath);

    EXPECT_EQ(startAndCloseViewer(installPath), 0);

    // A second silent run repairs the installation in place and keeps the desktop link.
    files->deleteFile(installPath + "Karvelo.chm");
    const auto repair = setup("/S");
    ASSERT_TRUE(repair.ended);
    EXPECT_EQ(repair.exitCode, 0u);
    EXPECT_EQ(payload((installPath + "Karvelo.chm").c_str()), payload(KARVELO_HELP_PAYLOAD));
    EXPECT_TRUE(files->fileExists(commonDesktopLink));
    EXPECT_EQ(programText("SetPath"), upper);

    // Another folder than the recorded installation is refused.
    const auto conflict = setup("/S \"/D=" + temp.path() + "\"");
    EXPECT_EQ(conflict.exitCode, static_cast<DWORD>(setup::exit_code::kFolderConflict));
    // So is a run over a newer installation.
    registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "Version", "V001.000.999");
    const auto newer = setup("/S");
    EXPECT_EQ(newer.exitCode, static_cast<DWORD>(setup::exit_code::kRefused));
    registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "Version", kVersionText);
    EXPECT_FALSE(files->folderExists(temp.path() + "Karvelo\\"));

    // Removal as the software list does it: the viewer with "UnInstall" hands over to the
    // uninstaller in the temporary folder, which asks and then removes everything.
    const auto viewer = testing::runAndAnswer("\"" + installPath + "karvelo.exe\" UnInstall",
                                              installPath, {}, 30000);
    ASSERT_TRUE(viewer.ended);
    EXPECT_TRUE(viewer.boxes.empty());
    const auto uninstallerId = waitForProcess("KarveloUnInst.exe", 20000);
    ASSERT_TRUE(uninstallerId.has_value());
    const win32::KernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, *uninstallerId));
    std::vector<testing::SeenBox> seen;
    HWND answered = nullptr;
    for (int i = 0; i < 300 && WaitForSingleObject(process.get(), 100) == WAIT_TIMEOUT; ++i) {
        const auto box = testing::findMessageBox(*uninstallerId);
        if (!box || (*box == answered && IsWindow(answered))) continue;
        Sleep(100);  // let the box finish drawing its controls
        seen.push_back(testing::readMessageBox(*box));
        testing::pressButton(*box, seen.size() == 1 ? IDYES : IDOK);
        answered = *box;
    }
    EXPECT_EQ(WaitForSingleObject(process.get(), 0), WAIT_OBJECT_0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].caption, "Programm entfernen?");
    EXPECT_EQ(seen[1].text,
              "Das Programm " + std::string(kVersionText) + " wurde von Ihrem PC entfernt.");

    // Nothing of the product is left but what the uninstaller keeps by design: the vendor
    // key, the file class and its own copy in the temporary folder.
    EXPECT_FALSE(files->folderExists(installPath));
    EXPECT_TRUE(files->folderExists(parent));
    EXPECT_EQ(registry.RegistryKeyExists(kLocalMachine, record::kProgramKey), 0);
    EXPECT_EQ(registry.RegistryKeyExists(kLocalMachine, record::kUninstallKey), 0);
    EXPECT_FALSE(files->fileExists(startMenuLink));
    EXPECT_FALSE(files->fileExists(commonDesktopLink));
    EXPECT_EQ(registry.RegistryKeyExists(kLocalMachine, record::kVendorKey), 1);
    EXPECT_EQ(registry.RegistryKeyExists(kClassesRoot, "QTV_KARVELO\\shell\\open\\command"), 1);
    EXPECT_TRUE(files->fileExists(uninstaller));
}

// A disk that fills up while a payload is written: the run ends with the exit code of that
// step, and nothing of the installation stays, neither on the disk nor in the registry or
// the Start menu; the log names the step, the path and the system's error text.
TEST_F(SetupProgram, TakesEverythingBackWhenTheDiskFillsUp) {
    const char* drive = std::getenv("KARVELO_SMALL_DRIVE");
    if (!drive) GTEST_SKIP() << "needs a small drive: setup/win32/small_disk.sh mounts one as M:";
    const std::string root = drive;
    const std::uint64_t viewer = files->fileInfo(KARVELO_VIEWER_EXE)->size;
    const std::uint64_t help = files->fileInfo(KARVELO_HELP_PAYLOAD)->size;
    ASSERT_GT(help, 32768u);  // half of it must be more than a few blocks of the disk
    struct Case {
        std::string name;
        std::uint64_t leftFree;  // bytes left on the disk for the run
        int exitCode;
        std::string failedLine;
    };
    const Case cases[] = {
        {"in the viewer", viewer / 2, setup::exit_code::kViewerNotWritten,
         "Programm schreiben: " + root + "Neu\\Tiefer\\Karvelo\\karvelo.exe - FEHLER: "},
        {"in the help file", viewer + help / 2, setup::exit_code::kHelpMissing,
         "Hilfe schreiben: " + root + "Neu\\Tiefer\\Karvelo\\Karvelo.chm - FEHLER: "},
    };
    const std::string filler = root + "filler.bin";
    const std::string log = temp.path() + "setup.log";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ULARGE_INTEGER available{}, total{}, free{};
        ASSERT_TRUE(GetDiskFreeSpaceExA(root.c_str(), &available, &total, &free));
        ASSERT_GT(available.QuadPart, c.leftFree);
        // The disk is filled up to what the case leaves free.
        const HANDLE file = CreateFileA(filler.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        const std::string chunk(65536, 'F');
        for (std::uint64_t left = available.QuadPart - c.leftFree; left > 0;) {
            DWORD written = 0;
            const DWORD want = static_cast<DWORD>(std::min<std::uint64_t>(left, chunk.size()));
            if (!WriteFile(file, chunk.data(), want, &written, nullptr) || written == 0) break;
            left -= written;
        }
        CloseHandle(file);

        const auto run = setup("/S \"/D=" + root + "Neu\\Tiefer\" /DESKTOP \"/LOG=" + log + "\"");
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.exitCode, static_cast<DWORD>(c.exitCode));
        EXPECT_TRUE(run.boxes.empty());

        EXPECT_FALSE(files->folderExists(root + "Neu\\"));
        EXPECT_EQ(registry.RegistryKeyExists(kLocalMachine, record::kProgramKey), 0);
        EXPECT_EQ(registry.RegistryKeyExists(kLocalMachine, record::kUninstallKey), 0);
        EXPECT_FALSE(files->fileExists(startMenuLink));
        EXPECT_FALSE(files->fileExists(commonDesktopLink));
        const std::string text = files->readFile(log).value_or("");
        const auto at = text.find(c.failedLine);
        ASSERT_NE(at, std::string::npos) << text;
        // The system's error text follows on the same line.
        EXPECT_GT(text.find("\r\n", at), at + c.failedLine.size()) << text;
        EXPECT_NE(text.find("Ende: Exitcode " + std::to_string(c.exitCode) + " - "),
                  std::string::npos);
        std::printf("%s", text.c_str());
        DeleteFileA(filler.c_str());
    }
}

struct ChildSearch {
    const char* text = nullptr;  // a child with this text, or
    bool enabledOption = false;  // the first enabled option button
    HWND found = nullptr;
};

BOOL CALLBACK findChild(HWND child, LPARAM param) {
    auto* search = reinterpret_cast<ChildSearch*>(param);
    char cls[32] = {};
    GetClassNameA(child, cls, sizeof cls);
    const bool option = lstrcmpiA(cls, "Button") == 0 &&
                        (GetWindowLongPtrA(child, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
    if ((search->text && testing::windowText(child) == search->text) ||
        (search->enabledOption && option && IsWindowEnabled(child))) {
        search->found = child;
        return FALSE;
    }
    return TRUE;
}

// Clicks the child once it and its window take input: a button that is still disabled while
// its window finishes setting up would drop the click. False when none does within 10 s.
bool click(HWND window, ChildSearch search) {
    for (const DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(50)) {
        ChildSearch found = search;
        EnumChildWindows(window, findChild, reinterpret_cast<LPARAM>(&found));
        if (found.found && IsWindowEnabled(found.found) && IsWindowEnabled(window)) {
            PostMessageA(found.found, BM_CLICK, 0, 0);
            return true;
        }
    }
    return false;
}

// The visible top-level window of that class of the process; null after the time limit.
HWND waitForWindow(DWORD processId, const char* className, DWORD limitMs) {
    for (const DWORD start = GetTickCount(); GetTickCount() - start < limitMs; Sleep(50)) {
        if (const HWND found = testing::findWindowOfClass(processId, className)) return found;
    }
    return nullptr;
}

// The viewer's updater starts the setup program and ends; the user leaves the dialog with
// "Abbruch": the installed viewer is started again with the word that reports it. A probe
// stands in for the installed viewer and writes down how it was started.
TEST_F(SetupProgram, RestartsTheInstalledViewerWhenTheUpdaterStartedItAndTheDialogIsLeft) {
    ASSERT_TRUE(files->createFolder(installPath));
    ASSERT_TRUE(files->writeFile(installPath + "karvelo.exe", payload(KARVELO_PROBE_EXE)));
    ASSERT_TRUE(files->writeFile(installPath + "go.txt", "go"));
    const std::string upper = upperAnsi(installPath);
    ASSERT_EQ(registry.RegistryCreateKey(kLocalMachine, record::kProgramKey), 1);
    registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "Version", kVersionText);
    registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "Versdat", kReleaseDate);
    registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "SetPath", upper);

    const auto program =
        testing::startProgram("\"" + kSetup + "\" AutoUpDate_from_MainInstance", temp.path());
    ASSERT_TRUE(program);
    const win32::KernelHandle& process = program->process;

    // The notice stays about five seconds before the intro comes.
    const HWND notice = waitForWindow(program->id, "KarveloUpdaterNotice", 20000);
    ASSERT_NE(notice, nullptr);
    const DWORD noticeShown = GetTickCount();
    EXPECT_EQ(testing::windowText(notice), "Karvelo - AutoUpdater ...");
    const HWND intro = waitForWindow(program->id, "KarveloSetupIntro", 20000);
    const DWORD noticeMs = GetTickCount() - noticeShown;
    EXPECT_GE(noticeMs, 4500u);
    EXPECT_FALSE(IsWindow(notice));
    ASSERT_NE(intro, nullptr);
    PostMessageA(intro, WM_CLOSE, 0, 0);

    const HWND options = waitForWindow(program->id, "KarveloSetupOptions", 20000);
    ASSERT_NE(options, nullptr);
    Sleep(300);  // let the dialog finish building its controls
    ASSERT_TRUE(click(options, {.text = "Abbruch"}));
    ASSERT_EQ(WaitForSingleObject(process.get(), 20000), WAIT_OBJECT_0);
    DWORD code = 99;
    GetExitCodeProcess(process.get(), &code);
    EXPECT_EQ(code, 0u);

    std::optional<std::string> probe;
    for (int i = 0; i < 200 && !(probe = files->readFile(installPath + "probe.txt")); ++i)
        Sleep(50);
    ASSERT_TRUE(probe.has_value());
    EXPECT_EQ(*probe,
              "go\n" + upper.substr(0, upper.size() - 1) + "\nStartFromUpDater_NotSucces\n");
    // The intro pictures are gone again.
    for (const std::string& picture : setup::intro::pictureFiles(shell->temporaryFolder())) {
        EXPECT_FALSE(files->fileExists(picture)) << picture;
    }
}

// The whole windowed way of a new installation, driven from outside as a user would: the
// intro closed, "installieren" and "Weiter", the licence accepted, the offered program files
// folder taken, its creation confirmed, and "Nein" to the final question.
TEST_F(SetupProgram, InstallsThroughItsWindows) {
    const std::string target = helpers.ProgramFilesFolder() + "Karvelo\\";
    ASSERT_NE(target, "Karvelo\\");
    files->removeFolderTree(target);

    const auto program = testing::startProgram("\"" + kSetup + "\"", temp.path());
    ASSERT_TRUE(program);
    const win32::KernelHandle& process = program->process;

    std::vector<std::string> steps;
    std::vector<testing::SeenBox> boxes;
    std::set<HWND> boxesAnswered;
    // Each window is answered when it comes and, should it still take input 3 s after that
    // (a click lost while the system moved the focus), answered again; it counts as one step.
    std::map<HWND, DWORD> answeredAt;
    const auto once = [&](const char* className) -> HWND {
        const HWND found = testing::findWindowOfClass(program->id, className);
        if (!found) return nullptr;
        if (const auto seen = answeredAt.find(found); seen != answeredAt.end()) {
            if (GetTickCount() - seen->second < 3000 || !IsWindowEnabled(found)) return nullptr;
            seen->second = GetTickCount();
            return found;
        }
        Sleep(300);  // let the window finish building its controls
        answeredAt[found] = GetTickCount();
        steps.push_back(className);
        return found;
    };
    for (const DWORD start = GetTickCount(); GetTickCount() - start < 90000;) {
        if (WaitForSingleObject(process.get(), 100) == WAIT_OBJECT_0) break;
        if (const auto box = testing::findMessageBox(program->id);
            box && !boxesAnswered.count(*box)) {
            Sleep(100);
            boxesAnswered.insert(*box);
            boxes.push_back(testing::readMessageBox(*box));
            testing::pressButton(*box, boxes.back().caption == "ORDNER?" ? IDYES : IDOK);
        } else if (const HWND intro = once("KarveloSetupIntro")) {
            PostMessageA(intro, WM_CLOSE, 0, 0);
        } else if (const HWND options = once("KarveloSetupOptions")) {
            EXPECT_TRUE(click(options, {.enabledOption = true}));
            Sleep(200);
            EXPECT_TRUE(click(options, {.text = "Weiter"}));
        } else if (const HWND licence = once("KarveloSetupLicence")) {
            EXPECT_TRUE(click(licence, {.text = "Akzeptieren"}));
        } else if (const HWND path = once("KarveloSetupPath")) {
            EXPECT_TRUE(click(path, {.text = "OK"}));
        } else if (const HWND question = once("KarveloSetupQuestion")) {
            EXPECT_TRUE(click(question, {.text = "Nein"}));
        }
    }
    ASSERT_EQ(WaitForSingleObject(process.get(), 0), WAIT_OBJECT_0)
        << ::testing::PrintToString(steps);
    DWORD code = 99;
    GetExitCodeProcess(process.get(), &code);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(steps, (std::vector<std::string>{"KarveloSetupIntro", "KarveloSetupOptions",
                                               "KarveloSetupLicence", "KarveloSetupPath",
                                               "KarveloSetupQuestion"}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Das Verzeichnis existiert nicht,\rsoll es erzeugt werden?");

    const std::string installed =
        registry.RegistryReadText(kLocalMachine, record::kProgramKey, "RunPath");
    EXPECT_EQ(upperAnsi(installed), upperAnsi(target));
    EXPECT_EQ(payload((target + "karvelo.exe").c_str()), payload(KARVELO_VIEWER_EXE));
    EXPECT_EQ(payload((target + "Karvelo.chm").c_str()), payload(KARVELO_HELP_PAYLOAD));
    EXPECT_TRUE(files->fileExists(startMenuLink));
    // The boxes of a plain installation are not ticked: no desktop link.
    EXPECT_FALSE(files->fileExists(commonDesktopLink));
    EXPECT_FALSE(files->fileExists(userDesktopLink));
    EXPECT_EQ(registry.RegistryKeyExists(kLocalMachine, record::kUninstallKey), 1);
    files->removeFolderTree(target);
}

}  // namespace
}  // namespace karvelo
