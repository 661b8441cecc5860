/*
 * Reads alarm times, counts alarms per alarm number and formats the results as cells, an aligned
 * text table or CSV. StatisticsBuilder turns each record's come and go times into seconds through
 * AlarmTimeReader, which caches the start of each date and falls back to readAlarmTime for any
 * other form. StatisticsCounter finds each alarm number's slot, in an open-addressing table for
 * numbers of up to eight bytes and in a map for longer ones. For each slot it tallies the count,
 * the first and last occurrence and the durations; append merges a counter of later records.
 * Negative times and durations mean unknown: they sort last and format as empty text.
 */
#include "viewer/core/alarm_statistics.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "common/dates.hpp"
#include "common/text.hpp"
#include "viewer/core/column_table.hpp"

namespace karvelo {
namespace {

// Zero-padded to `width` digits: padded(5, 2) is "05".
std::string padded(std::int64_t value, int width) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, static_cast<long long>(value));
    return buffer;
}

// Ranks a value for sorting: known values first (in the direction asked), unknown last.
template <class T>
int compareKnown(T a, T b, bool aKnown, bool bKnown, bool descending) {
    // Known values come before unknown ones in either direction; among known values, descending
    // flips the order. Example, descending with a = 5 and b = 3: (5 < 3) != true holds, so -1 and
    // 5 comes first.
    if (aKnown != bKnown) return aKnown ? -1 : 1;
    if (!aKnown || a == b) return 0;
    return (a < b) != descending ? -1 : 1;
}

}  // namespace

namespace {

// Two-digit years from 80 on are 19xx: the table's times reach back to 1980.
constexpr int kTableYearPivot = 80;

// Not the fixed form "dd.mm.yy" and "hh:mm:ss": the exact reader decides.
constexpr std::int64_t kNotFixedForm = -2;

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Two ASCII digits as a number; the callers have checked that both are digits.
inline int twoDigits(const char* p) {
    return (p[0] - '0') * 10 + (p[1] - '0');
}

// The common form of a record's time read directly: eight bytes of date, eight of time.
// What it accepts the exact reader reads the same way (two digits a field, the same
// separators, the same year pivot), and dateValue judges the fields for both.
std::int64_t readFixedForm(const char* date, const char* time) {
    // Checks the digits at positions 0, 1, 3, 4, 6 and 7 of both "dd.mm.yy" and "hh:mm:ss" in one
    // pass, then the separators.
    for (const int i : {0, 1, 3, 4, 6, 7}) {
        if (!isDigit(date[i]) || !isDigit(time[i])) return kNotFixedForm;
    }
    if (date[2] != '.' || date[5] != '.' || time[2] != ':' || time[5] != ':') return kNotFixedForm;
    int year = twoDigits(date + 6);
    // Pivot 80: "12" gives 2012, "85" gives 1985.
    year += year < kTableYearPivot ? 2000 : 1900;
    // The fields go to dateValue as year, month, day, hour, minute and second; the value ranges
    // are left to dateValue.
    return dateValue({year, twoDigits(date + 3), twoDigits(date), twoDigits(time),
                      twoDigits(time + 3), twoDigits(time + 6)});
}

}  // namespace

std::int64_t AlarmTimeReader::read(std::string_view text) {
    // Only the 19-character "dd.mm.yy / hh:mm:ss" is split into date and time for the cached path;
    // any other text goes to readAlarmTime.
    if (text.size() == 19 && text.substr(8, 3) == " / ")
        return read(text.substr(0, 8), text.substr(11));
    return readAlarmTime(text);
}

