#include "viewer/core/log_comparison.hpp"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <utility>

#include "common/text.hpp"
#include "common/two_halves.hpp"
#include "viewer/core/column_table.hpp"

namespace karvelo {
namespace {

ComparedLog describe(const LogStatistics& stats, std::string_view name) {
    return {std::string(name), stats.records, stats.spanStart, stats.spanEnd};
}

// Ranks a value for sorting: known values first (in the direction asked), unknown last.
template <class T>
int compareKnown(const T& a, const T& b, bool aKnown, bool bKnown, bool descending) {
    if (aKnown != bKnown) return aKnown ? -1 : 1;
    if (!aKnown || a == b) return 0;
    return (a < b) != descending ? -1 : 1;
}

std::string logLine(std::string_view label, const ComparedLog& log) {
    std::string text = std::string(label) + log.name + " (" + std::to_string(log.records) +
                       (log.records == 1 ? " Eintrag, " : " Einträge, ");
    if (log.spanStart < 0) return text + "Zeitraum unbekannt)";
    return text + formatAlarmTime(log.spanStart) + " bis " + formatAlarmTime(log.spanEnd) + ")";
}

}  // namespace

namespace {

constexpr std::size_t kNoRecord = static_cast<std::size_t>(-1);

// The records whose first lines stand in a run of lines, counted straight from the lines'
// bytes by the rules of RecordParser: a record runs from its first line to the next one,
// its times are those of its last time line (a time line before the first record of the
// log belongs to it), its text is left in the lines (the key is its first line).
struct LinesCount {
    StatisticsCounter counter;
    AlarmTimeReader times;
    // A line, a record or the lines before the first record came near the reader's limit
    // (kMaxRecordBytes): the reader itself must count such a log, as it refuses it.
    bool nearLimit = false;
};

void countRecord(LinesCount& count, std::size_t first, std::string_view firstLine,
                 std::size_t colon, std::string_view times) {
    const RecordParts p = recordParts(0, firstLine, colon, times, {});
    const std::int64_t come = count.times.read(p.comeDate, p.comeTime);
    count.counter.add(count.counter.slotOf(p.alarmNo), come,
                      come >= 0 ? count.times.read(p.goDate, p.goTime) : -1, first);
}

// Counts the records whose first lines stand in [from, to); `to` is the end or the first
// line of a record. A run from 0 also reads the head and the lines before the first record.
LinesCount countLines(const LineList& lines, std::size_t from, std::size_t to) {
    LinesCount out;
    std::size_t open = kNoRecord, colon = 0;
    std::string_view openLine, times;
    // Bytes since the open record's first line (before it: since `from`), terminators
    // counted; they bound every length the reader limits.
    std::size_t bytes = 0;
    for (std::size_t i = from; i < to; ++i) {
        const std::string_view line = lines.inOrder(i);
        bytes += line.size() + 1;
        if (bytes > kMaxRecordBytes) {
            out.nearLimit = true;
            return out;
        }
        if (i < kFirstRecordLine) continue;
        const LogLine kind = classifyLogLine(line);
        if (kind.kind == LogLineKind::First) {
            if (open != kNoRecord) {
                countRecord(out, open, openLine, colon, times);
                times = {};
            }
            open = i;
            openLine = line;
            colon = kind.colon;
            bytes = line.size() + 1;
        } else if (kind.kind == LogLineKind::Time) {
            times = timePart(line);
        }
    }
    if (open != kNoRecord) countRecord(out, open, openLine, colon, times);
    return out;
}

// The alarm text of the record whose first line is `first`, joined from its lines.
std::string recordText(const LineList& lines, std::size_t first) {
    std::string joined(firstLineText(lines[first]));
    for (std::size_t i = first + 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const LogLineKind kind = classifyLogLine(line).kind;
        if (kind == LogLineKind::First) break;
        if (kind != LogLineKind::PassedOver) joined.append(continuedText(line));
    }
    return std::string(trimSpaces(joined));
}

// The whole log's count: a large log in two halves, the second on a thread of its own,
// split at a record's first line.
LinesCount countAllLines(const LineList& lines) {
    // Below this many lines a second thread costs more than it saves.
    constexpr std::size_t kParallelLines = 200'000;
    std::size_t split = lines.size();
    if (lines.size() >= kParallelLines) {
        for (split = lines.size() / 2; split < lines.size(); ++split) {
            if (classifyLogLine(lines[split]).kind == LogLineKind::First) break;
        }
    }
    if (split == lines.size()) return countLines(lines, 0, lines.size());

    // The halves share nothing but the lines, which neither changes.
    LinesCount all, later;
    inTwoHalves([&] { all = countLines(lines, 0, split); },
                [&] { later = countLines(lines, split, lines.size()); });
    if (all.nearLimit || later.nearLimit) {
        all.nearLimit = true;
        return all;
    }
    all.counter.append(later.counter);
    return all;
}

}  // namespace

LogStatistics statisticsOfLines(const LineList& lines) {
    const LinesCount count = countAllLines(lines);
    if (!count.nearLimit) {
        return count.counter.finish([&](std::uint64_t first) {
            return recordText(lines, static_cast<std::size_t>(first));
        });
    }
    StatisticsBuilder builder;
    forEachRecord(lines, [&](const RecordParts& p) { builder.add(p); });
    return builder.finish();
}

AlarmChange ComparedAlarm::change() const {
    if (before == 0) return AlarmChange::New;
    if (after == 0) return AlarmChange::Gone;
    if (after > before) return AlarmChange::More;
    return after < before ? AlarmChange::Fewer : AlarmChange::Same;
}

LogComparison compareLogs(const LogStatistics& first, const LogStatistics& second,
                          std::string_view firstName, std::string_view secondName) {
    LogComparison result;
    result.swapped =
        first.spanStart >= 0 && second.spanStart >= 0 && second.spanStart < first.spanStart;
    const LogStatistics& before = result.swapped ? second : first;
    const LogStatistics& after = result.swapped ? first : second;
    result.before = describe(before, result.swapped ? secondName : firstName);
    result.after = describe(after, result.swapped ? firstName : secondName);

    result.alarms.reserve(std::max(before.alarms.size(), after.alarms.size()));
    // Alarm number -> row; the views point into `before` and `after`, which outlive the map.
    std::unordered_map<std::string_view, std::size_t> rows;
    rows.reserve(before.alarms.size() + after.alarms.size());
    for (const AlarmStatistic& a : before.alarms) {
        rows.emplace(a.alarmNo, result.alarms.size());
        ComparedAlarm& row = result.alarms.emplace_back();
        row.alarmNo = a.alarmNo;
        row.before = a.count;
        row.durationBefore = a.totalDuration;
        row.text = a.text;
    }
    for (const AlarmStatistic& a : after.alarms) {
        const auto [found, added] = rows.emplace(a.alarmNo, result.alarms.size());
        ComparedAlarm& row = added ? result.alarms.emplace_back() : result.alarms[found->second];
        if (added) row.alarmNo = a.alarmNo;
        row.after = a.count;
        row.durationAfter = a.totalDuration;
        row.text = a.text;
    }
    sortComparison(result.alarms, CompareColumn::Difference, true);
    return result;
}

bool sortsDescending(CompareColumn column) {
    return column != CompareColumn::AlarmNo && column != CompareColumn::Text;
}

void sortComparison(std::vector<ComparedAlarm>& alarms, CompareColumn column, bool descending) {
    sortByColumnThenAlarmNo(
        alarms,
        [&](const ComparedAlarm& a, const ComparedAlarm& b, const AlarmNoKey& aKey,
            const AlarmNoKey& bKey) -> int {
            switch (column) {
                case CompareColumn::AlarmNo:
                    if (a.alarmNo == b.alarmNo) return 0;
                    return (aKey < bKey) != descending ? -1 : 1;
                case CompareColumn::Before:
                    return compareKnown(a.before, b.before, true, true, descending);
                case CompareColumn::After:
                    return compareKnown(a.after, b.after, true, true, descending);
                case CompareColumn::Difference:
                    return compareKnown(a.difference(), b.difference(), true, true, descending);
                case CompareColumn::DurationBefore:
                    return compareKnown(a.durationBefore, b.durationBefore, a.durationBefore >= 0,
                                        b.durationBefore >= 0, descending);
                case CompareColumn::DurationAfter:
                    return compareKnown(a.durationAfter, b.durationAfter, a.durationAfter >= 0,
                                        b.durationAfter >= 0, descending);
                case CompareColumn::Text:
                    return compareKnown(a.text, b.text, true, true, descending);
            }
            return 0;
        });
}

std::string comparisonCell(const ComparedAlarm& alarm, CompareColumn column) {
    switch (column) {
        case CompareColumn::AlarmNo:
            return alarm.alarmNo;
        case CompareColumn::Before:
            return std::to_string(alarm.before);
        case CompareColumn::After:
            return std::to_string(alarm.after);
        case CompareColumn::Difference:
            return std::to_string(alarm.difference());
        case CompareColumn::DurationBefore:
            return formatDuration(alarm.durationBefore);
        case CompareColumn::DurationAfter:
            return formatDuration(alarm.durationAfter);
        case CompareColumn::Text:
            return alarm.text;
    }
    return {};
}

std::string comparisonSummary(const LogComparison& comparison) {
    return logLine("vorher: ", comparison.before) + ";  " + logLine("nachher: ", comparison.after);
}

namespace {

ColumnTable comparisonTable(const LogComparison& comparison) {
    return {kCompareTitles, comparison.alarms.size(),
            [&comparison](std::size_t row, int column) {
                return comparisonCell(comparison.alarms[row], static_cast<CompareColumn>(column));
            },
            // Everything but the alarm number and the text is a number or a duration.
            [](int column) { return column != 0 && column != kCompareColumnCount - 1; },
            static_cast<int>(CompareColumn::Text)};
}

}  // namespace

std::string formatComparisonTable(const LogComparison& comparison, std::string_view lineEnd) {
    std::string out = formatAlignedTable(comparisonTable(comparison), lineEnd);
    out += lineEnd;
    out += logLine("vorher:  ", comparison.before);
    out += lineEnd;
    out += logLine("nachher: ", comparison.after);
    out += lineEnd;
    return out;
}

std::string formatComparisonCsv(const LogComparison& comparison) {
    return formatCsvTable(comparisonTable(comparison));
}

}  // namespace karvelo
