// setup_karvelo.exe under Wine, from outside: a silent installation into a folder with
// blanks, the installed viewer started from there, a repair over it, refused runs, and the
// removal through the viewer and the uninstaller it hands over to.
#include <windows.h>

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "common/install_record.hpp"
#include "common/product.hpp"
#include "common/registry_helper.hpp"
#include "common/shell_helpers.hpp"
#include "common/testing/temp_folder.hpp"
#include "common/testing/win32/process_driver.hpp"
#include "common/text.hpp"
#include "common/win32/handles.hpp"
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
        const KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
        PROCESSENTRY32 entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = Process32First(snapshot.get(), &entry); more;
             more = Process32Next(snapshot.get(), &entry)) {
            if (lstrcmpiA(entry.szExeFile, fileName) == 0) return entry.th32ProcessID;
        }
    }
    return std::nullopt;
}

struct MainWindowSearch {
    DWORD processId;
    HWND found = nullptr;
};

BOOL CALLBACK findMainWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<MainWindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char cls[64] = {};
    GetClassNameA(window, cls, sizeof cls);
    if (owner == search->processId && IsWindowVisible(window) &&
        std::string(cls) == "KarveloMain") {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Starts the installed viewer from its folder, waits for its main window and closes it.
// Returns the viewer's exit code, or -1 when no main window appeared.
int startAndCloseViewer(const std::string& folder) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::string line = "\"" + folder + "karvelo.exe\"";
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &info)) {
        return -1;
    }
    const KernelHandle process(info.hProcess), thread(info.hThread);
    MainWindowSearch search{info.dwProcessId};
    for (int i = 0; i < 300 && !search.found; ++i) {
        if (WaitForSingleObject(process.get(), 100) == WAIT_OBJECT_0) break;
        EnumWindows(findMainWindow, reinterpret_cast<LPARAM>(&search));
    }
    if (!search.found) {
        TerminateProcess(process.get(), 99);
        return -1;
    }
    PostMessageA(search.found, WM_CLOSE, 0, 0);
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
        {"/S \"/D=" + temp.path() + "fehlt\"", setup::exit_code::kNoTargetFolder},
    };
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
    const KernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, *uninstallerId));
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

}  // namespace
}  // namespace karvelo