std::int64_t AlarmTimeReader::read(std::string_view date, std::string_view time) {
    if (date.size() != 8 || time.size() != 8) return readAlarmTime(date, time);
    std::uint64_t packed;
    // The eight date bytes become one integer, which both picks the cache entry and tells that
    // entry's date apart from others.
    std::memcpy(&packed, date.data(), sizeof packed);
    // Multiplying by the odd constant and keeping the top kDayBits bits spreads dates over the
    // cache; two dates that land on one entry simply replace each other.
    Day& day = days_[(packed * 0x9E3779B97F4A7C15u) >> (64 - kDayBits)];
    if (day.packed != packed) {
        day.packed = packed;
        // A date's start is read once, as its midnight, with the same checks as a full time; a
        // date not in the fixed form stores kNotFixedForm.
        day.start = readFixedForm(date.data(), "00:00:00");
    }
    const char* t = time.data();
    // Anything this path cannot take goes to readAlarmTime, which tries the fixed form again and
    // then the exact mask reader, so both paths give the same result.
    if (day.start == kNotFixedForm || !isDigit(t[0]) || !isDigit(t[1]) || t[2] != ':' ||
        !isDigit(t[3]) || !isDigit(t[4]) || t[5] != ':' || !isDigit(t[6]) || !isDigit(t[7])) {
        return readAlarmTime(date, time);
    }
    const int hour = twoDigits(t), minute = twoDigits(t + 3), second = twoDigits(t + 6);
    // The bounds of dateValue.
    if (day.start < 0 || hour > 23 || minute > 59 || second > 59) return -1;
    // Example: "08:15:30" adds 8 * 3600 + 15 * 60 + 30 = 29730 seconds to the day's start.
    return day.start + hour * 3600 + minute * 60 + second;
}

std::int64_t readAlarmTime(std::string_view text) {
    if (text.size() == 19 && text.substr(8, 3) == " / ") {
        // Only kNotFixedForm sends the text on to the mask reader, so a fixed-form text with a
        // field out of range keeps dateValue's result.
        const std::int64_t fixed = readFixedForm(text.data(), text.data() + 11);
        if (fixed != kNotFixedForm) return fixed;
    }
    // After trimming, 21 characters means a four-digit year ("dd.mm.yyyy / hh:mm:ss" is 10 + 3 +
    // 8); any other length uses the two-digit mask, which must match to the end.
    text = trimSpaces(text);
    return readDateMask(
        text, text.size() == 21 ? "%dd.%mm.%yyyy / %hh:%ii:%ss" : "%dd.%mm.%yy / %hh:%ii:%ss",
        MaskEnd::exact, kTableYearPivot);
}

std::int64_t readAlarmTime(std::string_view date, std::string_view time) {
    if (date.size() == 8 && time.size() == 8) {
        const std::int64_t fixed = readFixedForm(date.data(), time.data());
        if (fixed != kNotFixedForm) return fixed;
    }
    // One buffer per thread is reused for each joined time, and readAlarmTime reads it straight
    // away.
    thread_local std::string joined;
    joinDateTime(joined, date, time);
    return readAlarmTime(joined);
}

std::string formatAlarmTime(std::int64_t value) {
    // Unknown times give an empty cell.
    if (value < 0) return {};
    return formatDateMask("%dd.%mm.%yy / %hh:%ii:%ss", dateFromValue(value));
}

std::string formatDuration(std::int64_t seconds) {
    if (seconds < 0) return {};
    // Example: 90061 seconds is 1 day with 3661 left, giving "1 Tg 1:01:01"; hours are not padded,
    // minutes and seconds are.
    const std::int64_t days = seconds / 86400;
    const std::int64_t rest = seconds % 86400;
    std::string text = days > 0 ? std::to_string(days) + " Tg " : std::string();
    text +=
        std::to_string(rest / 3600) + ":" + padded(rest / 60 % 60, 2) + ":" + padded(rest % 60, 2);
    return text;
}

void StatisticsCounter::grow() {
    constexpr int kFirstBits = 6;
    // The first growth makes 64 cells (shift 58); each later one lowers the shift by one and so
    // doubles the cells, since the size is 2 to the power 64 - cellShift_.
    cellShift_ = cells_.empty() ? 64 - kFirstBits : cellShift_ - 1;
    std::vector<Cell> old(std::size_t{1} << (64 - cellShift_));
    // old takes the previous cells, and cells_ the new, empty, larger table.
    old.swap(cells_);
    const std::size_t mask = cells_.size() - 1;
    for (const Cell& cell : old) {
        if (cell.slot == kEmpty) continue;
        // Each used cell is placed again by linear probing from its hash in the new size; its slot
        // stays, so the tallies are untouched.
        std::size_t i = cellIndex(cell.packed, cell.length);
        while (cells_[i].slot != kEmpty) i = (i + 1) & mask;
        cells_[i] = cell;
    }
}

