// The update cycle under Wine with the real programs: the viewer installed by the setup
// program asks the loopback test server for a newer setup, downloads it through its windows
// (driven from here), ends and hands over to the setup, which installs and starts the new
// viewer with the report of the update. A setup whose signature does not fit is refused.
#include <windows.h>

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include "common/install_record.hpp"
#include "common/registry_helper.hpp"
#include "common/testing/temp_folder.hpp"
#include "common/testing/win32/process_driver.hpp"
#include "common/win32/handles.hpp"
#include "viewer/app/main_window_view.hpp"
#include "viewer/update/signature.hpp"
#include "viewer/update/update_hand_off.hpp"
#include "viewer/update/win32/progress_window_win32.hpp"
#include "viewer/update/win32/update_windows_win32.hpp"

namespace karvelo {
namespace {

const std::string kSetup = KARVELO_SETUP_EXE;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A Linux path as Wine shows it.
std::string windowsPath(const std::string& unixPath) {
    std::string path = "Z:" + unixPath;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

std::string className(HWND window) {
    char text[64] = {};
    GetClassNameA(window, text, sizeof text);
    return text;
}

std::string windowText(HWND window) {
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// The ids of the running processes with the viewer's or the setup program's file name.
std::map<DWORD, std::string> ourProcesses() {
    std::map<DWORD, std::string> found;
    const win32::KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot.get(), &entry); more;
         more = Process32Next(snapshot.get(), &entry)) {
        const std::string name = entry.szExeFile;
        if (lstrcmpiA(name.c_str(), "karvelo.exe") == 0 ||
            lstrcmpiA(name.c_str(), "setup_karvelo.exe") == 0) {
            found[entry.th32ProcessID] = name;
        }
    }
    return found;
}

struct TopWindow {
    HWND handle;
    DWORD process;
    std::string cls;
};

std::vector<TopWindow> visibleWindowsOf(const std::map<DWORD, std::string>& processes) {
    struct Collect {
        const std::map<DWORD, std::string>& processes;
        std::vector<TopWindow> windows;
    } collect{processes, {}};
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* c = reinterpret_cast<Collect*>(param);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (IsWindowVisible(window) && c->processes.count(owner)) {
                c->windows.push_back({window, owner, className(window)});
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&collect));
    return collect.windows;
}

// A control anywhere below `window` (the update windows keep theirs in containers).
HWND controlOf(HWND window, int id) {
    struct Find {
        int id;
        HWND found = nullptr;
    } find{id};
    EnumChildWindows(
        window,
        [](HWND child, LPARAM param) -> BOOL {
            auto* f = reinterpret_cast<Find*>(param);
            if (GetDlgCtrlID(child) != f->id) return TRUE;
            f->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&find));
    return find.found;
}

// A visible, enabled control anywhere below `window` whose class and text are the given
// ones: the setup program's controls are found as a user finds them, by what they show.
HWND shownControl(HWND window, const char* cls, const std::set<std::string>& texts) {
    struct Find {
        const char* cls;
        const std::set<std::string>& texts;
        HWND found = nullptr;
    } find{cls, texts};
    EnumChildWindows(
        window,
        [](HWND child, LPARAM param) -> BOOL {
            auto* f = reinterpret_cast<Find*>(param);
            if (lstrcmpiA(className(child).c_str(), f->cls) != 0 || !IsWindowVisible(child) ||
                !IsWindowEnabled(child) || !f->texts.count(windowText(child))) {
                return TRUE;
            }
            f->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&find));
    return find.found;
}

// Presses the button when it can be pressed now.
bool press(HWND button) {
    if (!button || !IsWindowVisible(button) || !IsWindowEnabled(button)) return false;
    PostMessageA(button, BM_CLICK, 0, 0);
    return true;
}
bool press(HWND window, int id) {
    return press(controlOf(window, id));
}

// Presses the button that shows `caption`.
bool pressShown(HWND window, const char* caption) {
    return press(shownControl(window, "Button", {caption}));
}

// Clicks the label of the setup's update option (it reads as one of the update's offers),
// which selects the option as a click on it does.
bool clickUpdateOption(HWND window) {
    const HWND label =
        shownControl(window, "Static",
                     {"UpDate installieren", "aktualisieren (Zeitstempelunterschied)",
                      "reparieren (Setup-Version gleich der installierten)"});
    if (!label) return false;
    PostMessageA(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    PostMessageA(label, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    return true;
}

// What the driver saw and did while the programs ran.
struct CycleRun {
    std::vector<testing::SeenBox> boxes;
    std::set<std::string> classesSeen;
    bool finished = false;  // every program ended within the time limit
};

// Answers the windows of the viewer and of the setup program as a user wanting the update:
// "Start" in the search window, "OK - UpDate" in the result window, "Start" and
// "Installieren" in the progress window, "Weiter" in the setup's intro, the update option and
// "Weiter" in its dialog. Message boxes are read and answered with OK or No. A viewer other
// than `firstViewer` is closed once it shows its main window. Stops when the programs have
// ended, when `enough` says so, or at the time limit.
CycleRun driveUpdateCycle(DWORD firstViewer, DWORD limitMs,
                          const std::function<bool(const CycleRun&)>& enough = {}) {
    CycleRun run;
    std::set<std::pair<HWND, std::string>> done;  // a window's step taken once
    const auto once = [&done](HWND window, const std::string& step) {
        return done.insert({window, step}).second;
    };
    for (const DWORD start = GetTickCount(); GetTickCount() - start < limitMs; Sleep(100)) {
        const auto processes = ourProcesses();
        if (processes.empty()) {
            run.finished = true;
            break;
        }
        for (const TopWindow& w : visibleWindowsOf(processes)) {
            run.classesSeen.insert(w.cls);
            if (w.cls == "#32770") {
                if (!once(w.handle, "box")) continue;
                const testing::SeenBox box = testing::readMessageBox(w.handle);
                run.boxes.push_back(box);
                const bool question = GetDlgItem(w.handle, IDNO) != nullptr;
                testing::pressButton(w.handle, question ? IDNO : IDOK);
            } else if (w.cls == "KarveloUpdateSearch") {
                if (!done.count({w.handle, "start"}) &&
                    press(w.handle, Win32UpdateSearchWindow::kIdStart)) {
                    once(w.handle, "start");
                }
            } else if (w.cls == "KarveloUpdateResult") {
                if (!done.count({w.handle, "ok"}) &&
                    press(w.handle, Win32UpdateResultWindow::kIdOk)) {
                    once(w.handle, "ok");
                }
            } else if (w.cls == "KarveloDownloadProgress") {
                const HWND button = controlOf(w.handle, kIdProgressStart);
                const std::string text = button ? windowText(button) : "";
                if ((text == "Start" || text == "Installieren") && !done.count({w.handle, text}) &&
                    press(w.handle, kIdProgressStart)) {
                    once(w.handle, text);
                }
            } else if (w.cls == "KarveloSetupIntro") {
                pressShown(w.handle, "Weiter");
            } else if (w.cls == "KarveloSetupOptions") {
                if (!done.count({w.handle, "update"}) && clickUpdateOption(w.handle)) {
                    once(w.handle, "update");
                } else if (done.count({w.handle, "update"})) {
                    pressShown(w.handle, "Weiter");
                }
            } else if (w.cls == "KarveloMain" && w.process != firstViewer) {
                if (once(w.handle, "close")) PostMessageA(w.handle, WM_CLOSE, 0, 0);
            }
        }
        if (enough && enough(run)) break;
    }
    return run;
}

// Ends what a failed run left running.
void endOurProcesses() {
    for (const auto& [id, name] : ourProcesses()) {
        const win32::KernelHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, id));
        if (process.get()) TerminateProcess(process.get(), 99);
    }
}

class UpdateCycle : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(environment("KARVELO_E2E_PORT").empty())
            << "run through run_beside_test_server.sh";
        root = windowsPath(environment("KARVELO_E2E_ROOT")) + "\\";
        forgetInstallation();
        parent = temp.path() + "Programme\\";
        ASSERT_TRUE(files->createFolder(parent));
        installPath = parent + "Karvelo\\";
        const auto install =
            testing::runAndAnswer("\"" + kSetup + "\" /S \"/D=" + parent + "\"", temp.path(), {});
        ASSERT_TRUE(install.ended);
        ASSERT_EQ(install.exitCode, 0u);
        registry.RegistryCreateKey(kCurrentUser, record::kVendorKey);
        registry.RegistryCreateKey(kCurrentUser, record::kProgramKey);
        ASSERT_EQ(registry.RegistryWriteText(kCurrentUser, record::kProgramKey, "UpdateHost",
                                             "127.0.0.1:" + environment("KARVELO_E2E_PORT")),
                  1);
        // The server's folder lives as long as the test program; a second test finds it made.
        for (const char* folder :
             {"Programme\\", "Programme\\windows\\", "dlct\\", "dlct\\data\\"}) {
            files->createFolder(root + folder);
            ASSERT_TRUE(files->folderExists(root + folder)) << folder;
        }
        ASSERT_TRUE(files->writeFile(root + "dlct\\data\\counter.txt", "9|7|10.01.2013|12:00\r\n"));
    }
    void TearDown() override {
        endOurProcesses();
        forgetInstallation();
        registry.RegistryDeleteValue(kCurrentUser, record::kProgramKey, "UpdateHost");
    }

    // Whatever an earlier run left must not decide this one. Without a schedule the next
    // start writes the first one, with the automatic query off.
    void forgetInstallation() {
        registry.RegistryDeleteValue(kCurrentUser, record::kProgramKey, "NextUpDate");
        registry.RegistryDeleteValue(kCurrentUser, record::kProgramKey, "NextDateForUpDate");
        registry.RegistryDeleteKey(kLocalMachine, record::kProgramKey);
        registry.RegistryDeleteKey(kLocalMachine, record::kUninstallKey);
        files->deleteFile(shell->temporaryFolder() + std::string(record::kSetupFile));
    }

    // Serves the built setup program with its signature; `tamper` changes one byte of it.
    void serveSetup(bool tamper) {
        std::string bytes = files->readFile(kSetup).value_or("");
        ASSERT_GT(bytes.size(), 1000u);
        if (tamper) bytes[bytes.size() / 2] ^= 0x01;
        ASSERT_TRUE(files->writeFile(root + "Programme\\windows\\setup_karvelo.exe", bytes));
        ASSERT_TRUE(files->writeFile(root + "Programme\\windows\\setup_karvelo.exe.sig",
                                     files->readFile(kSetup + ".sig").value_or("")));
    }

    // Starts the installed viewer with `arguments`; the id of its process, or 0.
    DWORD startViewer(const std::string& arguments = "") {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        std::string line = "\"" + installPath + "karvelo.exe\"";
        if (!arguments.empty()) line += " " + arguments;
        if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            installPath.c_str(), &startup, &info)) {
            return 0;
        }
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
        return info.dwProcessId;
    }

    // Starts the installed viewer and chooses "Programm UpDate" in its main window; the id of
    // the viewer's process, or 0.
    DWORD startViewerAndAskForUpdate() {
        const DWORD viewer = startViewer();
        if (const HWND main = waitForWindow(viewer, "KarveloMain")) {
            PostMessageA(main, WM_COMMAND, MAKEWPARAM(kCmdProgramUpdate, 0), 0);
            return viewer;
        }
        return 0;
    }

    static HWND waitForWindow(DWORD process, const char* cls) {
        for (int i = 0; process && i < 300; ++i, Sleep(100)) {
            if (const HWND window = testing::findWindowOfClass(process, cls)) return window;
        }
        return nullptr;
    }

    std::string scheduleText(std::string_view value) {
        return registry.RegistryReadText(kCurrentUser, record::kProgramKey, value);
    }

    std::string programText(std::string_view value) {
        return registry.RegistryReadText(kLocalMachine, record::kProgramKey, value);
    }

    std::unique_ptr<KeyValueStore> store = makeSystemKeyValueStore();
    std::unique_ptr<Shell> shell = makeSystemShell();
    std::unique_ptr<FileSystem> files = makeSystemFileSystem();
    HelperError error;
    RegistryHelper registry{*store, error};
    testing::TempFolder temp;
    std::string root, parent, installPath;
};

