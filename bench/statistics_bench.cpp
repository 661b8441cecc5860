// The alarm statistics, the hits-only view and the comparison with a second log on a
// generated log of 1 000 000 records, beside loading the same log (reading the file and
// filling the alarm table) in the same run: each figure the best of a few runs, with its
// ratio to the load. The comparison is timed once both logs are read into tables: the
// statistics of both and their comparison; beside it, counting the second log straight
// from its lines (parsing its records included), as the viewer does.
//
//   statistics_bench [WORK_FOLDER] [RECORDS]   (default: the system's temporary folder, 1000000)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/log_generator.hpp"
#include "common/file_system.hpp"
#include "common/testing/scripted_message_boxes.hpp"
#include "viewer/app/hits_only.hpp"
#include "viewer/app/statistics_view.hpp"
#include "viewer/app/testing/fake_main_window.hpp"
#include "viewer/app/testing/fake_search_dialog.hpp"
#include "viewer/core/log_comparison.hpp"

using namespace karvelo;

namespace {

constexpr int kRuns = 3;
constexpr int kMarkEvery = 10;  // 100 000 marked rows of a million

template <class Work>
double seconds(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <class Work>
double best(Work&& work) {
    double fastest = 1e9;
    for (int run = 0; run < kRuns; ++run) fastest = std::min(fastest, seconds(work));
    return fastest;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder =
        argc > 1 ? argv[1] : (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    const std::size_t records = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1000000;
    const std::string path = folder + "/karvelo_statistics_bench.com";
    const std::string secondPath = folder + "/karvelo_statistics_bench_2.com";
    const auto files = makeSystemFileSystem();
    if (!files->writeFile(path, bench::generateAlarmLog(records)) ||
        !files->writeFile(secondPath, bench::generateAlarmLog(records, 3000))) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }

    testing::FakeMainWindow window;
    testing::ScriptedMessageBoxes boxes;
    ViewerMessages messages(boxes);
    testing::ScriptedSearchDialog dialog;
    AlarmDocument document;
    window.table.show(document);
    Search search(document, window, messages, dialog);
    HitsOnlyView hitsOnly(document, window, search, messages);

    const double load = best([&] {
        LogLines read = readLogLines(*files, path);
        document.load(path, std::move(read.lines));
    });
    files->deleteFile(path);
    const LogLines second = readLogLines(*files, secondPath);
    files->deleteFile(secondPath);
    const int rows = window.table.rowCount();

    std::size_t alarms = 0;
    const double statistics = best([&] { alarms = statisticsOf(document).alarms.size(); });

    // The second log read as a load reads it, into a document of its own.
    AlarmDocument secondDocument;
    secondDocument.load(secondPath, LineList(second.lines));
    std::size_t comparedRows = 0;
    double compareOnly = 1e9;
    const double comparison = best([&] {
        const LogStatistics shown = statisticsOf(document);
        const LogStatistics other = statisticsOf(secondDocument);
        compareOnly = std::min(
            compareOnly, seconds([&] { comparedRows = compareLogs(shown, other).alarms.size(); }));
    });
    // The viewer counts the second log straight from its lines: parsing included.
    const double fromLines = best([&] { statisticsOfLines(second.lines); });
    // Alarm numbers 0..8999 beside 3000..11999, fewer when the logs are short.
    const std::size_t expectedRows =
        std::min<std::size_t>(records, 9000) + std::min<std::size_t>(records, 3000);
    if (comparedRows != expectedRows) {
        std::fprintf(stderr, "the comparison has %zu rows, not %zu\n", comparedRows, expectedRows);
        return 1;
    }

    for (int row = 0; row < rows; row += kMarkEvery) document.setRowColour(row, kMarkingRed);
    int shown = 0;
    double on = 1e9, off = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        on = std::min(on, seconds([&] { hitsOnly.toggle(); }));
        shown = window.table.rowCount();
        off = std::min(off, seconds([&] { hitsOnly.toggle(); }));
    }
    if (!boxes.shown.empty() || shown != (rows + kMarkEvery - 1) / kMarkEvery ||
        window.table.rowCount() != rows) {
        std::fprintf(stderr, "the hits-only view did not switch as expected\n");
        return 1;
    }

    std::printf("log of %d records (%zu distinct alarm numbers), %d marked rows\n", rows, alarms,
                shown);
    std::printf("%-34s %9.1f ms\n", "load (read file, fill table)", load * 1e3);
    const struct {
        const char* name;
        double seconds;
    } figures[] = {{"statistics", statistics},
                   {"hits-only view on", on},
                   {"hits-only view off", off},
                   {"comparison of two read logs", comparison},
                   {"  of which comparing the statistics", compareOnly},
                   {"second log counted from its lines", fromLines}};
    for (const auto& f : figures) {
        std::printf("%-34s %9.1f ms   %5.1f %% of the load\n", f.name, f.seconds * 1e3,
                    100 * f.seconds / load);
    }
    return 0;
}
