// karvelo.exe refuses to start, read from outside: no installation record, a viewer moved
// away from its installation folder, a second instance.
#include <windows.h>

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include "common/install_record.hpp"
#include "common/product.hpp"
#include "common/registry_helper.hpp"
#include "common/text.hpp"
#include "common/testing/win32/process_driver.hpp"
#include "common/win32/handles.hpp"
#include "viewer/app/startup.hpp"

namespace karvelo {
namespace {

const std::string kViewer = KARVELO_VIEWER_EXE;

class ViewerStart : public ::testing::Test {
protected:
    void SetUp() override {
        registry.RegistryCreateKey(kLocalMachine, record::kProgramKey);
        savedSetPath = registry.RegistryReadText(kLocalMachine, record::kProgramKey, record::kValueSetPath);
        savedVersion = registry.RegistryReadText(kLocalMachine, record::kProgramKey, record::kValueVersion);
    }
    void TearDown() override {
        registry.RegistryWriteText(kLocalMachine, record::kProgramKey, record::kValueSetPath, savedSetPath);
        registry.RegistryWriteText(kLocalMachine, record::kProgramKey, record::kValueVersion, savedVersion);
    }
    void setSetPath(std::string_view folder) {
        ASSERT_EQ(registry.RegistryWriteText(kLocalMachine, record::kProgramKey, record::kValueSetPath, folder), 1);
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
        const KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
        PROCESSENTRY32 entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = Process32First(snapshot.get(), &entry); more; more = Process32Next(snapshot.get(), &entry)) {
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
    ASSERT_EQ(registry.RegistryWriteText(kLocalMachine, record::kProgramKey, record::kValueVersion, kVersionText), 1);
    const auto viewer = start(" UnInstall");
    ASSERT_TRUE(viewer.ended);
    EXPECT_TRUE(viewer.boxes.empty());

    const auto uninstaller = waitForProcess("KarveloUnInst.exe", 20000);
    ASSERT_TRUE(uninstaller.has_value());
    const KernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, *uninstaller));
    std::optional<HWND> box;
    for (int i = 0; i < 200 && !(box = testing::findMessageBox(*uninstaller)); ++i) Sleep(100);
    ASSERT_TRUE(box.has_value());
    Sleep(100);  // let the box finish drawing its controls
    // The consent question shows that the arguments were accepted; No leaves everything.
    EXPECT_EQ(testing::readMessageBox(*box).text, "Wollen Sie Karvelo mit allen\rseinen Einstellungen entfernen?");
    testing::pressButton(*box, IDNO);
    for (int i = 0; i < 100 && WaitForSingleObject(process.get(), 100) == WAIT_TIMEOUT; ++i) {
        if (const auto next = testing::findMessageBox(*uninstaller)) testing::pressButton(*next, IDOK);
    }
    EXPECT_EQ(WaitForSingleObject(process.get(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(registry.RegistryReadText(kLocalMachine, record::kProgramKey, record::kValueVersion), kVersionText);
}

}  // namespace
}  // namespace karvelo