std::size_t StatisticsCounter::slotOfOther(std::string_view alarmNo) {
    // A new alarm number gets the next tally index as its slot, and its text is kept in alarmNos_
    // at the same index.
    const auto newSlot = [&] {
        const std::size_t slot = tallies_.size();
        alarmNos_.emplace_back(alarmNo);
        tallies_.emplace_back();
        return slot;
    };
    // Numbers longer than eight bytes do not fit one packed word, so they are looked up by their
    // text in longAlarms_.
    if (alarmNo.size() > sizeof(std::uint64_t)) {
        const auto found = longAlarms_.find(alarmNo);
        if (found != longAlarms_.end()) return found->second;
        const std::size_t slot = newSlot();
        longAlarms_.emplace(std::string(alarmNo), static_cast<std::uint32_t>(slot));
        return slot;
    }
    std::uint64_t packed = 0;
    // Byte i goes to bits 8i to 8i + 7. The length is stored beside the packed value, because
    // numbers that differ only by trailing zero bytes pack alike.
    for (std::size_t i = 0; i < alarmNo.size(); ++i)
        packed |= std::uint64_t{static_cast<unsigned char>(alarmNo[i])} << (8 * i);
    const auto length = static_cast<std::uint32_t>(alarmNo.size());
    // At most half the cells in use, so that a search ends soon at an empty one.
    if ((shortAlarms_ + 1) * 2 > cells_.size()) grow();
    const std::size_t mask = cells_.size() - 1;
    // The search ends at the matching cell or at an empty one, and an empty one exists because at
    // most half the cells are in use.
    for (std::size_t i = cellIndex(packed, length);; i = (i + 1) & mask) {
        Cell& cell = cells_[i];
        if (cell.slot == kEmpty) {
            const std::size_t slot = newSlot();
            cell = {packed, static_cast<std::uint32_t>(slot), length};
            ++shortAlarms_;
            return slot;
        }
        if (cell.packed == packed && cell.length == length) return cell.slot;
    }
}

bool StatisticsCounter::add(std::size_t slot, std::int64_t come, std::int64_t go,
                            std::uint64_t textKey) {
    // Every record counts, readable time or not.
    ++records_;
    Tally& a = tallies_[slot];
    ++a.count;
    bool takesText = false;
    if (come >= 0) {
        // A negative first or last means no readable come time so far.
        if (a.first < 0 || come < a.first) a.first = come;
        // Equal times: the later record in the file is the later occurrence.
        if (come >= a.last) {
            a.last = come;
            takesText = true;
        }
        if (spanStart_ < 0 || come < spanStart_) spanStart_ = come;
        // The span end also takes the go time; an unreadable (negative) go changes nothing, since
        // come is already in the max.
        spanEnd_ = std::max({spanEnd_, come, go});
        // A duration counts only when go is known and not before come; an unknown (negative) total
        // is taken as 0 before the first duration is added.
        if (go >= come) {
            const std::int64_t duration = go - come;
            a.totalDuration = std::max<std::int64_t>(a.totalDuration, 0) + duration;
            a.longestDuration = std::max(a.longestDuration, duration);
        }
    } else {
        // Without any readable time the last record in the file gives the text.
        takesText = a.last < 0;
    }
    // On true the caller stores this record's text; textKey records which text that is.
    if (takesText) a.textKey = textKey;
    return takesText;
}

