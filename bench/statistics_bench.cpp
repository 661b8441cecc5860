// The alarm statistics, the hits-only view and the comparison with a second log on a
// generated log of 1 000 000 records, beside loading the same log (reading the file and
// filling the alarm table) in the same run: each figure the best of a few runs, with its
// ratio to the load.
//
// The comparison ("Protokolle vergleichen", F8) on the viewer's own path: after a load the
// shown log's statistics are counted ahead on a worker (timed as "counted ahead"), and the
// second log's statistics are counted in the step that reads it (the open dialog's load),
// so that once both logs are read only the two statistics are compared. Timed: reading
// the second log alone and with its count, the comparison after both are read, and F8 in
// all from the chosen file to the finished comparison. The previous way is timed beside
// it as the baseline: both logs counted one after the other, every record's times through
// the exact mask reader, its text copied, a node hash map per alarm number.
//
//   statistics_bench [WORK_FOLDER] [RECORDS]   (default: the system's temporary folder, 1000000)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "bench/log_generator.hpp"
#include "common/dates.hpp"
#include "common/file_system.hpp"
#include "common/testing/scripted_message_boxes.hpp"
#include "common/text.hpp"
#include "viewer/app/compare_view.hpp"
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

// The previous counting, kept as the baseline.
class BaselineStatistics {
  public:
    void add(std::string_view alarmNo, std::string_view come, std::string_view go,
             std::string_view text) {
        ++result_.records;
        auto found = index_.find(std::string(alarmNo));
        if (found == index_.end()) {
            found = index_.emplace(std::string(alarmNo), result_.alarms.size()).first;
            result_.alarms.emplace_back().alarmNo = alarmNo;
        }
        AlarmStatistic& a = result_.alarms[found->second];
        ++a.count;
        const std::int64_t comeTime = exactTime(come);
        const std::int64_t goTime = comeTime >= 0 ? exactTime(go) : -1;
        if (comeTime >= 0) {
            if (a.first < 0 || comeTime < a.first) a.first = comeTime;
            if (comeTime >= a.last) {
                a.last = comeTime;
                a.text.assign(text);
            }
            if (result_.spanStart < 0 || comeTime < result_.spanStart) result_.spanStart = comeTime;
            result_.spanEnd = std::max({result_.spanEnd, comeTime, goTime});
        } else if (a.last < 0) {
            a.text.assign(text);
        }
        if (goTime >= comeTime && comeTime >= 0) {
            a.totalDuration = std::max<std::int64_t>(a.totalDuration, 0) + goTime - comeTime;
            a.longestDuration = std::max(a.longestDuration, goTime - comeTime);
        }
    }
    LogStatistics finish() {
        sortStatistics(result_.alarms, StatisticsColumn::Count, true);
        return std::move(result_);
    }

  private:
    static std::int64_t exactTime(std::string_view text) {
        text = trimSpaces(text);
        return readDateMask(
            text, text.size() == 21 ? "%dd.%mm.%yyyy / %hh:%ii:%ss" : "%dd.%mm.%yy / %hh:%ii:%ss",
            MaskEnd::exact, 80);
    }
    LogStatistics result_;
    std::unordered_map<std::string, std::size_t> index_;
};

LogStatistics baselineOf(const AlarmDocument& document) {
    const AlarmTableModel& model = document.log();
    BaselineStatistics counted;
    for (int row = 0; row < model.rowCount(); ++row)
        counted.add(model.cell(row, 2), model.cell(row, 3), model.cell(row, 4), model.cell(row, 6));
    return counted.finish();
}

LogStatistics baselineOfLines(const LineList& lines) {
    BaselineStatistics counted;
    std::string come, go;
    forEachRecord(lines, [&](const RecordParts& p) {
        joinDateTime(come, p.comeDate, p.comeTime);
        joinDateTime(go, p.goDate, p.goTime);
        counted.add(p.alarmNo, come, go, p.text);
    });
    return counted.finish();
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
    const int rows = window.table.rowCount();

    std::size_t alarms = 0;
    const double statistics = best([&] { alarms = statisticsOf(document).alarms.size(); });
    const double statisticsBefore = best([&] { baselineOf(document); });

    const WaitFn waitHere = [](const std::function<void()>& work) { work(); };
    const double ahead = best([&] {
        KeptStatistics kept;
        kept.countAhead(document);
        kept.of(document, waitHere);
    });
    const double readSecond = best([&] { readLogLines(*files, secondPath); });
    LogStatistics secondStats;
    const auto readAndCount = [&] {
        const LogLines read = readLogLines(*files, secondPath);
        secondStats = statisticsOfLines(read.lines);
    };
    const double readCounted = best(readAndCount);
    KeptStatistics kept;
    kept.countAhead(document);
    kept.of(document, waitHere);
    std::size_t comparedRows = 0;
    const double afterRead = best([&] {
        comparedRows =
            compareWithShown(kept, document, secondStats, secondPath, waitHere).alarms.size();
    });
    const double wholeF8 = best([&] {
        readAndCount();
        compareWithShown(kept, document, secondStats, secondPath, waitHere);
    });
    const LogStatistics shownStats = statisticsOf(document);
    if (formatStatisticsCsv(kept.of(document)) != formatStatisticsCsv(shownStats)) {
        std::fprintf(stderr, "the statistics counted ahead differ from the rows' count\n");
        return 1;
    }
    const double compareBefore = best([&] {
        const LogStatistics shown = baselineOf(document);
        const LogStatistics other = baselineOfLines(second.lines);
        compareLogs(shown, other);
    });
    // Alarm numbers 0..8999 beside 3000..11999, fewer when the logs are short.
    const std::size_t expectedRows =
        std::min<std::size_t>(records, 9000) + std::min<std::size_t>(records, 3000);
    if (comparedRows != expectedRows) {
        std::fprintf(stderr, "the comparison has %zu rows, not %zu\n", comparedRows, expectedRows);
        return 1;
    }
    if (formatStatisticsCsv(shownStats) != formatStatisticsCsv(baselineOf(document)) ||
        formatStatisticsCsv(secondStats) != formatStatisticsCsv(baselineOfLines(second.lines))) {
        std::fprintf(stderr, "the statistics differ from the baseline's\n");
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

    files->deleteFile(secondPath);
    std::printf("log of %d records (%zu distinct alarm numbers), %d marked rows\n", rows, alarms,
                shown);
    std::printf("%-38s %9.1f ms\n", "load (read file, fill table)", load * 1e3);
    const struct {
        const char* name;
        double seconds;
    } figures[] = {
        {"statistics", statistics},
        {"  before (baseline)", statisticsBefore},
        {"hits-only view on", on},
        {"hits-only view off", off},
        {"statistics counted ahead after a load", ahead},
        {"second log read", readSecond},
        {"second log read and counted", readCounted},
        {"comparison after both logs are read", afterRead},
        {"comparison in all (F8, from the file)", wholeF8},
        {"  before (baseline, after the read)", compareBefore},
    };
    for (const auto& f : figures) {
        std::printf("%-38s %9.1f ms   %5.1f %% of the load\n", f.name, f.seconds * 1e3,
                    100 * f.seconds / load);
    }
    return 0;
}
