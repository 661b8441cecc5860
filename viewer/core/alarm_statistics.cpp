#include "viewer/core/alarm_statistics.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "common/dates.hpp"
#include "common/text.hpp"
#include "viewer/core/column_table.hpp"

namespace karvelo {
namespace {

std::string padded(std::int64_t value, int width) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, static_cast<long long>(value));
    return buffer;
}

// Ranks a value for sorting: known values first (in the direction asked), unknown last.
template <class T>
int compareKnown(T a, T b, bool aKnown, bool bKnown, bool descending) {
    if (aKnown != bKnown) return aKnown ? -1 : 1;
    if (!aKnown || a == b) return 0;
    return (a < b) != descending ? -1 : 1;
}

}  // namespace

std::int64_t readAlarmTime(std::string_view text) {
    text = trimSpaces(text);
    // Two-digit years from 80 on are 19xx: the table's times reach back to 1980.
    constexpr int kTableYearPivot = 80;
    return readDateMask(
        text, text.size() == 21 ? "%dd.%mm.%yyyy / %hh:%ii:%ss" : "%dd.%mm.%yy / %hh:%ii:%ss",
        MaskEnd::exact, kTableYearPivot);
}

std::string formatAlarmTime(std::int64_t value) {
    if (value < 0) return {};
    return formatDateMask("%dd.%mm.%yy / %hh:%ii:%ss", dateFromValue(value));
}

std::string formatDuration(std::int64_t seconds) {
    if (seconds < 0) return {};
    const std::int64_t days = seconds / 86400;
    const std::int64_t rest = seconds % 86400;
    std::string text = days > 0 ? std::to_string(days) + " Tg " : std::string();
    text +=
        std::to_string(rest / 3600) + ":" + padded(rest / 60 % 60, 2) + ":" + padded(rest % 60, 2);
    return text;
}

void StatisticsBuilder::add(std::string_view alarmNo, std::string_view come, std::string_view go,
                            std::string_view text) {
    ++result_.records;
    auto found = index_.find(alarmNo);
    if (found == index_.end()) {
        found = index_.emplace(std::string(alarmNo), result_.alarms.size()).first;
        result_.alarms.emplace_back().alarmNo = alarmNo;
    }
    AlarmStatistic& a = result_.alarms[found->second];
    ++a.count;

    const std::int64_t comeTime = readAlarmTime(come);
    const std::int64_t goTime = comeTime >= 0 ? readAlarmTime(go) : -1;
    if (comeTime >= 0) {
        if (a.first < 0 || comeTime < a.first) a.first = comeTime;
        // Equal times: the later record in the file is the later occurrence.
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
        const std::int64_t duration = goTime - comeTime;
        a.totalDuration = std::max<std::int64_t>(a.totalDuration, 0) + duration;
        a.longestDuration = std::max(a.longestDuration, duration);
    }
}

void StatisticsBuilder::add(const RecordParts& record) {
    joinDateTime(come_, record.comeDate, record.comeTime);
    joinDateTime(go_, record.goDate, record.goTime);
    add(record.alarmNo, come_, go_, record.text);
}

LogStatistics StatisticsBuilder::finish() {
    sortStatistics(result_.alarms, StatisticsColumn::Count, true);
    index_.clear();
    LogStatistics done = std::move(result_);
    result_ = {};
    return done;
}

bool alarmNoLess(std::string_view a, std::string_view b) {
    const auto allDigits = [](std::string_view s) {
        return !s.empty() && readDigits(s).count == s.size();
    };
    const bool aNumber = allDigits(a), bNumber = allDigits(b);
    if (aNumber != bNumber) return aNumber;
    if (aNumber) {
        const auto significant = [](std::string_view s) {
            const std::size_t lead = s.find_first_not_of('0');
            return lead == std::string_view::npos ? std::string_view() : s.substr(lead);
        };
        const std::string_view sa = significant(a), sb = significant(b);
        if (sa.size() != sb.size()) return sa.size() < sb.size();
        if (sa != sb) return sa < sb;
    }
    return a < b;
}