// Merges a counter of records that come after this counter's records in the file. Sums, minimums,
// maximums and the text rule combine as adding those records after these would.
void StatisticsCounter::append(const StatisticsCounter& later) {
    records_ += later.records_;
    if (later.spanStart_ >= 0 && (spanStart_ < 0 || later.spanStart_ < spanStart_))
        spanStart_ = later.spanStart_;
    spanEnd_ = std::max(spanEnd_, later.spanEnd_);
    for (std::size_t j = 0; j < later.tallies_.size(); ++j) {
        const Tally& b = later.tallies_[j];
        // The later counter's slots are looked up here by alarm number, because the two counters
        // number their slots independently.
        Tally& a = tallies_[slotOf(later.alarmNos_[j])];
        // The later half's latest occurrence wins a tie, as the later record does.
        if (b.last >= 0 ? b.last >= a.last : a.last < 0) a.textKey = b.textKey;
        a.count += b.count;
        if (b.first >= 0 && (a.first < 0 || b.first < a.first)) a.first = b.first;
        a.last = std::max(a.last, b.last);
        if (b.totalDuration >= 0)
            a.totalDuration = std::max<std::int64_t>(a.totalDuration, 0) + b.totalDuration;
        a.longestDuration = std::max(a.longestDuration, b.longestDuration);
    }
}

// Alarms come out in slot order, the order in which their numbers first appeared; texts are not
// filled in here.
LogStatistics StatisticsCounter::counts() const {
    LogStatistics stats;
    stats.records = records_;
    stats.spanStart = spanStart_;
    stats.spanEnd = spanEnd_;
    stats.alarms.resize(tallies_.size());
    for (std::size_t i = 0; i < tallies_.size(); ++i) {
        const Tally& t = tallies_[i];
        AlarmStatistic& a = stats.alarms[i];
        a.alarmNo = alarmNos_[i];
        a.count = t.count;
        a.first = t.first;
        a.last = t.last;
        a.totalDuration = t.totalDuration;
        a.longestDuration = t.longestDuration;
    }
    return stats;
}

void StatisticsCounter::sortByCount(LogStatistics& stats) {
    sortStatistics(stats.alarms, StatisticsColumn::Count, true);
}

void StatisticsBuilder::count(std::string_view alarmNo, std::int64_t come, std::int64_t go,
                              std::string_view text) {
    // The text key passed to the counter is the slot itself, so texts_ holds one text per slot.
    const std::size_t slot = counter_.slotOf(alarmNo);
    if (slot >= texts_.size()) texts_.resize(slot + 1);
    // Only a record that becomes the alarm's latest occurrence (or, with no readable times, its
    // last record) overwrites the stored text.
    if (counter_.add(slot, come, go, slot)) texts_[slot].assign(text);
}

void StatisticsBuilder::add(std::string_view alarmNo, std::string_view come, std::string_view go,
                            std::string_view text) {
    const std::int64_t comeTime = times_.read(come);
    // The go time is read only when the come time is readable, since add() ignores it otherwise.
    count(alarmNo, comeTime, comeTime >= 0 ? times_.read(go) : -1, text);
}

void StatisticsBuilder::add(const RecordParts& record) {
    // The date and time parts are read separately, so no joined string is built.
    const std::int64_t comeTime = times_.read(record.comeDate, record.comeTime);
    count(record.alarmNo, comeTime, comeTime >= 0 ? times_.read(record.goDate, record.goTime) : -1,
          record.text);
}

LogStatistics StatisticsBuilder::finish() {
    // Each slot's text is moved out by its key; then the counter and the texts are reset, so the
    // builder starts empty again.
    LogStatistics done =
        counter_.finish([this](std::uint64_t slot) { return std::move(texts_[slot]); });
    counter_ = {};
    texts_.clear();
    return done;
}

// number holds only for a non-empty alarm number of digits alone; significant drops leading zeros,
// so "00700" gives "700".
AlarmNoKey::AlarmNoKey(std::string_view alarmNo) : number(!alarmNo.empty()), text(alarmNo) {
    for (const char c : alarmNo) {
        if (c < '0' || c > '9') {
            number = false;
            break;
        }
    }
    if (number) {
        const std::size_t lead = alarmNo.find_first_not_of('0');
        if (lead != std::string_view::npos) significant = alarmNo.substr(lead);
    }
}

