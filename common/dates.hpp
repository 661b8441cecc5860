#pragma once
// Calendar dates and times, date values and date masks.
#include <cstdint>
#include <string>
#include <string_view>

namespace karvelo {

// A calendar date and time as the clock shows it, without a time zone.
struct DateTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Whole seconds from 1970-01-01 00:00:00 to `dt` on the calendar, with no time-zone
// shift; -1 for an impossible date (day 0, month 13, 30 February, hour 24, ...).
std::int64_t dateValue(const DateTime& dt);

// The date and time of a date value (the inverse of dateValue for values >= 0).
DateTime dateFromValue(std::int64_t value);

// Replaces the tokens %yyyy, %yy, %mm, %dd, %hh, %ii, %ss (in any letter case) by the
// zero-padded fields of `dt`; every other character is copied.
std::string formatDateMask(std::string_view mask, const DateTime& dt);

// How a text is read against a mask. The first two give what a mask field finds past the
// end of the text: its start value (a short text reads as a date at the start of its
// fields), or no digits, which reads as 0. `exact` takes only a text that matches the mask
// whole: every ordinary mask character stands in the text as it is, every field has all its
// digits, and nothing follows.
enum class MaskEnd { fieldsKeepStart, fieldsReadZero, exact };

// The first two-digit year read as 19xx; %yy below it is 20xx.
inline constexpr int kDefaultYearPivot = 70;

// Reads `text` against `mask` from left to right: an ordinary mask character skips one
// character of the text, whatever it is (exact reading: must be that character); %dd %mm
// %hh %ii %ss read up to two digits, %yyyy up to four and %yy two (below `yearPivot` is
// 20xx, else 19xx). A field stops at the first non-digit and reads as 0 when it finds none
// there; past the end of the text a field does as `atEnd` says. Fields start at
// 1970-01-01 00:00:00; an empty text keeps them all (exact reading: matches no mask but
// the empty one). Returns the date value of the fields read (-1 when they form no
// possible date, or the text does not match an exact reading).
std::int64_t readDateMask(std::string_view text, std::string_view mask,
                          MaskEnd atEnd = MaskEnd::fieldsKeepStart,
                          int yearPivot = kDefaultYearPivot);

}  // namespace karvelo
