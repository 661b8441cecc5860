// The viewer's load of a generated log of a million records (read and the table filled, as
// the command line or a dropped file opens it), beside the converter program on the same
// file in the same run; a search that marks about 100 000 rows; the peak memory of a load
// beside the file's size, measured in a process of its own.
//
//   viewer_load_bench CONVERTER WORK_FOLDER [RECORDS]   (default 1000000)
//   viewer_load_bench --load-only LOG                   (one load; prints its peak memory)
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/log_generator.hpp"
#include "common/testing/scripted_message_boxes.hpp"
#include "viewer/app/commands.hpp"
#include "viewer/app/testing/fake_main_window.hpp"
#include "viewer/app/testing/fake_search_dialog.hpp"
#include "viewer/app/testing/viewer_world.hpp"

using namespace karvelo;

namespace {

constexpr int kRuns = 3;

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Processor time of this process, all threads: less at the mercy of other load than the
// wall time on a busy machine.
double cpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// The viewer's commands over a window in memory and the real file system.
struct Viewer {
    std::unique_ptr<FileSystem> files = makeSystemFileSystem();
    testing::FakeMainWindow window;
    testing::ScriptedFileDialogs dialogs;
    testing::ScriptedSearchDialog searchDialog;
    testing::ViewerWorld world;
    testing::ScriptedMessageBoxes& boxes = world.boxes;
    ViewerCommands commands{window,         dialogs, searchDialog, world.messages,
                            world.registry, *files,  world.clock};
};

struct Child {
    double seconds = 0;
    double cpuSeconds = 0;
    double peakMB = 0;
    bool ok = false;
};

Child runChild(const std::vector<std::string>& argv) {
    const double start = now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    Child c;
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return c;
    c.seconds = now() - start;
    c.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                   usage.ru_stime.tv_usec / 1e6;
    c.peakMB = usage.ru_maxrss / 1024.0;
    c.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return c;
}

int loadOnly(const std::string& path) {
    Viewer viewer;
    viewer.commands.openFile(path);
    return viewer.window.table.rowCount() > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--load-only") return loadOnly(argv[2]);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s CONVERTER WORK_FOLDER [RECORDS]\n", argv[0]);
        return 2;
    }
    const std::string converter = argv[1], work = argv[2];
    const std::size_t records = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1'000'000;
    mkdir(work.c_str(), 0755);
    const std::string path = work + "/Viewerlog.com";
    Viewer viewer;
    if (!viewer.files->writeFile(path, bench::generateAlarmLog(records))) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    struct stat st {};
    stat(path.c_str(), &st);
    const double fileMB = st.st_size / 1e6;

    double load = 1e9, convert = 1e9, search = 1e9, loadCpu = 1e9, convertCpu = 1e9,
           searchCpu = 1e9;
    int hits = 0;
    for (int run = 0; run < kRuns; ++run) {
        const Child c = runChild({converter, "-o", work, path});
        if (!c.ok) {
            std::fprintf(stderr, "the converter failed\n");
            return 1;
        }
        convert = std::min(convert, c.seconds);
        convertCpu = std::min(convertCpu, c.cpuSeconds);

        const double t0 = now(), c0 = cpuNow();
        viewer.commands.openFile(path);
        load = std::min(load, now() - t0);
        loadCpu = std::min(loadCpu, cpuNow() - c0);
        // The statistics are counted ahead on a worker after the load; a technician types a
        // search text long after they are done, so the search is timed after them.
        viewer.commands.shownStatistics();

        viewer.searchDialog.done("700", true);
        const double t1 = now(), c1 = cpuNow();
        viewer.commands.dispatch(kCmdNewSearch);
        search = std::min(search, now() - t1);
        searchCpu = std::min(searchCpu, cpuNow() - c1);
        hits = 0;
        const AlarmDocument& document = viewer.commands.document();
        for (int row = 0; row < document.rowCount(); ++row)
            hits += document.rowColour(row) == kMarkingRed;
    }
    const Child memory = runChild({argv[0], "--load-only", path});
    unlink(path.c_str());
    unlink((work + "/Viewerlog.txt").c_str());
    if (!memory.ok) {
        std::fprintf(stderr, "the load in its own process failed\n");
        return 1;
    }

    std::printf("viewer load, native: %zu records, %.1f MB (best of %d runs)\n", records, fileMB,
                kRuns);
    std::printf(
        "  load (read, table filled)  %8.1f ms  %5.2f x the converter's %.1f ms "
        "(targets: under 500 ms, at most 1.5 x)\n",
        load * 1e3, load / convert, convert * 1e3);
    std::printf("  processor time: load %.1f ms, converter %.1f ms (%.2f x)\n", loadCpu * 1e3,
                convertCpu * 1e3, loadCpu / convertCpu);
    std::printf(
        "  search marking %6d hits  %8.1f ms  (target under 300 ms; processor time %.1f ms)\n",
        hits, search * 1e3, searchCpu * 1e3);
    std::printf("  peak memory of a load      %8.1f MB  %5.2f x the file (target at most 1.5 x)\n",
                memory.peakMB, memory.peakMB / fileMB);
    return 0;
}
