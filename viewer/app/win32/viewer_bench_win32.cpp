// Figures of the viewer under Wine. Without arguments: speed of loading a generated log of
// 100 000 records until the table is ready and drawn, and of a search that marks about
// 10 000 hits. With arguments, memory, one scenario per process (peaks cannot be reset):
//   --make-logs        writes the logs of the memory scenarios into the temporary folder
//   --memory NAME      loads the log NAME ("million", "big-line", "big-lines") and saves it,
//                      printing the peak memory beside the file size
//   --remove-logs      deletes them again
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/log_generator.hpp"
#include "common/testing/fixed_clock.hpp"
#include "common/testing/memory_key_value_store.hpp"
#include "common/testing/scripted_message_boxes.hpp"
#include "viewer/app/commands.hpp"
#include "viewer/app/testing/fake_main_window.hpp"
#include "viewer/app/testing/fake_search_dialog.hpp"
#include "viewer/app/win32/main_window_win32.hpp"

using namespace karvelo;

namespace {

void settle(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

double now() {
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

std::string tempFolder() {
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(sizeof temp, temp);
    return temp;
}

std::string logPath(const std::string& name) { return tempFolder() + "karvelo_bench_" + name + ".com"; }

struct Memory {
    double workingSet, peakWorkingSet, peakPagefile;  // MB
};

Memory memory() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return {counters.WorkingSetSize / 1e6, counters.PeakWorkingSetSize / 1e6, counters.PeakPagefileUsage / 1e6};
}

// The window, the commands and their scripted surroundings, as the viewer has them.
struct Viewer {
    std::unique_ptr<FileSystem> files = makeSystemFileSystem();
    Win32MainWindow window;
    testing::ScriptedFileDialogs dialogs;
    testing::ScriptedSearchDialog searchDialog;
    testing::ScriptedMessageBoxes boxes;
    ViewerMessages messages{boxes};
    testing::MemoryKeyValueStore store;
    HelperError error;
    RegistryHelper registry{store, error};
    testing::FixedClock clock;
    std::unique_ptr<ViewerCommands> commands;

    bool open() {
        const MainWindowFonts fonts = createViewerFonts(96);
        if (!window.create(GetModuleHandleA(nullptr), fonts, 0, 0, 800, 600, false)) return false;
        ShowWindow(window.handle(), SW_SHOW);
        settle(window.handle());
        commands = std::make_unique<ViewerCommands>(window, dialogs, searchDialog, messages, registry, *files, clock);
        return true;
    }
    ~Viewer() {
        if (window.handle()) DestroyWindow(window.handle());
    }
};

int speed() {
    constexpr std::size_t kRecords = 100'000;
    Viewer viewer;
    const std::string path = logPath("speed");
    const std::string log = karvelo::bench::generateAlarmLog(kRecords);
    if (!viewer.files->writeFile(path, log) || !viewer.open()) return 1;

    std::printf("log: %zu records, %.1f MB\n", kRecords, log.size() / 1e6);
    double bestLoad = 1e9, bestSearch = 1e9;
    int hits = 0;
    for (int round = 0; round < 3; ++round) {
        const double t0 = now();
        viewer.commands->openFile(path);
        settle(viewer.window.handle());
        const double t1 = now();
        bestLoad = std::min(bestLoad, t1 - t0);

        viewer.searchDialog.done("700", true);
        const double t2 = now();
        viewer.commands->dispatch(kCmdNewSearch);
        settle(viewer.window.handle());
        const double t3 = now();
        bestSearch = std::min(bestSearch, t3 - t2);
        const AlarmTable& table = viewer.window.alarmTable();
        hits = 0;
        for (int row = 0; row < table.rowCount(); ++row) hits += table.rowColour(row) == kMarkingRed;
    }
    std::printf("rows in table: %d\n", viewer.window.alarmTable().rowCount());
    std::printf("load to table ready and drawn: %7.1f ms (target under 1000 ms)\n", bestLoad * 1000);
    std::printf("search marking %d hits:       %7.1f ms (target under 300 ms)\n", hits, bestSearch * 1000);
    viewer.files->deleteFile(path);
    return 0;
}

// One record whose alarm text is 100 MB long: on its first line, or over many text lines.
std::string bigRecordLog(bool oneLine) {
    constexpr std::size_t kTextBytes = 100'000'000;
    std::string log =
        "Alarmprotokoll  Maschine BAZ 3\r\n----\r\nNummer  Kommen      Gehen     L\xF6schen      Text\r\n----\r\n";
    log.reserve(kTextBytes + kTextBytes / 2);
    log += "  70001213.11.12 - 13.11.12  RESET      :   ";
    const std::string words = "Schutzt\xFCr offen Vorschub gesperrt ";
    if (oneLine) {
        while (log.size() < kTextBytes) log += words;
        log += "\r\n  08:15:00  08:20:30\r\n";
    } else {
        log += "Beginn\r\n  08:15:00  08:20:30\r\n";
        const std::string textLine = std::string(41, ' ') + words + words + "\r\n";
        while (log.size() < kTextBytes) log += textLine;
    }
    return log;
}

int makeLogs() {
    auto files = makeSystemFileSystem();
    return files->writeFile(logPath("million"), karvelo::bench::generateAlarmLog(1'000'000)) &&
                   files->writeFile(logPath("big-line"), bigRecordLog(true)) &&
                   files->writeFile(logPath("big-lines"), bigRecordLog(false))
               ? 0
               : 1;
}

int removeLogs() {
    auto files = makeSystemFileSystem();
    for (const char* name : {"million", "big-line", "big-lines"}) files->deleteFile(logPath(name));
    return 0;
}

int measureMemory(const std::string& name) {
    const std::string path = logPath(name);
    Viewer viewer;
    const auto info = viewer.files->fileInfo(path);
    if (!info || !viewer.open()) {
        std::printf("%s: no log (run --make-logs first)\n", name.c_str());
        return 1;
    }
    const double fileMb = static_cast<double>(info->size) / 1e6;
    const Memory start = memory();

    const double t0 = now();
    viewer.commands->openFile(path);
    settle(viewer.window.handle());
    const double loadMs = (now() - t0) * 1000;
    const Memory loaded = memory();

    viewer.dialogs.answers.push_back(tempFolder());
    const double t1 = now();
    viewer.commands->dispatch(kCmdSaveAsText);
    const double saveMs = (now() - t1) * 1000;
    const Memory saved = memory();
    const std::string target = tempFolder() + "karvelo_bench_" + name + ".txt";
    const auto written = viewer.files->fileInfo(target);
    viewer.files->deleteFile(target);

    std::printf("%s: %.1f MB file, %d rows, %s\n", name.c_str(), fileMb, viewer.window.alarmTable().rowCount(),
                viewer.boxes.shown.empty() ? "no message" : viewer.boxes.shown.back().text.c_str());
    std::printf("  before loading:  working set %7.1f MB\n", start.workingSet);
    std::printf("  loading %8.0f ms: peak working set %7.1f MB (%.2f x file), peak pagefile %7.1f MB (%.2f x file); "
                "afterwards working set %7.1f MB (%.2f x file)\n",
                loadMs, loaded.peakWorkingSet, loaded.peakWorkingSet / fileMb, loaded.peakPagefile,
                loaded.peakPagefile / fileMb, loaded.workingSet, loaded.workingSet / fileMb);
    std::printf("  saving  %8.0f ms: peak working set %7.1f MB (%.2f x file), peak pagefile %7.1f MB (%.2f x file); "
                "%.1f MB written\n",
                saveMs, saved.peakWorkingSet, saved.peakWorkingSet / fileMb, saved.peakPagefile,
                saved.peakPagefile / fileMb, written ? static_cast<double>(written->size) / 1e6 : 0.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command.empty()) return speed();
    if (command == "--make-logs") return makeLogs();
    if (command == "--remove-logs") return removeLogs();
    if (command == "--memory" && argc > 2) return measureMemory(argv[2]);
    std::fprintf(stderr, "usage: viewer_bench [--make-logs | --memory NAME | --remove-logs]\n");
    return 2;
}
