#pragma once
// Two alarm logs side by side, per alarm number: how often it came in the earlier and in
// the later log, and how long it stood. A technician reads the log before and after a
// repair (or of two machines of the same kind) and sees which alarms are new, which are
// gone and which come more or less often.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/core/alarm_log.hpp"
#include "viewer/core/alarm_statistics.hpp"

namespace karvelo {

// What became of an alarm in the later log.
enum class AlarmChange { New, Gone, More, Fewer, Same };

struct ComparedAlarm {
    std::string alarmNo;
    std::size_t before = 0;            // count in the earlier log
    std::size_t after = 0;             // count in the later log
    std::int64_t durationBefore = -1;  // seconds; -1: none (absent, or no go time readable)
    std::int64_t durationAfter = -1;
    std::string text;  // of the latest occurrence in the later log, else in the earlier

    std::int64_t difference() const {
        return static_cast<std::int64_t>(after) - static_cast<std::int64_t>(before);
    }
    AlarmChange change() const;
};

// One of the two logs, for the line below the table.
struct ComparedLog {
    std::string name;
    std::size_t records = 0;
    std::int64_t spanStart = -1;
    std::int64_t spanEnd = -1;
};

struct LogComparison {
    ComparedLog before, after;
    // True when the log given second turned out to be the earlier one.
    bool swapped = false;
    std::vector<ComparedAlarm> alarms;
};

// The statistics of a log read into lines, record by record, without a table (the second
// log of a comparison is read only for them).
LogStatistics statisticsOfLines(const LineList& lines);

// Compares two logs given in the order the user named them. The earlier log is the one
// whose earliest readable come time is earlier; when only one or neither has a readable
// time, or both start at the same second, the first stays the earlier. One row per alarm
// number of either log, sorted by the difference (highest first), then by alarm number.
LogComparison compareLogs(const LogStatistics& first, const LogStatistics& second,
                          std::string_view firstName = {}, std::string_view secondName = {});

enum class CompareColumn {
    AlarmNo,
    Before,
    After,
    Difference,
    DurationBefore,
    DurationAfter,
    Text
};
inline constexpr int kCompareColumnCount = 7;
inline constexpr const char* kCompareTitles[kCompareColumnCount] = {
    "Fehler-Nr.",          "vorher",    "nachher", "Differenz", "Gesamtdauer vorher",
    "Gesamtdauer nachher", "Fehlertext"};

// The direction a column sorts in when it is chosen: counts, the difference and the
// durations highest first, the alarm number and the text ascending.
bool sortsDescending(CompareColumn column);

// Sorts by one column; unknown durations go last in either direction, equal values keep
// the order of their alarm numbers.
void sortComparison(std::vector<ComparedAlarm>& alarms, CompareColumn column, bool descending);

// The text of one cell as shown.
std::string comparisonCell(const ComparedAlarm& alarm, CompareColumn column);

// The line below the table: each log's name, records and time span.
std::string comparisonSummary(const LogComparison& comparison);

// The comparison as a text table with aligned columns, the summary last.
std::string formatComparisonTable(const LogComparison& comparison, std::string_view lineEnd);

// The comparison as CSV (see csv_export.hpp): the column titles, then one line per alarm.
std::string formatComparisonCsv(const LogComparison& comparison);

}  // namespace karvelo
