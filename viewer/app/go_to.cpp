/*
 * Turns a typed go-to entry into a GoToEntry and finds the shown row it leads to. parseGoToEntry
 * trims the text, takes pure digits as a running number, and reads anything else as a date and
 * time. The helpers digits, expect and skipBlanks advance one shared position and leave it
 * unchanged when they fail. goToRow maps a running number through the document's log-to-shown
 * mapping and scans the Kommen cells for a time; goToNotFound words the message when no row fits.
 */
#include "viewer/app/go_to.hpp"

#include <cctype>
#include <vector>

namespace karvelo {
namespace {

// Reads 1 ... `maxDigits` digits at `at`; nothing when there is no digit.
std::optional<int> digits(std::string_view text, std::size_t& at, std::size_t maxDigits,
                          std::size_t* count = nullptr) {
    const std::size_t start = at;
    int value = 0;
    // maxDigits caps the run, so with a cap of 2 "123" stops after "12" and leaves "3" for the
    // next check.
    while (at < text.size() && at - start < maxDigits &&
           std::isdigit(static_cast<unsigned char>(text[at]))) {
        value = value * 10 + (text[at] - '0');
        ++at;
    }
    if (at == start) return std::nullopt;
    // count is written only when at least one digit was read.
    if (count) *count = at - start;
    return value;
}

bool expect(std::string_view text, std::size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

void skipBlanks(std::string_view text, std::size_t& at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
}

bool leapYear(int year) {
    // Gregorian rule: 2012 and 2000 are leap years, 2013 and 1900 are not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysIn(int month, int year) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : kDays[month - 1];
}

// "dd.mm.yy[yy]" and an optional time ("hh:mm[:ss]", after blanks and perhaps a "/"),
// as yyyymmddhhmmss; the whole text must be used.
std::optional<std::int64_t> dateTime(std::string_view text, std::size_t at, bool timeNeeded) {
    std::size_t yearDigits = 0;
    const auto day = digits(text, at, 2);
    if (!day || !expect(text, at, '.')) return std::nullopt;
    const auto month = digits(text, at, 2);
    if (!month || !expect(text, at, '.')) return std::nullopt;
    auto year = digits(text, at, 4, &yearDigits);
    // "13.11.123" reads a three-digit year, 123, and is rejected here.
    if (!year || (yearDigits != 2 && yearDigits != 4)) return std::nullopt;
    // Pivot at 70: 12 becomes 2012, 69 becomes 2069, 70 becomes 1970, 99 becomes 1999.
    if (yearDigits == 2) *year += *year < 70 ? 2000 : 1900;
    // The month range is tested before daysIn, so kDays is never indexed outside 0 to 11.
    if (*month < 1 || *month > 12 || *day < 1 || *day > daysIn(*month, *year)) return std::nullopt;

    int hour = 0, minute = 0, second = 0;
    skipBlanks(text, at);
    if (at < text.size() && text[at] == '/') {
        ++at;
        skipBlanks(text, at);
    }
    // Anything left after the date and optional "/" must be a time.
    if (at < text.size()) {
        const auto h = digits(text, at, 2);
        if (!h || !expect(text, at, ':')) return std::nullopt;
        const auto m = digits(text, at, 2);
        if (!m) return std::nullopt;
        hour = *h;
        minute = *m;
        if (expect(text, at, ':')) {
            const auto s = digits(text, at, 2);
            if (!s) return std::nullopt;
            second = *s;
        }
        skipBlanks(text, at);
        // Only trailing blanks may follow the time; "24:00" and "08:60" fail the range checks
        // here.
        if (at != text.size() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    } else if (timeNeeded) {
        return std::nullopt;
    }
    // Packs the fields in decimal, for example 2012, 11, 13, 8, 15, 0 into 20121113081500; the
    // value exceeds 32 bits, hence int64.
    return ((((static_cast<std::int64_t>(*year) * 100 + *month) * 100 + *day) * 100 + hour) * 100 +
            minute) *
               100 +
           second;
}

std::string trimmed(std::string_view text) {
    std::size_t start = 0, end = text.size();
    while (start < end && (text[start] == ' ' || text[start] == '\t')) ++start;
    while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    return std::string(text.substr(start, end - start));
}

}  // namespace

GoToEntry parseGoToEntry(std::string_view typed) {
    const std::string text = trimmed(typed);
    if (text.empty()) return {};
    bool allDigits = true;
    for (const char c : text) allDigits = allDigits && std::isdigit(static_cast<unsigned char>(c));
    if (allDigits) {
        // Capping at 10 digits keeps the value far inside int64, so stoll cannot throw on the
        // all-digit text that reaches it.
        if (text.size() > 10) return {};
        const std::int64_t number = std::stoll(text);
        // "0" has no row, since running numbers start at 1.
        if (number < 1) return {};
        return {GoToEntry::Kind::RunningNumber, number, 0};
    }
    if (const auto time = dateTime(text, 0, false)) return {GoToEntry::Kind::Time, 0, *time};
    return {};
}

std::optional<std::int64_t> comeTime(std::string_view cell) {
    return dateTime(cell, 0, true);
}

std::optional<int> goToRow(const AlarmDocument& document, const GoToEntry& entry) {
    switch (entry.kind) {
        case GoToEntry::Kind::RunningNumber: {
            // Running numbers are the log's row positions from 1.
            if (entry.number > document.log().rowCount()) return std::nullopt;
            const int logRow = static_cast<int>(entry.number - 1);
            const int shown = document.shownRowFrom(logRow);
            // A hidden log row yields a shown position that is past the end or holds a different
            // log row, so both cases give nothing.
            if (shown >= document.rowCount() || document.logRow(shown) != logRow)
                return std::nullopt;
            return shown;
        }
        case GoToEntry::Kind::Time: {
            std::optional<int> best;
            std::int64_t bestTime = 0;
            // All shown rows are scanned, and rows without a time are skipped. The strict < keeps
            // the upper row among equal earliest times.
            for (int row = 0; row < document.rowCount(); ++row) {
                const auto time = comeTime(document.cell(row, 3));
                if (!time || *time < entry.time) continue;
                if (!best || *time < bestTime) {
                    best = row;
                    bestTime = *time;
                }
            }
            return best;
        }
        case GoToEntry::Kind::Invalid:
            break;
    }
    return std::nullopt;
}

std::string goToNotFound(const GoToEntry& entry, std::string_view typed) {
    if (entry.kind == GoToEntry::Kind::RunningNumber)
        return "Eine Zeile mit der laufenden Nummer " + std::to_string(entry.number) +
               " wird nicht angezeigt.";
    if (entry.kind == GoToEntry::Kind::Time)
        return "Keine Meldung kam am " + trimmed(typed) + " oder sp\xE4ter.";
    return std::string(kGoToInvalid);
}

}  // namespace karvelo
