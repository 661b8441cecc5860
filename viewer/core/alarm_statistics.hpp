#pragma once
// Statistics of an alarm log: one line per alarm number with how often it came, when it
// came first and last, and how long it stood in total and at most.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "viewer/core/alarm_log.hpp"

namespace karvelo {

// Reads a come or go text of the table, "dd.mm.yy / hh:mm:ss" (a four-digit year is read
// as it stands, a two-digit one as 1980..2079), into a date value; -1 when the text is not
// such a time or names an impossible one.
std::int64_t readAlarmTime(std::string_view text);

// A date value as the table writes times: "dd.mm.yy / hh:mm:ss"; empty for -1.
std::string formatAlarmTime(std::int64_t value);

// A length of time in seconds as "h:mm:ss", from one day on as "d Tg h:mm:ss"; empty for
// a negative value (no duration known).
std::string formatDuration(std::int64_t seconds);

// One alarm number of the log.
struct AlarmStatistic {
    std::string alarmNo;
    std::size_t count = 0;
    std::int64_t first = -1;          // earliest readable come time; -1 when none
    std::int64_t last = -1;           // latest readable come time; -1 when none
    std::int64_t totalDuration = -1;  // seconds, over the records with a duration; -1: none
    std::int64_t longestDuration = -1;
    std::string text;  // of its latest occurrence (the last in the file when no time is readable)
};

struct LogStatistics {
    std::vector<AlarmStatistic> alarms;
    std::size_t records = 0;
    std::int64_t spanStart = -1;  // earliest readable time of the log; -1 when none
    std::int64_t spanEnd = -1;    // latest readable come or go time
};

// Collects the statistics record by record. A record's duration is go minus come; a record
// without a readable go time (or going before it came) counts, but adds no duration.
class StatisticsBuilder {
  public:
    void add(std::string_view alarmNo, std::string_view come, std::string_view go,
             std::string_view text);
    // A record as the log reader gives it, its date and time fields joined as the table
    // shows them ("dd.mm.yy / hh:mm:ss").
    void add(const RecordParts& record);
    // The statistics, sorted by count (highest first), then by alarm number.
    LogStatistics finish();

  private:
    // Looked up by a view: no text is made for the alarm number of every record.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    LogStatistics result_;
    std::string come_, go_;  // kept, so that joining the fields allocates once
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>>
        index_;  // alarm number -> entry
};

// The columns of the statistics, in their order.
enum class StatisticsColumn { AlarmNo, Count, First, Last, TotalDuration, LongestDuration, Text };
inline constexpr int kStatisticsColumnCount = 7;
inline constexpr const char* kStatisticsTitles[kStatisticsColumnCount] = {
    "Fehler-Nr.",  "Anzahl",        "erstes Auftreten", "letztes Auftreten",
    "Gesamtdauer", "längste Dauer", "Fehlertext"};

// The direction a column sorts in when it is chosen: counts, durations and the latest
// occurrence highest first, the others ascending.
bool sortsDescending(StatisticsColumn column);

// Sorts by one column; unknown times and durations go last in either direction, equal
// values keep the order of their alarm numbers.
void sortStatistics(std::vector<AlarmStatistic>& alarms, StatisticsColumn column, bool descending);

// Alarm numbers in numeric order when both are digits, else byte by byte (numbers first).
bool alarmNoLess(std::string_view a, std::string_view b);

// The text of one cell as shown.
std::string statisticsCell(const AlarmStatistic& alarm, StatisticsColumn column);

// The line below the table: records, distinct alarms, time span of the log.
std::string statisticsSummary(const LogStatistics& stats);

// The statistics as a text table with aligned columns, the summary line last; CR LF or
// LF line ends as asked.
std::string formatStatisticsTable(const LogStatistics& stats, std::string_view lineEnd);

// The statistics as CSV (see csv_export.hpp): the column titles, then one line per alarm.
std::string formatStatisticsCsv(const LogStatistics& stats);

}  // namespace karvelo