bool operator<(const AlarmNoKey& a, const AlarmNoKey& b) {
    // Numbers sort before other alarm numbers. Among numbers a shorter significant part is
    // smaller, so "99" < "100" without any conversion; equal lengths compare digit by digit.
    if (a.number != b.number) return a.number;
    if (a.number) {
        if (a.significant.size() != b.significant.size())
            return a.significant.size() < b.significant.size();
        if (a.significant != b.significant) return a.significant < b.significant;
    }
    // Equal significant parts, and all non-numbers, fall back to the full text, so "007" comes
    // before "7".
    return a.text < b.text;
}

bool alarmNoLess(std::string_view a, std::string_view b) {
    return AlarmNoKey(a) < AlarmNoKey(b);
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
    sortByColumnThenAlarmNo(
        alarms,
        [&](const AlarmStatistic& a, const AlarmStatistic& b, const AlarmNoKey& aKey,
            const AlarmNoKey& bKey) -> int {
            switch (column) {
                case StatisticsColumn::AlarmNo:
                    // Equal alarm numbers compare equal; others follow AlarmNoKey order, flipped
                    // when descending.
                    if (a.alarmNo == b.alarmNo) return 0;
                    return (aKey < bKey) != descending ? -1 : 1;
                case StatisticsColumn::Count:
                    // Counts and texts are always known. Times and durations are known only when
                    // non-negative, so unknown ones go last in either direction.
                    return compareKnown(a.count, b.count, true, true, descending);
                case StatisticsColumn::First:
                    return compareKnown(a.first, b.first, a.first >= 0, b.first >= 0, descending);
                case StatisticsColumn::Last:
                    return compareKnown(a.last, b.last, a.last >= 0, b.last >= 0, descending);
                case StatisticsColumn::TotalDuration:
                    return compareKnown(a.totalDuration, b.totalDuration, a.totalDuration >= 0,
                                        b.totalDuration >= 0, descending);
                case StatisticsColumn::LongestDuration:
                    return compareKnown(a.longestDuration, b.longestDuration,
                                        a.longestDuration >= 0, b.longestDuration >= 0, descending);
                case StatisticsColumn::Text:
                    return compareKnown(a.text, b.text, true, true, descending);
            }
            return 0;
        });
}

std::string statisticsCell(const AlarmStatistic& alarm, StatisticsColumn column) {
    switch (column) {
        case StatisticsColumn::AlarmNo:
            return alarm.alarmNo;
        case StatisticsColumn::Count:
            return std::to_string(alarm.count);
        case StatisticsColumn::First:
            // Negative times and durations give empty cells.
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
    // Singular or plural by count: 3 records of 2 numbers give "3 Einträge, 2 verschiedene
    // Fehlernummern, Zeitraum: ".
    std::string text = std::to_string(stats.records) +
                       (stats.records == 1 ? " Eintrag, " : " Einträge, ") +
                       std::to_string(stats.alarms.size()) +
                       (stats.alarms.size() == 1 ? " Fehlernummer, Zeitraum: "
                                                 : " verschiedene Fehlernummern, Zeitraum: ");
    // A negative span start means no record had a readable come time.
    if (stats.spanStart < 0) return text + "unbekannt";
    return text + formatAlarmTime(stats.spanStart) + " bis " + formatAlarmTime(stats.spanEnd) +
           " (" + formatDuration(stats.spanEnd - stats.spanStart) + ")";
}

namespace {

// The table holds stats by reference, so it is used only while stats lives, as in the two
// functions below. The column predicate is true for Count and the two durations; the last argument
// is the Text column's index.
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

// The aligned table, an empty line, then the summary, each ended by lineEnd.
std::string formatStatisticsTable(const LogStatistics& stats, std::string_view lineEnd) {
    std::string out = formatAlignedTable(statisticsTable(stats), lineEnd);
    out += lineEnd;
    out += statisticsSummary(stats);
    out += lineEnd;
    return out;
}

// The CSV holds the table alone, without the summary.
std::string formatStatisticsCsv(const LogStatistics& stats) {
    return formatCsvTable(statisticsTable(stats));
}

}  // namespace karvelo
