// karvelo.exe refuses to start, read from outside: no installation record, a viewer moved
// away from its installation folder, a second instance.
#include <windows.h>

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include "common/file_system.hpp"
#include "common/install_record.hpp"
#include "common/product.hpp"
#include "common/registry_helper.hpp"
#include "common/testing/temp_folder.hpp"
#include "common/testing/win32/process_driver.hpp"
#include "common/text.hpp"
#include "common/win32/handles.hpp"
#include "viewer/app/startup.hpp"
#include "viewer/todo/todo_file.hpp"
#include "viewer/todo/win32/todo_window_win32.hpp"

namespace karvelo {
namespace {

const std::string kViewer = KARVELO_VIEWER_EXE;

class ViewerStart : public ::testing::Test {
  protected:
    void SetUp() override {
        registry.RegistryCreateKey(kLocalMachine, record::kProgramKey);
        savedSetPath =
            registry.RegistryReadText(kLocalMachine, record::kProgramKey, record::kValueSetPath);
        savedVersion =
            registry.RegistryReadText(kLocalMachine, record::kProgramKey, record::kValueVersion);
    }
    void TearDown() override {
        registry.RegistryWriteText(kLocalMachine, record::kProgramKey, record::kValueSetPath,
                                   savedSetPath);
        registry.RegistryWriteText(kLocalMachine, record::kProgramKey, record::kValueVersion,
                                   savedVersion);
    }
    void setSetPath(std::string_view folder) {
        ASSERT_EQ(registry.RegistryWriteText(kLocalMachine, record::kProgramKey,
                                             record::kValueSetPath, folder),
                  1);
    }
    // The viewer's own folder, as it would be recorded at installation.
    static std::string viewerFolder() {
        std::string folder = kViewer.substr(0, kViewer.find_last_of("\\/") + 1);
        for (char& c : folder) {
            if (c == '/') c = '\\';
        }
        return folder;
    }
    testing::ProgramRun start(const std::string& arguments = "") {
        return testing::runAndAnswer("\"" + kViewer + "\"" + arguments, "", {}, 30000);
    }

    std::unique_ptr<KeyValueStore> store = makeSystemKeyValueStore();
    HelperError error;
    RegistryHelper registry{*store, error};
    std::string savedSetPath;
    std::string savedVersion;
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

TEST_F(ViewerStart, RefusesWithoutInstallationRecord) {
    registry.RegistryDeleteValue(kLocalMachine, record::kProgramKey, record::kValueSetPath);
    const auto run = start();
    ASSERT_TRUE(run.ended);
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].caption, "ABBRUCH");
    EXPECT_EQ(run.boxes[0].text, kNotInstalledText);
}

TEST_F(ViewerStart, RefusesWhenMoved) {
    setSetPath("C:\\PROGRAM FILES\\KARVELO\\");
    auto run = start();
    ASSERT_TRUE(run.ended);
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].caption, kMovedTitle);
    EXPECT_EQ(run.boxes[0].text, kMovedText);
}

TEST_F(ViewerStart, PassesTheLocationCheckInAnyLetterCaseButRefusesASecondInstance) {
    setSetPath(upperAnsi(viewerFolder()));
    // This test process holds the viewer's instance name, as a running viewer would.
    const HANDLE held = CreateMutexA(nullptr, TRUE, "Global\\Karvelo");
    ASSERT_NE(held, nullptr);
    const auto run = start();
    CloseHandle(held);
    ASSERT_TRUE(run.ended);
    ASSERT_FALSE(run.boxes.empty());
    EXPECT_EQ(run.boxes.back().caption, "ABBRUCH");
    EXPECT_EQ(run.boxes.back().text, kSecondInstanceText);
}

