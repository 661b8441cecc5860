// The shell port's process facilities against the real system: starting a program with
// arguments and a working folder, the own program path and the temporary folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/shell.hpp"
#include "common/testing/temp_folder.hpp"
#include "common/text.hpp"

namespace karvelo {
namespace {

// Lets the probe go on and returns what it wrote ("go", its working folder, its arguments);
// nothing when it did not run within the time limit.
std::optional<std::vector<std::string>> waitForProbe(const std::string& folder) {
    std::ofstream(folder + "go.txt") << "go";
    const std::string file = folder + "probe.txt";
    for (int i = 0; i < 600 && GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES; ++i)
        Sleep(50);
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string withoutSlash(std::string folder) {
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    return folder;
}

TEST(ShellProcesses, StartAProgramWithArgumentsInItsWorkingFolderWithoutWaiting) {
    struct Case {
        const char* name;
        const char* program;
    };
    const Case cases[] = {
        {"as invoker", KARVELO_PROBE_EXE},
        // Asks for administrator rights in its manifest; Wine grants them without a prompt.
        {"asking for administrator rights", KARVELO_PROBE_ADMIN_EXE},
    };
    auto shell = makeSystemShell();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder temp;
        const std::string folder = temp.path() + "Ordner mit Leerzeichen\\";
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
        ASSERT_TRUE(shell->startProcess(
            c.program, "KarveloUnInstall C:\\Program%20Files\\ \"zwei Worte\"", folder));
        const auto lines = waitForProbe(folder);
        ASSERT_TRUE(lines.has_value());
        const std::vector<std::string> expected = {"go", withoutSlash(folder), "KarveloUnInstall",
                                                   "C:\\Program%20Files\\", "zwei Worte"};
        ASSERT_EQ(lines->size(), expected.size());
        EXPECT_EQ((*lines)[0], expected[0]);
        EXPECT_EQ(upperAnsi((*lines)[1]), upperAnsi(expected[1]));
        for (std::size_t i = 2; i < expected.size(); ++i) EXPECT_EQ((*lines)[i], expected[i]);
    }
}

TEST(ShellProcesses, AMissingProgramIsReportedAsNotStarted) {
    testing::TempFolder temp;
    auto shell = makeSystemShell();
    EXPECT_FALSE(shell->startProcess(temp.path() + "fehlt.exe", "", temp.path()));
    EXPECT_FALSE(shell->startProcess(KARVELO_PROBE_EXE, "", temp.path() + "kein Ordner\\"));
}

// A web address goes to the shell, which starts what the system has for "http" with the
// address: here the probe, set for the test's span as the prefix's handler (Wine reads the
// machine's classes for it, not the user's).
TEST(ShellProcesses, OpenAnAddressWithTheProgramTheSystemHasForIt) {
    const char* key = "http\\shell\\open\\command";
    HKEY command = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, key, 0, nullptr, 0,
                              KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &command, nullptr),
              ERROR_SUCCESS);
    char before[1024] = {};
    DWORD size = sizeof before - 1;
    const bool hadOne = RegQueryValueExA(command, nullptr, nullptr, nullptr,
                                         reinterpret_cast<BYTE*>(before), &size) == ERROR_SUCCESS;
    const std::string line = std::string("\"") + KARVELO_PROBE_EXE + "\" \"%1\"";
    RegSetValueExA(command, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(line.c_str()),
                   static_cast<DWORD>(line.size() + 1));
    testing::TempFolder temp;
    char previous[MAX_PATH + 1] = {};
    GetCurrentDirectoryA(sizeof previous, previous);
    SetCurrentDirectoryA(temp.path().c_str());  // the probe writes into its working folder

    auto shell = makeSystemShell();
    const bool opened = shell->openWithShell("http://www.example.com/projekte_software/");
    const auto lines = opened ? waitForProbe(temp.path()) : std::nullopt;
    SetCurrentDirectoryA(previous);
    if (hadOne) {
        RegSetValueExA(command, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(before),
                       static_cast<DWORD>(std::strlen(before) + 1));
    } else {
        RegDeleteValueA(command, nullptr);
    }
    RegCloseKey(command);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), 3u);
    EXPECT_EQ((*lines)[2], "http://www.example.com/projekte_software/");
}

TEST(ShellProcesses, KnowTheOwnProgramAndTheLongTemporaryFolder) {
    auto shell = makeSystemShell();
    const std::string own = shell->modulePath();
    EXPECT_TRUE(upperAnsi(own).ends_with("\\SHELL_PROCESS_WINTEST.EXE")) << own;
    EXPECT_NE(GetFileAttributesA(own.c_str()), INVALID_FILE_ATTRIBUTES);

    const std::string temp = shell->temporaryFolder();
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp.back(), '\\');
    char longForm[MAX_PATH + 1] = {};
    ASSERT_GT(GetLongPathNameA(temp.c_str(), longForm, sizeof longForm), 0u);
    EXPECT_EQ(temp, std::string(longForm));
    const DWORD attributes = GetFileAttributesA(temp.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace
}  // namespace karvelo
