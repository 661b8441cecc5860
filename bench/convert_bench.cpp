// Conversion throughput: alarm-log bytes in memory to converted text in memory, beside
// the baseline of splitting the same bytes into lines with memchr.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "bench/log_generator.hpp"
#include "viewer/core/alarm_log.hpp"
#include "viewer/core/converted_text.hpp"

namespace {

constexpr std::size_t kRecords = 200'000;

const std::string& logBytes() {
    static const std::string bytes = karvelo::bench::generateAlarmLog(kRecords);
    return bytes;
}

void BaselineMemchrSplit(benchmark::State& state) {
    const std::string& bytes = logBytes();
    std::vector<std::string_view> lines;
    for (auto _ : state) {
        lines.clear();
        lines.reserve(bytes.size() / 48);
        const char* p = bytes.data();
        const char* end = p + bytes.size();
        while (p < end) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', end - p));
            if (!nl) nl = end;
            lines.emplace_back(p, nl - p);
            p = nl + 1;
        }
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.counters["lines"] = static_cast<double>(lines.size());
}

// The log's bytes held once, as the viewer holds a mapped file: the
// conversion splits them into lines and converts, without a copy of the input.
const std::shared_ptr<const karvelo::HeldFile>& heldLog() {
    static const std::shared_ptr<const karvelo::HeldFile> held =
        std::make_shared<const karvelo::HeldBytes>(logBytes());
    return held;
}

// The text in pieces of 1 MB, as a writer takes it, from the held bytes.
void ConvertToText(benchmark::State& state) {
    std::size_t outSize = 0;
    for (auto _ : state) {
        const karvelo::LineList lines(heldLog());
        const std::vector<std::string> pieces =
            karvelo::convertLogToPieces(lines, "D:\\Logs\\Alarmlog.com", {2012, 12, 28, 9, 5, 7});
        outSize = 0;
        for (const auto& piece : pieces) outSize += piece.size();
        benchmark::DoNotOptimize(pieces.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * logBytes().size()));
    state.counters["records"] = static_cast<double>(kRecords);
    state.counters["out_MB"] = static_cast<double>(outSize) / 1e6;
}

// As measured before the file was mapped: the input copied first, as a read into memory,
// and the text made as one string.
void ConvertCopyToText(benchmark::State& state) {
    std::size_t outSize = 0;
    for (auto _ : state) {
        const karvelo::LineList lines(logBytes());
        const std::string text =
            karvelo::convertLogToText(lines, "D:\\Logs\\Alarmlog.com", {2012, 12, 28, 9, 5, 7});
        outSize = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * logBytes().size()));
    state.counters["out_MB"] = static_cast<double>(outSize) / 1e6;
}

// The streaming converter: the log in pieces of a read buffer, the text out through a sink
// that only counts, as the converter program works with its files.
void ConvertStream(benchmark::State& state) {
    const std::string& bytes = logBytes();
    constexpr std::size_t kPiece = 256 * 1024;
    std::size_t outSize = 0;
    for (auto _ : state) {
        outSize = 0;
        karvelo::ConvertedTextStream stream("D:\\Logs\\Alarmlog.com", {2012, 12, 28, 9, 5, 7},
                                            [&](std::string_view text) {
                                                outSize += text.size();
                                                benchmark::DoNotOptimize(text.data());
                                                return true;
                                            });
        for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
            stream.feed(std::string_view(bytes).substr(at, kPiece));
        }
        stream.endOfLog();
        stream.flush();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.counters["out_MB"] = static_cast<double>(outSize) / 1e6;
}

// Wall time, not the main thread's processor time: the in-memory conversion works on two
// threads. Each is measured in several short repetitions, taken in random turns with the
// others' (see main), and the median counts: a slow spell of the machine then falls on all
// of them alike instead of on whichever ran during it.
void repeatedInTurns(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->MinTime(0.25)
        ->Repetitions(7)
        ->DisplayAggregatesOnly(true)
        ->UseRealTime();
}
BENCHMARK(BaselineMemchrSplit)->Apply(repeatedInTurns);
BENCHMARK(ConvertToText)->Apply(repeatedInTurns);
BENCHMARK(ConvertCopyToText)->Apply(repeatedInTurns);
BENCHMARK(ConvertStream)->Apply(repeatedInTurns);

// Keeps the console output and remembers each benchmark's median throughput for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            const auto it = run.counters.find("bytes_per_second");
            if (it != run.counters.end() && run.run_type == Run::RT_Aggregate &&
                run.aggregate_name == "median") {
                rates[run.run_name.function_name] = it->second.value;
            }
        }
    }
    std::map<std::string, double> rates;
};

}  // namespace

int main(int argc, char** argv) {
    // Keep freed memory in the heap instead of returning it to the system after every
    // iteration: otherwise each iteration pays the kernel for tens of megabytes of fresh
    // pages (several times the conversion's own work on a virtual machine), while the
    // baseline reuses its vector. Both sides then measure their work on warm memory.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    // The repetitions of all benchmarks in random turns (unless the caller says otherwise).
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    bool chosen = false;
    for (int i = 1; i < argc; ++i) {
        chosen = chosen || std::strstr(argv[i], "random_interleaving") != nullptr;
    }
    if (!chosen) args.push_back(interleave);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    std::printf("input: %zu records, %.1f MB\n", kRecords, logBytes().size() / 1e6);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double base = reporter.rates["BaselineMemchrSplit"];
    const double ours = reporter.rates["ConvertToText"];
    const double stream = reporter.rates["ConvertStream"];
    if (base > 0 && ours > 0) {
        std::printf("baseline memchr split: %8.1f MB/s\n", base / 1e6);
        std::printf("conversion to text:    %8.1f MB/s\n", ours / 1e6);
        std::printf("ratio: %.1f %% of the baseline (target at least 25 %%)\n", 100 * ours / base);
    }
    const double copied = reporter.rates["ConvertCopyToText"];
    if (base > 0 && copied > 0) {
        std::printf(
            "as before: the input copied first, the text as one string: %.1f MB/s, "
            "%.1f %% of the baseline\n",
            copied / 1e6, 100 * copied / base);
    }
    if (base > 0 && stream > 0) {
        std::printf("streaming conversion:  %8.1f MB/s, %.1f %% of the baseline\n", stream / 1e6,
                    100 * stream / base);
    }
    return 0;
}
