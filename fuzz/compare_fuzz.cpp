// The comparison of two arbitrary logs: the first byte says where the input is split into
// the earlier and the later log. Every record is counted once on its side, the rows are
// sorted by their difference, a log compared with itself shows no difference, and naming
// the logs the other way round changes nothing when both have a readable first time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/core/log_comparison.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace karvelo;
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t split = rest.size() * data[0] / 255;
    const LogStatistics first = statisticsOfLines(LineList(std::string(rest.substr(0, split))));
    const LogStatistics second = statisticsOfLines(LineList(std::string(rest.substr(split))));

    const LogComparison comparison = compareLogs(first, second, "a.com", "b.com");
    std::size_t before = 0, after = 0;
    for (std::size_t i = 0; i < comparison.alarms.size(); ++i) {
        const ComparedAlarm& a = comparison.alarms[i];
        before += a.before;
        after += a.after;
        if (a.before + a.after == 0) std::abort();
        if (i > 0 && comparison.alarms[i - 1].difference() < a.difference()) std::abort();
    }
    if (before != comparison.before.records || after != comparison.after.records) std::abort();

    for (const ComparedAlarm& a : compareLogs(first, first).alarms) {
        if (a.difference() != 0 || a.change() != AlarmChange::Same) std::abort();
    }
    if (first.spanStart >= 0 && second.spanStart >= 0 && first.spanStart != second.spanStart) {
        const LogComparison reversed = compareLogs(second, first, "b.com", "a.com");
        if (reversed.before.name != comparison.before.name ||
            formatComparisonCsv(reversed) != formatComparisonCsv(comparison))
            std::abort();
    }
    for (int c = 0; c < kCompareColumnCount; ++c) {
        std::vector<ComparedAlarm> alarms = comparison.alarms;
        sortComparison(alarms, static_cast<CompareColumn>(c), c % 2 == 0);
    }
    formatComparisonTable(comparison, "\r\n");
    return 0;
}
