// The alarm statistics of arbitrary log bytes: the times read from the come and go texts,
// the durations, sorting by every column and both printed forms. Every record is counted
// once, and a time read back from its own printed form is the same time. The quick time
// readers read every text as the exact mask reader does, and counting straight from the
// lines gives the same statistics as counting the records the reader hands on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/dates.hpp"
#include "common/text.hpp"
#include "viewer/core/alarm_log.hpp"
#include "viewer/core/alarm_statistics.hpp"
#include "viewer/core/log_comparison.hpp"

namespace {

std::int64_t exactTime(std::string_view text) {
    text = karvelo::trimSpaces(text);
    return karvelo::readDateMask(
        text, text.size() == 21 ? "%dd.%mm.%yyyy / %hh:%ii:%ss" : "%dd.%mm.%yy / %hh:%ii:%ss",
        karvelo::MaskEnd::exact, 80);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace karvelo;
    const karvelo::LineList lines(std::string(reinterpret_cast<const char*>(data), size));
    StatisticsBuilder builder;
    std::size_t records = 0;
    std::string come, go;
    AlarmTimeReader reader;
    forEachRecord(lines, [&](const RecordParts& p) {
        ++records;
        joinDateTime(come, p.comeDate, p.comeTime);
        joinDateTime(go, p.goDate, p.goTime);
        const std::int64_t value = readAlarmTime(come);
        if (value >= 0 && readAlarmTime(formatAlarmTime(value)) != value) std::abort();
        if (value != exactTime(come) || readAlarmTime(p.comeDate, p.comeTime) != value ||
            reader.read(p.comeDate, p.comeTime) != value || reader.read(go) != exactTime(go))
            std::abort();
        builder.add(p.alarmNo, come, go, p.text);
    });
    LogStatistics stats = builder.finish();
    if (formatStatisticsTable(statisticsOfLines(lines), "\n") != formatStatisticsTable(stats, "\n"))
        std::abort();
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