bool sortsDescending(StatisticsColumn column) {
    switch (column) {
        case StatisticsColumn::Count:
        case StatisticsColumn::Last:
        case StatisticsColumn::TotalDuration:
        case StatisticsColumn::LongestDuration:
            return true;
        default:
            return false;
    }
}

void sortStatistics(std::vector<AlarmStatistic>& alarms, StatisticsColumn column, bool descending) {
    const auto byColumn = [&](const AlarmStatistic& a, const AlarmStatistic& b) -> int {
        switch (column) {
            case StatisticsColumn::AlarmNo:
                if (a.alarmNo == b.alarmNo) return 0;
                return alarmNoLess(a.alarmNo, b.alarmNo) != descending ? -1 : 1;
            case StatisticsColumn::Count:
                return compareKnown(a.count, b.count, true, true, descending);
            case StatisticsColumn::First:
                return compareKnown(a.first, b.first, a.first >= 0, b.first >= 0, descending);
            case StatisticsColumn::Last:
                return compareKnown(a.last, b.last, a.last >= 0, b.last >= 0, descending);
            case StatisticsColumn::TotalDuration:
                return compareKnown(a.totalDuration, b.totalDuration, a.totalDuration >= 0,
                                    b.totalDuration >= 0, descending);
            case StatisticsColumn::LongestDuration:
                return compareKnown(a.longestDuration, b.longestDuration, a.longestDuration >= 0,
                                    b.longestDuration >= 0, descending);
            case StatisticsColumn::Text:
                return compareKnown(a.text, b.text, true, true, descending);
        }
        return 0;
    };
    std::stable_sort(alarms.begin(), alarms.end(),
                     [&](const AlarmStatistic& a, const AlarmStatistic& b) {
                         const int order = byColumn(a, b);
                         if (order != 0) return order < 0;
                         return alarmNoLess(a.alarmNo, b.alarmNo);
                     });
}

std::string statisticsCell(const AlarmStatistic& alarm, StatisticsColumn column) {
    switch (column) {
        case StatisticsColumn::AlarmNo:
            return alarm.alarmNo;
        case StatisticsColumn::Count:
            return std::to_string(alarm.count);
        case StatisticsColumn::First:
            return formatAlarmTime(alarm.first);
        case StatisticsColumn::Last:
            return formatAlarmTime(alarm.last);
        case StatisticsColumn::TotalDuration:
            return formatDuration(alarm.totalDuration);
        case StatisticsColumn::LongestDuration:
            return formatDuration(alarm.longestDuration);
        case StatisticsColumn::Text:
            return alarm.text;
    }
    return {};
}

std::string statisticsSummary(const LogStatistics& stats) {
    std::string text = std::to_string(stats.records) +
                       (stats.records == 1 ? " Eintrag, " : " Einträge, ") +
                       std::to_string(stats.alarms.size()) +
                       (stats.alarms.size() == 1 ? " Fehlernummer, Zeitraum: "
                                                 : " verschiedene Fehlernummern, Zeitraum: ");
    if (stats.spanStart < 0) return text + "unbekannt";
    return text + formatAlarmTime(stats.spanStart) + " bis " + formatAlarmTime(stats.spanEnd) +
           " (" + formatDuration(stats.spanEnd - stats.spanStart) + ")";
}

namespace {

ColumnTable statisticsTable(const LogStatistics& stats) {
    return {kStatisticsTitles, stats.alarms.size(),
            [&stats](std::size_t row, int column) {
                return statisticsCell(stats.alarms[row], static_cast<StatisticsColumn>(column));
            },
            [](int column) {
                const auto c = static_cast<StatisticsColumn>(column);
                return c == StatisticsColumn::Count || c == StatisticsColumn::TotalDuration ||
                       c == StatisticsColumn::LongestDuration;
            },
            static_cast<int>(StatisticsColumn::Text)};
}

}  // namespace

std::string formatStatisticsTable(const LogStatistics& stats, std::string_view lineEnd) {
    std::string out = formatAlignedTable(statisticsTable(stats), lineEnd);
    out += lineEnd;
    out += statisticsSummary(stats);
    out += lineEnd;
    return out;
}

std::string formatStatisticsCsv(const LogStatistics& stats) {
    return formatCsvTable(statisticsTable(stats));
}

}  // namespace karvelo