TEST_F(UpdateCycle, ANewerSignedSetupIsDownloadedInstalledAndReported) {
    serveSetup(false);
    const std::string installedAt = programText("Setup");
    // The installation's time is kept to the second; the update's must differ.
    Sleep(1100);
    const DWORD viewer = startViewerAndAskForUpdate();
    ASSERT_NE(viewer, 0u);
    const CycleRun run = driveUpdateCycle(viewer, 240000);
    EXPECT_TRUE(run.finished);
    for (const char* cls : {"KarveloUpdateSearch", "KarveloUpdateResult", "KarveloDownloadProgress",
                            "KarveloUpdaterNotice", "KarveloSetupOptions"}) {
        EXPECT_TRUE(run.classesSeen.count(cls)) << cls;
    }
    // The new viewer was started with "StartFromUpDater_Succesfull".
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].caption, "INFORMATION");
    EXPECT_EQ(run.boxes[0].text, kUpdateSucceededText);
    EXPECT_NE(programText("Setup"), installedAt);
}

// With the automatic query on and due, the viewer asks before its main window appears; a
// query cancelled before its start lets the viewer go on and is due again at the next start.
TEST_F(UpdateCycle, TheAutomaticQueryRunsWhenDue) {
    serveSetup(false);
    registry.RegistryWriteNumber(kCurrentUser, record::kProgramKey, "Options0", 1);
    registry.RegistryWriteText(kCurrentUser, record::kProgramKey, "NextUpDate", "0");
    registry.RegistryWriteText(kCurrentUser, record::kProgramKey, "NextDateForUpDate",
                               "01.01.2013");
    const DWORD viewer = startViewer();
    const HWND search = waitForWindow(viewer, "KarveloUpdateSearch");
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(testing::findWindowOfClass(viewer, "KarveloMain"), nullptr);
    ASSERT_TRUE(press(search, Win32UpdateSearchWindow::kIdCancel));
    const HWND main = waitForWindow(viewer, "KarveloMain");
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(testing::findMessageBox(viewer));
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char today[16];
    std::snprintf(today, sizeof today, "%02u.%02u.%04u", now.wDay, now.wMonth, now.wYear);
    EXPECT_EQ(scheduleText("NextUpDate"), "0");
    EXPECT_EQ(scheduleText("NextDateForUpDate"), today);
    PostMessageA(main, WM_CLOSE, 0, 0);
    for (int i = 0; i < 200 && !ourProcesses().empty(); ++i) Sleep(100);
    EXPECT_TRUE(ourProcesses().empty());
    EXPECT_EQ(registry.RegistryReadNumber(kCurrentUser, record::kProgramKey, "Options0") & 1, 1);
}

