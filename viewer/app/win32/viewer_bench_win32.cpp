// Figures of the viewer under Wine. Without arguments: speed of loading a generated log of
// 100 000 records until the table is ready and drawn, and of a search that marks about
// 10 000 hits. With arguments, memory, one scenario per process (peaks cannot be reset):
//   --make-logs        writes the logs of the memory scenarios into the temporary folder
//   --memory NAME [stream]
//                      loads the log NAME ("million", "big-line", "big-lines") and saves it,
//                      printing the peak memory beside the file size; with "stream" the
//                      file is written by a plain streaming writer instead of the file-system
//                      port's own one (which, without a backend of its own, collects all bytes)
//   --remove-logs      deletes them again
//   --million          a log of 1 000 000 records until the table is drawn, beside one of 7
//                      records, and a search marking about 100 000 rows until redrawn
//   --statistics       a log of 1 000 000 records: its load, its statistics and switching
//                      the hits-only view on and off with 100 000 marked rows, drawn, with
//                      the ratios to the load
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/log_generator.hpp"
#include "common/testing/scripted_message_boxes.hpp"
#include "common/win32/window_helpers.hpp"
#include "viewer/app/commands.hpp"
#include "viewer/app/statistics_view.hpp"
#include "viewer/app/testing/fake_main_window.hpp"
#include "viewer/app/testing/fake_search_dialog.hpp"
#include "viewer/app/testing/viewer_world.hpp"
#include "viewer/app/win32/main_window_win32.hpp"

using namespace karvelo;

namespace {

void settle(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    win32::pumpMessages();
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

std::string logPath(const std::string& name) {
    return tempFolder() + "karvelo_bench_" + name + ".com";
}

struct Memory {
    double workingSet, peakWorkingSet, peakPagefile;  // MB
};

Memory memory() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return {counters.WorkingSetSize / 1e6, counters.PeakWorkingSetSize / 1e6,
            counters.PeakPagefileUsage / 1e6};
}

// The largest working set seen while it runs, sampled every millisecond.
class WorkingSetSampler {
  public:
    WorkingSetSampler()
        : thread_([this] {
              while (!stop_) {
                  const double ws = memory().workingSet;
                  if (ws > max_) max_ = ws;
                  Sleep(1);
              }
          }) {}
    double stop() {
        stop_ = true;
        thread_.join();
        return max_;
    }