// "UnInstall": the viewer (as invoker) starts the uninstaller copy, which asks for
// administrator rights in its manifest, with the hand-off arguments, and ends.
TEST_F(ViewerStart, HandsUnInstallOverToTheUninstallerCopy) {
    setSetPath(upperAnsi(viewerFolder()));
    ASSERT_EQ(registry.RegistryWriteText(kLocalMachine, record::kProgramKey, record::kValueVersion,
                                         kVersionText),
              1);
    const auto viewer = start(" UnInstall");
    ASSERT_TRUE(viewer.ended);
    EXPECT_TRUE(viewer.boxes.empty());

    const auto uninstaller = waitForProcess("KarveloUnInst.exe", 20000);
    ASSERT_TRUE(uninstaller.has_value());
    const win32::KernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, *uninstaller));
    std::optional<HWND> box;
    for (int i = 0; i < 200 && !(box = testing::findMessageBox(*uninstaller)); ++i) Sleep(100);
    ASSERT_TRUE(box.has_value());
    Sleep(100);  // let the box finish drawing its controls
    // The consent question shows that the arguments were accepted; No leaves everything.
    EXPECT_EQ(testing::readMessageBox(*box).text,
              "Wollen Sie Karvelo mit allen\rseinen Einstellungen entfernen?");
    testing::pressButton(*box, IDNO);
    for (int i = 0; i < 100 && WaitForSingleObject(process.get(), 100) == WAIT_TIMEOUT; ++i) {
        if (const auto next = testing::findMessageBox(*uninstaller))
            testing::pressButton(*next, IDOK);
    }
    EXPECT_EQ(WaitForSingleObject(process.get(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(registry.RegistryReadText(kLocalMachine, record::kProgramKey, record::kValueVersion),
              kVersionText);
}

// The window of the process with that class, shown; none after the time limit.
HWND waitForShownWindow(DWORD process, const char* className, DWORD limitMs) {
    for (const DWORD start = GetTickCount(); GetTickCount() - start < limitMs; Sleep(100)) {
        if (HWND found = testing::findWindowOfClass(process, className)) return found;
    }
    return nullptr;
}

// A copy named as a development build asks before it touches the user's registry entries,
// then opens its to-do list before the main window; "Programm beenden" ends the viewer once
// the list is written into the development folder.
TEST_F(ViewerStart, DevelopmentBuildOpensItsToDoListFirstAndMayEndThere) {
    setSetPath(upperAnsi(viewerFolder()));
    testing::TempFolder temp;
    const std::string copy = temp.path() + "karvelo_dev.exe";
    ASSERT_TRUE(CopyFileA(kViewer.c_str(), copy.c_str(), FALSE));
    const auto files = makeSystemFileSystem();
    const std::string list = std::string(kDevelopmentFolder) + std::string(kToDoFileWrittenName);
    // A list already there is put back at the end.
    const std::optional<std::string> kept = files->readFile(list);
    files->deleteFile(list);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    std::string line = "\"" + copy + "\"";
    ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &started));
    const win32::KernelHandle process(started.hProcess), thread(started.hThread);
    std::optional<HWND> question;
    for (int i = 0; i < 300 && !(question = testing::findMessageBox(started.dwProcessId)); ++i)
        Sleep(100);
    ASSERT_TRUE(question.has_value());
    Sleep(100);  // let the box finish drawing its controls
    EXPECT_EQ(testing::readMessageBox(*question).text, kDevelopmentQuestion);
    testing::pressButton(*question, IDYES);

    HWND toDo = waitForShownWindow(started.dwProcessId, "KarveloToDoWindow", 30000);
    ASSERT_NE(toDo, nullptr);
    EXPECT_EQ(waitForShownWindow(started.dwProcessId, "KarveloMain", 0), nullptr);
    HWND end = GetDlgItem(toDo, kIdToDoEndProgram);
    EXPECT_TRUE(IsWindowEnabled(end));
    PostMessageA(end, BM_CLICK, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process.get(), 20000), WAIT_OBJECT_0);
    DWORD code = 99;
    GetExitCodeProcess(process.get(), &code);
    EXPECT_EQ(code, 0u);

    const ToDoFile written = readToDoFile(*files, list);
    EXPECT_TRUE(written.opened);
    ASSERT_EQ(written.entries.size(), 1u);
    EXPECT_EQ(written.entries[0].priority, "----");
    if (kept) {
        files->writeFile(list, *kept);
    } else {
        files->deleteFile(list);
    }
}

}  // namespace
}  // namespace karvelo