TEST_F(UpdateCycle, TheViewerAnswersTheWordsOfTheHandOff) {
    struct Case {
        const char* word;
        std::vector<std::string> boxes;
        bool restartWindow;
    } cases[] = {
        {"StartFromUpDater_NotSucces", {std::string(kUpdateNotDoneText)}, false},
        {"AutoRestart", {}, true},
        {"autorestart", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        ASSERT_NE(startViewer(c.word), 0u);
        // Every main window is closed once it shows.
        const CycleRun run = driveUpdateCycle(0, 60000);
        EXPECT_TRUE(run.finished);
        std::vector<std::string> texts;
        for (const auto& box : run.boxes) texts.push_back(box.text);
        EXPECT_EQ(texts, c.boxes);
        EXPECT_EQ(run.classesSeen.count("KarveloRestart"), c.restartWindow ? 1u : 0u);
        EXPECT_EQ(run.classesSeen.count("KarveloMain"), 1u);
    }
}

TEST_F(UpdateCycle, ATamperedSetupIsRefusedAndNothingIsStarted) {
    serveSetup(true);
    const std::string installedAt = programText("Setup");
    const DWORD viewer = startViewerAndAskForUpdate();
    ASSERT_NE(viewer, 0u);
    // The viewer stays after its refusal.
    const CycleRun run =
        driveUpdateCycle(viewer, 120000, [](const CycleRun& r) { return !r.boxes.empty(); });
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].text, kNotSignedText);
    const std::string downloaded = shell->temporaryFolder() + std::string(record::kSetupFile);
    for (int i = 0; i < 50 && files->fileExists(downloaded); ++i) Sleep(100);
    EXPECT_FALSE(files->fileExists(downloaded))
        << downloaded << " " << files->readFile(downloaded).value_or("?").size();
    const auto processes = ourProcesses();
    ASSERT_EQ(processes.size(), 1u);
    EXPECT_EQ(processes.begin()->first, viewer);
    PostMessageA(testing::findWindowOfClass(viewer, "KarveloMain"), WM_CLOSE, 0, 0);
    for (int i = 0; i < 200 && !ourProcesses().empty(); ++i) Sleep(100);
    EXPECT_TRUE(ourProcesses().empty());
    EXPECT_EQ(programText("Setup"), installedAt);
}

}  // namespace
}  // namespace karvelo
