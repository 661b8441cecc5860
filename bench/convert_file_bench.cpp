// The real converter on generated alarm logs on disk: wall time and peak memory of
// `karvelo-convert -o DIR FILE.com` beside `cat FILE.com > out` on the same file, each
// the best of a few runs with the file in the page cache and the target written afresh. The
// converter flushes its file to the disk before it replaces the target, so a copy that is
// flushed too (`dd conv=fsync`) is shown as the second baseline. A flushed copy of the
// converter's own text, which is about a fifth larger than the log, shows what the disk
// alone needs for the bytes the converter writes.
//
//   convert_file_bench CONVERTER WORK_FOLDER [RECORDS...]   (default 200000 1000000)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/log_generator.hpp"

namespace {

// Eleven rounds: on a virtual machine whose disk and processors are shared, the ratio of
// single rounds swings by a fifth from minute to minute; the median of eleven holds to a
// few hundredths where that of five did not.
constexpr int kRuns = 11;

struct Measured {
    double seconds = 0;
    double cpuSeconds = 0;  // user and system time of the child: less at the mercy of other load
    double peakMB = 0;      // largest resident set of the child
    bool ok = false;
};

// Runs `argv` as a child with its standard output sent to `outPath` (when given) and
// measures its wall time and peak resident memory.
Measured runChild(const std::vector<std::string>& argv, const std::string& outPath) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (!outPath.empty()) {
            const int fd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || dup2(fd, 1) < 0) _exit(127);
            close(fd);
        }
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    Measured m;
    if (pid < 0) return m;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return m;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto cpu = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6;
    };
    m.cpuSeconds = cpu(usage.ru_utime) + cpu(usage.ru_stime);
    m.peakMB = usage.ru_maxrss / 1024.0;  // kilobytes on Linux
    m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return m;
}

// One run that writes `written` afresh: it is removed and the disk left quiet first
// (untimed), so that no run pays for freeing, or finishing the write-back of, what an
// earlier one wrote. Replacing a file that is already on the disk costs about a tenth of a
// second here, where truncating one still in the cache costs nothing.
Measured freshRun(const std::vector<std::string>& argv, const std::string& outPath,
                  const std::string& written) {
    unlink(written.c_str());
    sync();
    return runChild(argv, outPath);
}

// Keeps the better of two measurements; a failed run spoils the result.
void keepBest(Measured& best, const Measured& m, bool first) {
    if (first || (best.ok && (!m.ok || m.seconds < best.seconds))) best = m;
}

// The median of the rounds' ratios and their range.
struct Spread {
    double median = 0, low = 0, high = 0;
};

Spread spreadOf(std::vector<double> values) {
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

bool writeLog(const std::string& path, std::size_t records) {
    const std::string bytes = karvelo::bench::generateAlarmLog(records);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s CONVERTER WORK_FOLDER [RECORDS...]\n", argv[0]);
        return 2;
    }
    const std::string converter = argv[1];
    const std::string work = argv[2];
    std::vector<std::size_t> sizes;
    for (int i = 3; i < argc; ++i) sizes.push_back(std::strtoull(argv[i], nullptr, 10));
    if (sizes.empty()) sizes = {200'000, 1'000'000};
    mkdir(work.c_str(), 0755);

    std::printf(
        "converter on disk (best of %d runs, the commands taking turns; file in the page "
        "cache)\n",
        kRuns);
    std::printf("%9s %8s | %7s %7s %7s | %10s | %7s %7s %7s | %10s %9s %12s %14s %13s\n", "records",
                "file MB", "cat s", "cpu s", "MB", "flushed s", "conv s", "cpu s", "MB",
                "time ratio", "cpu ratio", "flushed ratio", "median of runs", "runs from-to");
    int rc = 0;
    for (const std::size_t records : sizes) {
        const std::string folder = work + "/" + std::to_string(records);
        mkdir(folder.c_str(), 0755);
        const std::string log = folder + "/Alarmlog.com";
        if (!writeLog(log, records)) {
            std::fprintf(stderr, "cannot write %s\n", log.c_str());
            return 1;
        }
        struct stat st {};
        stat(log.c_str(), &st);
        const double fileMB = st.st_size / 1e6;
        const std::string copy = folder + "/cat-copy.com";
        const std::string text = folder + "/Alarmlog.txt";
        const std::string textCopy = folder + "/text-copy.txt";
        const auto flushedCopy = [](const std::string& from, const std::string& to) {
            return freshRun({"dd", "if=" + from, "of=" + to, "bs=1M", "conv=fsync", "status=none"},
                            "", to);
        };
        // The commands take turns, round by round, so that a slow spell of the machine's disk
        // falls on all of them instead of on one command's runs.
        Measured cat, flushed, conv, textFlushed;
        std::vector<double> ratios;     // converter against the flushed copy, round by round
        std::vector<double> ownRatios;  // converter against a flushed copy of its own text
        for (int i = 0; i < kRuns; ++i) {
            keepBest(cat, freshRun({"cat", log}, copy, copy), i == 0);
            const Measured f = flushedCopy(log, copy);
            const Measured c = freshRun({converter, "-o", folder, log}, "", text);
            // The same number of bytes as the converter writes, written and flushed alone:
            // what the disk needs for the text, without any converting.
            const Measured t = c.ok ? flushedCopy(text, textCopy) : Measured{};
            keepBest(flushed, f, i == 0);
            keepBest(conv, c, i == 0);
            keepBest(textFlushed, t, i == 0);
            if (f.ok && c.ok) ratios.push_back(c.seconds / f.seconds);
            if (t.ok && c.ok) ownRatios.push_back(c.seconds / t.seconds);
        }
        if (!cat.ok || !flushed.ok || !conv.ok || !textFlushed.ok) {
            std::fprintf(stderr, "run failed for %zu records\n", records);
            rc = 1;
            continue;
        }
        const Spread rounds = spreadOf(ratios), own = spreadOf(ownRatios);
        std::printf(
            "%9zu %8.1f | %7.3f %7.3f %7.1f | %10.3f | %7.3f %7.3f %7.1f | %9.2fx %8.2fx %11.2fx "
            "%13.2fx %6.2f-%.2fx\n",
            records, fileMB, cat.seconds, cat.cpuSeconds, cat.peakMB, flushed.seconds, conv.seconds,
            conv.cpuSeconds, conv.peakMB, conv.seconds / cat.seconds,
            conv.cpuSeconds / std::max(cat.cpuSeconds, 1e-3), conv.seconds / flushed.seconds,
            rounds.median, rounds.low, rounds.high);
        stat(text.c_str(), &st);
        std::printf(
            "%9s against a flushed copy of its own %.1f MB of text (%.3f s): %.2fx, median of runs "
            "%.2fx, runs %.2f-%.2fx\n",
            "", st.st_size / 1e6, textFlushed.seconds, conv.seconds / textFlushed.seconds,
            own.median, own.low, own.high);
        unlink(textCopy.c_str());
        unlink(copy.c_str());
    }
    std::printf(
        "targets: flushed ratio at most 1.3x (the plain copy does not flush, so the time ratio "
        "against it shows only what the flushing costs); converter memory (MB) under 64\n");
    return rc;
}