  private:
    std::atomic<bool> stop_{false};
    double max_ = 0;
    std::thread thread_;
};

// The system's file system, with a writer that puts every piece straight into the target.
class StreamingFiles final : public FileSystem {
  public:
    explicit StreamingFiles(std::unique_ptr<FileSystem> inner) : inner_(std::move(inner)) {}
    std::unique_ptr<FileWriter> createFile(std::string_view path) override {
        HANDLE file = CreateFileA(std::string(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        return file == INVALID_HANDLE_VALUE ? nullptr : std::make_unique<Writer>(file);
    }
    std::optional<std::string> readFile(std::string_view path) override {
        return inner_->readFile(path);
    }
    // Reads in pieces like the system's own file system, instead of the whole file at once.
    std::unique_ptr<FileReader> openForReading(std::string_view path) override {
        return inner_->openForReading(path);
    }
    std::optional<FileInfo> fileInfo(std::string_view path) override {
        return inner_->fileInfo(path);
    }
    bool writeFile(std::string_view path, std::string_view bytes) override {
        return inner_->writeFile(path, bytes);
    }
    bool fileExists(std::string_view path) override { return inner_->fileExists(path); }
    bool deleteFile(std::string_view path) override { return inner_->deleteFile(path); }
    bool folderExists(std::string_view path) override { return inner_->folderExists(path); }
    bool createFolder(std::string_view path) override { return inner_->createFolder(path); }
    bool removeFolder(std::string_view path) override { return inner_->removeFolder(path); }
    std::vector<std::string> filesIn(std::string_view folder) override {
        return inner_->filesIn(folder);
    }
    bool removeFolderTree(std::string_view path) override { return inner_->removeFolderTree(path); }

  private:
    class Writer final : public FileWriter {
      public:
        explicit Writer(HANDLE file) : file_(file) {}
        ~Writer() override { CloseHandle(file_); }
        bool write(std::string_view bytes) override {
            while (ok_ && !bytes.empty()) {
                DWORD put = 0;
                const DWORD want =
                    static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
                ok_ = WriteFile(file_, bytes.data(), want, &put, nullptr) && put > 0;
                bytes.remove_prefix(put);
            }
            return ok_;
        }
        bool commit() override { return ok_; }

      private:
        HANDLE file_;
        bool ok_ = true;
    };
    std::unique_ptr<FileSystem> inner_;
};

// The window, the commands and their scripted surroundings, as the viewer has them.
// Removes the bench's logs at the end of its scope. Declared before the viewer, so that it
// runs after the viewer is gone: the shown log's file is held while it is shown.
struct RemovedAtEnd {
    std::vector<std::string> paths;
    ~RemovedAtEnd() {
        const auto files = makeSystemFileSystem();
        for (const auto& path : paths) files->deleteFile(path);
    }
};

struct Viewer {
    std::unique_ptr<FileSystem> files = makeSystemFileSystem();
    Win32MainWindow window;
    testing::ScriptedFileDialogs dialogs;
    testing::ScriptedSearchDialog searchDialog;
    testing::ViewerWorld world;
    testing::ScriptedMessageBoxes& boxes = world.boxes;
    std::unique_ptr<ViewerCommands> commands;

    bool open() {
        const MainWindowFonts fonts = createViewerFonts(96);
        if (!window.create(GetModuleHandleA(nullptr), fonts, 0, 0, 800, 600, false)) return false;
        ShowWindow(window.handle(), SW_SHOW);
        settle(window.handle());
        commands = std::make_unique<ViewerCommands>(window, dialogs, searchDialog, world.messages,
                                                    world.registry, *files, world.clock);
        return true;
    }
    ~Viewer() {
        if (window.handle()) DestroyWindow(window.handle());
    }
};

int speed() {
    constexpr std::size_t kRecords = 100'000;
    const std::string path = logPath("speed");
    const RemovedAtEnd removed{{path}};
    Viewer viewer;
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
        viewer.commands->shownStatistics();  // counted ahead since the load: done first

        viewer.searchDialog.done("700", true);
        const double t2 = now();
        viewer.commands->dispatch(kCmdNewSearch);
        settle(viewer.window.handle());
        const double t3 = now();
        bestSearch = std::min(bestSearch, t3 - t2);
        const AlarmDocument& document = viewer.commands->document();
        hits = 0;
        for (int row = 0; row < document.rowCount(); ++row)
            hits += document.rowColour(row) == kMarkingRed;
    }
    std::printf("rows in table: %d\n", viewer.window.alarmTable().rowCount());
    std::printf("load to table ready and drawn: %7.1f ms (target under 1000 ms)\n",
                bestLoad * 1000);
    std::printf("search marking %d hits:       %7.1f ms (target under 300 ms)\n", hits,
                bestSearch * 1000);
    return 0;
}

int statistics() {
    constexpr std::size_t kRecords = 1'000'000;
    constexpr int kMarkEvery = 10;
    const std::string path = logPath("statistics");
    const RemovedAtEnd removed{{path}};
    Viewer viewer;
    if (!viewer.files->writeFile(path, karvelo::bench::generateAlarmLog(kRecords)) ||
        !viewer.open())
        return 1;
    double load = 1e9, stats = 1e9, on = 1e9, off = 1e9;
    std::size_t alarms = 0;
    int shown = 0;
    for (int round = 0; round < 3; ++round) {
        const double t0 = now();
        viewer.commands->openFile(path);
        settle(viewer.window.handle());
        const double t1 = now();
        // F7 at once: the statistics counted ahead since the load, waited for if need be.
        alarms = viewer.commands->shownStatistics().alarms.size();
        const double t2 = now();
        AlarmDocument& document = viewer.commands->document();
        for (int row = 0; row < document.rowCount(); row += kMarkEvery)
            document.setRowColour(row, kMarkingRed);
        const double t3 = now();
        viewer.commands->dispatch(kCmdHitsOnly);
        settle(viewer.window.handle());
        const double t4 = now();
        shown = document.rowCount();
        viewer.commands->dispatch(kCmdHitsOnly);
        settle(viewer.window.handle());
        const double t5 = now();
        load = std::min(load, t1 - t0);
        stats = std::min(stats, t2 - t1);
        on = std::min(on, t4 - t3);
        off = std::min(off, t5 - t4);
    }
    std::printf("log: %zu records, %zu distinct alarm numbers, %d marked rows\n", kRecords, alarms,
                shown);
    std::printf("load to table ready and drawn:   %8.1f ms\n", load * 1000);
    std::printf(
        "statistics right after the load: %8.1f ms  %5.1f %% of the load (target under 10 %%)\n",
        stats * 1000, 100 * stats / load);
    std::printf(
        "hits-only view on, drawn:        %8.1f ms  %5.1f %% of the load (target under 10 %%)\n",
        on * 1000, 100 * on / load);
    std::printf(
        "hits-only view off, drawn:       %8.1f ms  %5.1f %% of the load (target under 10 %%)\n",
        off * 1000, 100 * off / load);
    return 0;
}

// A log of 1 000 000 records until the table is drawn, beside one of 7 records, and a search
// that marks about 100 000 of its rows until the table is redrawn.
int million() {
    const std::string big = logPath("load-million"), small = logPath("load-seven");
    const RemovedAtEnd removed{{big, small}};
    Viewer viewer;
    const std::string log = karvelo::bench::generateAlarmLog(1'000'000);
    if (!viewer.files->writeFile(big, log) ||
        !viewer.files->writeFile(small, karvelo::bench::generateAlarmLog(7)) || !viewer.open())
        return 1;
    const auto timedLoad = [&](const std::string& path) {
        const double t0 = now();
        viewer.commands->openFile(path);
        settle(viewer.window.handle());
        return now() - t0;
    };
    double seven = 1e9, million = 1e9, search = 1e9;
    int hits = 0;
    for (int round = 0; round < 3; ++round) {
        seven = std::min(seven, timedLoad(small));
        million = std::min(million, timedLoad(big));
        // The statistics are counted ahead on a worker after the load; a technician types a
        // search text long after they are done, so the search is timed after them.
        viewer.commands->shownStatistics();
        viewer.searchDialog.done("700", true);
        const double t0 = now();
        viewer.commands->dispatch(kCmdNewSearch);
        settle(viewer.window.handle());
        search = std::min(search, now() - t0);
        const AlarmDocument& document = viewer.commands->document();
        hits = 0;
        for (int row = 0; row < document.rowCount(); ++row)
            hits += document.rowColour(row) == kMarkingRed;
    }
    std::printf("log of 1 000 000 records, %.1f MB, until the table is drawn (best of 3)\n",
                log.size() / 1e6);
    std::printf("  7 records:          %8.1f ms\n", seven * 1000);
    std::printf("  1 000 000 records:  %8.1f ms, %8.1f ms above the 7 records (target under 600)\n",
                million * 1000, (million - seven) * 1000);
    std::printf("  search marking %d hits, redrawn: %8.1f ms (target under 300)\n", hits,
                search * 1000);
    return 0;
}

// One record whose alarm text is 4 MB long, just below the longest a log may hold (a longer
// one is refused): on its first line, or over many text lines.
std::string bigRecordLog(bool oneLine) {
    constexpr std::size_t kTextBytes = 4'000'000;
    std::string log =
        "Alarmprotokoll  Maschine BAZ 3\r\n----\r\nNummer  Kommen      Gehen     L\xF6schen      "
        "Text\r\n----\r\n";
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

int measureMemory(const std::string& name, bool streaming) {
    const std::string path = logPath(name);
    Viewer viewer;
    if (streaming) viewer.files = std::make_unique<StreamingFiles>(std::move(viewer.files));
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

    // Selecting the first row, and showing it in the detail line.
    const double tSelect = now();
    viewer.window.alarmTable().selectRow(0);
    const double selectMs = (now() - tSelect) * 1000;
    const double tDetail = now();
    viewer.commands->tableEvent();
    settle(viewer.window.handle());
    const double detailMs = (now() - tDetail) * 1000;

    viewer.dialogs.answers.push_back(tempFolder());
    const double t1 = now();
    WorkingSetSampler sampler;
    viewer.commands->dispatch(kCmdSaveAsText);
    const double savingMax = sampler.stop();
    const double saveMs = (now() - t1) * 1000;
    const Memory saved = memory();
    const std::string target = tempFolder() + "karvelo_bench_" + name + ".txt";
    const auto written = viewer.files->fileInfo(target);
    viewer.files->deleteFile(target);

    std::printf("%s (%s writer): %.1f MB file, %d rows, %s\n", name.c_str(),
                streaming ? "streaming" : "port's", fileMb, viewer.window.alarmTable().rowCount(),
                viewer.boxes.shown.empty() ? "no message" : viewer.boxes.shown.back().text.c_str());
    std::printf("  before loading:  working set %7.1f MB\n", start.workingSet);
    std::printf(
        "  loading %8.0f ms: peak working set %7.1f MB (%.2f x file), peak pagefile %7.1f MB (%.2f "
        "x file); "
        "afterwards working set %7.1f MB (%.2f x file)\n",
        loadMs, loaded.peakWorkingSet, loaded.peakWorkingSet / fileMb, loaded.peakPagefile,
        loaded.peakPagefile / fileMb, loaded.workingSet, loaded.workingSet / fileMb);
    std::printf("  selecting the first row: %.1f ms, showing it in the detail line: %.1f ms\n",
                selectMs, detailMs);
    std::printf(
        "  saving  %8.0f ms: working set at most %7.1f MB (%.2f x file) while saving; peak working "
        "set "
        "%7.1f MB (%.2f x file), peak pagefile %7.1f MB (%.2f x file); %.1f MB written\n",
        saveMs, savingMax, savingMax / fileMb, saved.peakWorkingSet, saved.peakWorkingSet / fileMb,
        saved.peakPagefile, saved.peakPagefile / fileMb,
        written ? static_cast<double>(written->size) / 1e6 : 0.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command.empty()) return speed();
    if (command == "--make-logs") return makeLogs();
    if (command == "--statistics") return statistics();
    if (command == "--million") return million();
    if (command == "--remove-logs") return removeLogs();
    if (command == "--memory" && argc > 2)
        return measureMemory(argv[2], argc > 3 && std::string(argv[3]) == "stream");
    std::fprintf(stderr,
                 "usage: viewer_bench [--make-logs | --memory NAME [stream] | --remove-logs | "
                 "--statistics | --million]\n");
    return 2;
}
