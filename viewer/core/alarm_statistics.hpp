#pragma once
// Statistics of an alarm log: one line per alarm number with how often it came, when it
// came first and last, and how long it stood in total and at most.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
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

// The same for a record's date and time fields as the table joins them ("dd.mm.yy" and
// "hh:mm:ss" read as "dd.mm.yy / hh:mm:ss"), without joining them in the common case.
std::int64_t readAlarmTime(std::string_view date, std::string_view time);

// Reads record times as readAlarmTime does, keeping the start of the days it read: a log's
// records come day after day, so most dates were read a moment before.
class AlarmTimeReader {
  public:
    std::int64_t read(std::string_view text);
    std::int64_t read(std::string_view date, std::string_view time);

  private:
    struct Day {
        std::uint64_t packed = 0;  // the date's eight bytes (eight NULs: an impossible date)
        std::int64_t start = -1;   // its value at 00:00:00, -1 when impossible
    };
    static constexpr int kDayBits = 9;
    Day days_[1 << kDayBits];
};

// Counts records whose times are already read, per alarm number. An alarm's text is not
// copied record by record: each record names its text by a key of the caller's (a row, a
// line), and only the key of an alarm's latest occurrence is asked for its text, once, at
// the end. A record's duration is go minus come; a record without a readable come time
// reads no go time (pass -1), one without a readable go time (or going before it came)
// counts but adds no duration.
class StatisticsCounter {
  public:
    // The alarm's place in the count, made when the alarm number is new.
    std::size_t slotOf(std::string_view alarmNo) {
        if (alarmNo.size() > sizeof(std::uint64_t) || cells_.empty()) return slotOfOther(alarmNo);
        std::uint64_t packed = 0;
        for (std::size_t i = 0; i < alarmNo.size(); ++i)
            packed |= std::uint64_t{static_cast<unsigned char>(alarmNo[i])} << (8 * i);
        const auto length = static_cast<std::uint32_t>(alarmNo.size());
        const std::size_t mask = cells_.size() - 1;
        for (std::size_t i = cellIndex(packed, length);; i = (i + 1) & mask) {
            const Cell& cell = cells_[i];
            // An empty cell looks like the empty alarm number: it is told apart first.
            if (cell.slot == kEmpty) return slotOfOther(alarmNo);
            if (cell.packed == packed && cell.length == length) return cell.slot;
        }
    }
    // Counts a record of the alarm in `slot`; true when the record's text is now the
    // alarm's text.
    bool add(std::size_t slot, std::int64_t come, std::int64_t go, std::uint64_t textKey);
    // Adds the counts of `later`, whose records follow this one's in the file (the two
    // halves of a log counted apart give what one count of the whole log gives).
    void append(const StatisticsCounter& later);
    std::size_t records() const { return records_; }

    // The statistics, sorted by count (highest first), then by alarm number; `textOf(key)`
    // gives the text of the record of that key.
    template <class TextOf>
    LogStatistics finish(TextOf&& textOf) const {
        LogStatistics stats = counts();
        for (std::size_t i = 0; i < stats.alarms.size(); ++i)
            stats.alarms[i].text = textOf(tallies_[i].textKey);
        sortByCount(stats);
        return stats;
    }

  private:
    struct Tally {
        std::size_t count = 0;
        std::int64_t first = -1, last = -1, totalDuration = -1, longestDuration = -1;
        std::uint64_t textKey = 0;
    };
    // A long alarm number, or one not counted before.
    std::size_t slotOfOther(std::string_view alarmNo);
    void grow();
    // An alarm number of digits starts its search at its value: numbers near each other
    // (as a control's alarms are) lie in neighbouring cells, which keeps the cells read
    // for a log in few cache lines. Any other text starts at a hash of its bytes.
    std::size_t cellIndex(std::uint64_t packed, std::uint32_t length) const {
        if (length > 0) {
            // The digits moved to the word's high end, the bytes before them read as '0'.
            const unsigned shift = 8 * (8 - length);
            std::uint64_t x = (length == 8 ? packed : packed << shift) |
                              (length == 8 ? 0 : 0x3030303030303030u >> (64 - shift));
            const std::uint64_t ones = 0x0101010101010101u;
            if ((((x - 0x30 * ones) | (x + 0x46 * ones)) & 0x80 * ones) == 0) {
                x -= 0x30 * ones;  // eight digits, the first in the lowest byte
                x = (x * 10 + (x >> 8)) & 0x00FF00FF00FF00FFu;
                x = (x * 100 + (x >> 16)) & 0x0000FFFF0000FFFFu;
                x = (x * 10000 + (x >> 32)) & 0xFFFFFFFFu;
                return static_cast<std::size_t>(x) & (cells_.size() - 1);
            }
        }
        return static_cast<std::size_t>(((packed ^ length) * 0x9E3779B97F4A7C15u) >> cellShift_);
    }
    // Every alarm with its counts, in the order they first came, without texts.
    LogStatistics counts() const;
    static void sortByCount(LogStatistics& stats);

    // Open addressing over the alarm numbers of up to eight bytes (all a log's fixed
    // columns allow), the bytes packed into one word; longer ones in a map of their own.
    struct Cell {
        std::uint64_t packed = 0;
        std::uint32_t slot = kEmpty;
        std::uint32_t length = 0;
    };
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    std::vector<Cell> cells_;
    int cellShift_ = 64;  // 64 - log2 of the cells' count
    std::size_t shortAlarms_ = 0;
    std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> longAlarms_;
    std::vector<std::string> alarmNos_;  // per slot
    std::vector<Tally> tallies_;         // per slot
    std::size_t records_ = 0;
    std::int64_t spanStart_ = -1, spanEnd_ = -1;
};

// Collects the statistics record by record from texts as the table shows them.
class StatisticsBuilder {
  public:
    void add(std::string_view alarmNo, std::string_view come, std::string_view go,
             std::string_view text);
    // A record as the log reader gives it (its date and time fields read as the table
    // joins them, "dd.mm.yy / hh:mm:ss").
    void add(const RecordParts& record);
    // The statistics, sorted by count (highest first), then by alarm number.
    LogStatistics finish();

  private:
    void count(std::string_view alarmNo, std::int64_t come, std::int64_t go, std::string_view text);

    StatisticsCounter counter_;
    AlarmTimeReader times_;
    std::vector<std::string> texts_;  // the text of each alarm's latest occurrence so far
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

// An alarm number's place in that order, read once so that a sort compares it cheaply.
// Views into the number, which must outlive the key.
struct AlarmNoKey {
    explicit AlarmNoKey(std::string_view alarmNo);
    bool number;                   // all digits
    std::string_view significant;  // a number's digits without leading zeros
    std::string_view text;         // the whole alarm number
};
bool operator<(const AlarmNoKey& a, const AlarmNoKey& b);

// Sorts rows by `byColumn(a, b, keyOfA, keyOfB)` (negative, 0 or positive), rows the column
// ranks alike by alarm number; stable. Each row's alarm number is read once.
template <class Row, class ByColumn>
void sortByColumnThenAlarmNo(std::vector<Row>& rows, ByColumn&& byColumn) {
    std::vector<AlarmNoKey> keys;
    keys.reserve(rows.size());
    for (const Row& row : rows) keys.emplace_back(row.alarmNo);
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int ranked = byColumn(rows[a], rows[b], keys[a], keys[b]);
        if (ranked != 0) return ranked < 0;
        return keys[a] < keys[b];
    });
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    for (const std::size_t i : order) sorted.push_back(std::move(rows[i]));
    rows.swap(sorted);
}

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
