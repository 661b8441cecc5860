// The shell helpers over the real Win32 shell. Started as "--child MODE ..." the program
// is a second process for the single-instance and process tests instead of a test run.
#include <windows.h>

#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "common/shell_helpers.hpp"
#include "common/testing/temp_folder.hpp"
#include "common/text.hpp"
#include "common/win32/handles.hpp"

namespace karvelo {
namespace {

// As the first argument, this makes main run childMain instead of the tests.
constexpr std::string_view kChildFlag = "--child";
// Milliseconds to wait for a child to end or to signal, 20 seconds, before the test gives up on
// it.
constexpr DWORD kChildTimeout = 20000;

// Owns the real shell, file system and clock. `helpers` is declared last because it takes
// references to the members above, and members are initialised in declaration order.
struct System {
    std::unique_ptr<Shell> shell = makeSystemShell();
    std::unique_ptr<FileSystem> files = makeSystemFileSystem();
    std::unique_ptr<Clock> clock = makeSystemClock();
    HelperError error;
    ShellHelpers helpers{*shell, *files, *clock, error};
};

// The parent creates this event before starting a "hold" child. The child opens it by the same
// name to report that it has taken the instance name.
std::string readyEventName(std::string_view instanceName) {
    return "karvelo-test-ready-" + std::string(instanceName);
}

// "hold NAME": takes the name, signals the parent and waits to be ended (exit code 1 when
// the name was already taken). "check NAME": exit code = SingleInstanceGuard. "sleep":
// just waits to be ended.
int childMain(int argc, char** argv) {
    System system;
    // argv[1] is the child flag and argv[2] the mode. A missing mode becomes empty and, unless it
    // is "sleep", ends with exit code 3.
    const std::string_view mode = argc > 2 ? argv[2] : "";
    if (mode == "sleep") {
        Sleep(60000);
        return 0;
    }
    // "check" and "hold" need exactly the name after the mode. Exit code 3 stands for wrong
    // arguments, and 4 for a ready signal that could not be given.
    if (argc != 4) return 3;
    const int guard = system.helpers.SingleInstanceGuard(argv[3]);
    // In check mode the guard's result is the exit code: the cross-process test expects 1 while a
    // holder has the name and 0 once it is gone.
    if (mode == "check") return guard;
    if (mode != "hold") return 3;
    // A holder that finds the name taken ends here without signalling, so the parent sees the
    // process end instead of the event.
    if (guard != 0) return guard;
    const win32::KernelHandle ready(
        OpenEventA(EVENT_MODIFY_STATE, FALSE, readyEventName(argv[3]).c_str()));
    if (!ready || !SetEvent(ready.get())) return 4;
    Sleep(60000);  // the parent ends this process long before
    return 0;
}

struct Child {
    win32::KernelHandle process;
    std::uint32_t id = 0;
};

Child startChild(const std::string& arguments) {
    char exe[MAX_PATH + 1] = {};
    // The buffer is one byte larger than MAX_PATH and zeroed, so the path stays terminated even
    // when it is cut.
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string commandLine =
        "\"" + std::string(exe) + "\" " + std::string(kChildFlag) + " " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // CreateProcessA may write into the command line, so a writable buffer is passed. On failure
    // an empty Child with a null process is returned, which the tests check.
    if (!CreateProcessA(exe, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
        return {};
    }
    // Only the process handle is kept; the thread handle is not needed.
    CloseHandle(info.hThread);
    return {win32::KernelHandle(info.hProcess), info.dwProcessId};
}

// The child's exit code once it has ended, or nothing when it did not end in time.
std::optional<DWORD> exitCodeOf(const Child& child) {
    // A child that has not ended within the timeout is ended with exit code 99, so that it does
    // not outlive the test, and nothing is returned.
    if (WaitForSingleObject(child.process.get(), kChildTimeout) != WAIT_OBJECT_0) {
        TerminateProcess(child.process.get(), 99);
        return std::nullopt;
    }
    DWORD code = 0;
    // The result of the call is not checked; on failure the code stays 0.
    GetExitCodeProcess(child.process.get(), &code);
    return code;
}

// The process id and the tick count keep names apart between concurrent runs and between repeated
// runs.
std::string uniqueName(std::string_view stem) {
    return std::string(stem) + "-" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(GetTickCount());
}

bool isFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The name of the one file that matches exactly `name` apart from letter case, as the
// file system stores it.
std::string storedName(const std::string& folder, const std::string& name) {
    WIN32_FIND_DATAA found{};
    // FindFirstFileA returns the name with the letter case the file system stored. The test uses
    // this to check the case of the written link names.
    const HANDLE search = FindFirstFileA((folder + name).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return {};
    FindClose(search);
    return found.cFileName;
}

TEST(ShellHelpersWin32, SpecialFoldersAreUpperCaseExistingFoldersEndingInBackslash) {
    System system;
    struct Case {
        const char* name;
        std::string (ShellHelpers::*operation)();
        int csidl;
    } const cases[] = {
        {"CommonPrograms", &ShellHelpers::CommonProgramsFolder, CSIDL_COMMON_PROGRAMS},
        {"UserPrograms", &ShellHelpers::UserProgramsFolder, CSIDL_PROGRAMS},
        {"CommonDesktop", &ShellHelpers::CommonDesktopFolder, CSIDL_COMMON_DESKTOPDIRECTORY},
        {"UserDesktop", &ShellHelpers::UserDesktopFolder, CSIDL_DESKTOPDIRECTORY},
        {"ProgramFiles", &ShellHelpers::ProgramFilesFolder, CSIDL_PROGRAM_FILES},
        {"Personal", &ShellHelpers::PersonalFolder, CSIDL_PERSONAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Calls the helper through its member pointer, so each case exercises a different folder
        // function.
        const std::string folder = (system.helpers.*c.operation)();
        EXPECT_EQ(system.error.text(), "");
        // The same folder through another shell function, in the helpers' text form.
        char path[MAX_PATH + 1] = {};
        ASSERT_EQ(SHGetFolderPathA(nullptr, c.csidl, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
        // The helper's result is expected to be SHGetFolderPathA's path, upper-cased, with a
        // trailing backslash.
        EXPECT_EQ(folder, upperAnsi(path) + "\\");
        EXPECT_TRUE(isFolder(folder)) << folder;
    }
}

class ShellLinkFiles : public ::testing::Test {
  protected:
    System system;
    testing::TempFolder temp;
};

// The links that the check from outside (lnkinfo, see shell_link_check.cmake) reads: written
// into the folder named by KARVELO_LINK_CHECK_FOLDER when that is set.
TEST_F(ShellLinkFiles, WritesLinksUnderTheirLnkNames) {
    std::string folder = temp.path();
    if (const char* checkFolder = std::getenv("KARVELO_LINK_CHECK_FOLDER")) {
        folder = checkFolder;
        // The check folder may be given with forward slashes. It is turned into the backslash form
        // with a trailing backslash that the paths below append to.
        for (char& c : folder) {
            if (c == '/') c = '\\';
        }
        if (folder.back() != '\\') folder += '\\';
        CreateDirectoryA(folder.c_str(), nullptr);
        // Old links are deleted first so that the checks below see only the links written now.
        DeleteFileA((folder + "Karvelo.lnk").c_str());
        DeleteFileA((folder + "UnInstall.lnk").c_str());
    }
    const std::string program = folder + "Programm\\";
    CreateDirectoryA(program.c_str(), nullptr);
    ASSERT_TRUE(system.files->writeFile(program + "karvelo.exe", "MZ"));

    // A name without an extension is expected to be stored as "Karvelo.lnk". The description holds
    // characters beyond ASCII. 1 means the link was written.
    EXPECT_EQ(system.helpers.CreateShellLink(program + "karvelo.exe", folder + "Karvelo",
                                             "AutoRestart", "Alarmprotokoll öffnen – 5 €", ""),
              1);
    EXPECT_EQ(
        system.helpers.CreateShellLink(program + "karvelo.exe", folder + "UnInstall.LNK",
                                       "UnInstall", "Karvelo entfernen", program + "uninstall.ico"),
        1);
    EXPECT_EQ(system.error.text(), "");
    // "UnInstall.LNK" was passed, so the extension is expected in lower case while the stem keeps
    // its case.
    EXPECT_EQ(storedName(folder, "Karvelo.lnk"), "Karvelo.lnk");
    EXPECT_EQ(storedName(folder, "UnInstall.lnk"), "UnInstall.lnk");
    EXPECT_EQ(system.helpers.FileExistsIn(folder, "UnInstall.lnk"), 1);
}

TEST_F(ShellLinkFiles, LinkThatCannotBeWrittenFails) {
    EXPECT_EQ(system.helpers.CreateShellLink(temp.path() + "karvelo.exe",
                                             temp.path() + "no such folder\\Karvelo", "", "", ""),
              0);
    EXPECT_EQ(system.error.text(), "ERROR, can\xB4t create shortcut");
    // A failed link must not leave behind the folder it could not write into.
    EXPECT_FALSE(isFolder(temp.path() + "no such folder"));
}

TEST_F(ShellLinkFiles, FileExistsInOnRealFiles) {
    ASSERT_TRUE(system.files->writeFile(temp.path() + "Karvelo.lnk", "L"));
    CreateDirectoryA((temp.path() + "Sub").c_str(), nullptr);
    std::string withoutBackslash = temp.path();
    withoutBackslash.pop_back();
    struct Case {
        std::string folder, name;
        int result;
    } const cases[] = {
        {temp.path(), "Karvelo.lnk", 1},
        {withoutBackslash, "Karvelo.lnk", 1},
        {temp.path(), "karvelo.LNK", 1},
        {temp.path(), "Sub", 0},
        {temp.path(), "Missing.lnk", 0},
        // A name is a name, not a pattern that any file could match.
        {temp.path(), "*.lnk", 0},
        {temp.path(), "Karvelo.ln?", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(system.helpers.FileExistsIn(c.folder, c.name), c.result) << c.folder << c.name;
    }
}

TEST(ShellHelpersWin32, SingleInstanceGuardAcrossProcesses) {
    const std::string name = uniqueName("karvelo-guard");
    const win32::KernelHandle ready(
        CreateEventA(nullptr, TRUE, FALSE, readyEventName(name).c_str()));
    ASSERT_TRUE(ready);

    Child holder = startChild("hold " + name);
    ASSERT_TRUE(holder.process);
    const HANDLE waitFor[] = {ready.get(), holder.process.get()};
    // The wait also includes the holder's process, so a holder that ends early fails the test at
    // once instead of after the timeout.
    ASSERT_EQ(WaitForMultipleObjects(2, waitFor, FALSE, kChildTimeout), WAIT_OBJECT_0)
        << "the holder did not take the name";

    EXPECT_EQ(exitCodeOf(startChild("check " + name)), 1u);

    System system;
    // The helper returns 0 here, and also for an id with no process, as the last test shows, so
    // the exit code below is what proves the holder was ended.
    EXPECT_EQ(system.helpers.TerminateProcessById(holder.id), 0);
    ASSERT_EQ(exitCodeOf(holder), 1u);  // TerminateProcessById ends with exit code 1

    // Once the holder is gone, the name is free again.
    EXPECT_EQ(exitCodeOf(startChild("check " + name)), 0u);
}

TEST(ShellHelpersWin32, SingleInstanceGuardSeesAMutexItMayNotOpen) {
    // As a mutex created by another user's instance: its security grants this user nothing.
    ACL emptyAcl{};
    // An ACL with no entries is not a null DACL: it grants nobody any access.
    ASSERT_TRUE(InitializeAcl(&emptyAcl, sizeof emptyAcl, ACL_REVISION));
    SECURITY_DESCRIPTOR descriptor{};
    ASSERT_TRUE(InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
    ASSERT_TRUE(SetSecurityDescriptorDacl(&descriptor, TRUE, &emptyAcl, FALSE));
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
    const std::string name = uniqueName("karvelo-denied");
    // `other` is held until the test ends, so the guard meets an existing mutex.
    const win32::KernelHandle other(CreateMutexA(&attributes, FALSE, ("Global\\" + name).c_str()));
    ASSERT_TRUE(other);
    const win32::KernelHandle opened(
        OpenMutexA(MUTEX_ALL_ACCESS, TRUE, ("Global\\" + name).c_str()));
    // When this system lets the mutex be opened anyway, the case cannot be shown, and the test is
    // skipped.
    if (opened || GetLastError() != ERROR_ACCESS_DENIED) {
        GTEST_SKIP() << "this system does not deny access to the mutex";
    }

    System system;
    // A mutex that exists but may not be opened must still count as another instance, so the guard
    // reports 1.
    EXPECT_EQ(system.helpers.SingleInstanceGuard(name), 1);
}

TEST(ShellHelpersWin32, TerminateProcessByIdOfAMissingProcessReturnsZero) {
    Child child = startChild("sleep");
    ASSERT_TRUE(child.process);
    // The test ends the child itself and confirms the exit code 7, so the id no longer names a
    // running process.
    TerminateProcess(child.process.get(), 7);
    ASSERT_EQ(exitCodeOf(child), 7u);
    System system;
    EXPECT_EQ(system.helpers.TerminateProcessById(child.id), 0);
}

TEST(ShellHelpersWin32, ScreenDpiOfTheTestDisplay) {
    System system;
    EXPECT_EQ(system.helpers.ScreenDpi(), 96);  // a fresh Wine prefix on Xvfb
    EXPECT_EQ(system.error.text(), "");
}

TEST(ShellHelpersWin32, VersionIsWhatGetVersionReports) {
    System system;
    const DWORD packed = GetVersion();
    const OsVersion v = system.shell->osVersion();
    // GetVersion packs the major version in the low byte of the low word and the minor version in
    // the high byte. The test expects platform 1 when the top bit is set and 2 otherwise.
    EXPECT_EQ(v.major, LOBYTE(LOWORD(packed)));
    EXPECT_EQ(v.minor, HIBYTE(LOWORD(packed)));
    EXPECT_EQ(v.platformId, (packed & 0x80000000u) ? 1u : 2u);
    EXPECT_EQ(system.helpers.WindowsVersionCode(), windowsVersionCode(v));
    EXPECT_GE(system.helpers.WindowsVersionCode(), 60);
}

TEST(ShellHelpersWin32, ClockDateOffsetMatchesTheTimeZone) {
    System system;
    TIME_ZONE_INFORMATION zone{};
    const DWORD which = GetTimeZoneInformation(&zone);
    // Bias is in minutes, with UTC = local time + bias. With a bias of -60 and a daylight bias of
    // -60 while daylight time applies, the total is -120, and the expected offset is 7200 seconds.
    LONG bias = zone.Bias;
    if (which == TIME_ZONE_ID_DAYLIGHT) bias += zone.DaylightBias;
    if (which == TIME_ZONE_ID_STANDARD) bias += zone.StandardBias;
    EXPECT_EQ(system.helpers.ClockDate(2), -60 * static_cast<std::int64_t>(bias));
}

}  // namespace
}  // namespace karvelo

int main(int argc, char** argv) {
    // The flag is checked before InitGoogleTest, so a child process neither parses test flags nor
    // runs any test.
    if (argc > 1 && std::string_view(argv[1]) == karvelo::kChildFlag) {
        return karvelo::childMain(argc, argv);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
