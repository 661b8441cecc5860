// The alarm statistics of arbitrary log bytes: the times read from the come and go texts,
// the durations, sorting by every column and both printed forms. Every record is counted
// once, and a time read back from its own printed form is the same time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "viewer/core/alarm_log.hpp"
#include "viewer/core/alarm_statistics.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace karvelo;
    const karvelo::LineList lines(std::string(reinterpret_cast<const char*>(data), size));
    StatisticsBuilder builder;
    std::size_t records = 0;
    std::string come, go;
    forEachRecord(lines, [&](const RecordParts& p) {
        ++records;
        joinDateTime(come, p.comeDate, p.comeTime);
        joinDateTime(go, p.goDate, p.goTime);
        const std::int64_t value = readAlarmTime(come);
        if (value >= 0 && readAlarmTime(formatAlarmTime(value)) != value) std::abort();
        builder.add(p.alarmNo, come, go, p.text);
    });
    LogStatistics stats = builder.finish();
    std::size_t counted = 0;
    for (const AlarmStatistic& a : stats.alarms) {
        counted += a.count;
        if (a.longestDuration > a.totalDuration || (a.first >= 0) != (a.last >= 0) ||
            a.first > a.last)
            std::abort();
    }
    if (counted != records || stats.records != records) std::abort();
    for (int c = 0; c < kStatisticsColumnCount; ++c) {
        sortStatistics(stats.alarms, static_cast<StatisticsColumn>(c), c % 2 == 0);
    }
    formatStatisticsTable(stats, "\r\n");
    formatStatisticsCsv(stats);
    return 0;
}
