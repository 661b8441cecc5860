#include "common/dates.hpp"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "common/text.hpp"

namespace karvelo {
namespace {

bool isLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : days[m - 1];
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian calendar).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void appendPadded(std::string& out, int value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
    out += digits;
}

bool startsWithToken(std::string_view text, std::size_t at, std::string_view token) {
    if (text.size() - at < token.size()) return false;
    // Plain ASCII folding: the C library's tolower asks the locale for every character,
    // which made reading a million records' times slow.
    for (std::size_t i = 0; i < token.size(); ++i) {
        char c = text[at + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != token[i]) return false;
    }
    return true;
}

struct Token {
    std::string_view text;
    int DateTime::*field;
    int width;
};

// Longer tokens first so that %yyyy is not read as %yy followed by "yy".
constexpr Token kTokens[] = {
    {"%yyyy", &DateTime::year, 4}, {"%yy", &DateTime::year, 2}, {"%mm", &DateTime::month, 2},
    {"%dd", &DateTime::day, 2},    {"%hh", &DateTime::hour, 2}, {"%ii", &DateTime::minute, 2},
    {"%ss", &DateTime::second, 2},
};

// The token that starts at mask[i], if any.
const Token* tokenAt(std::string_view mask, std::size_t i) {
    if (mask[i] != '%') return nullptr;
    for (const auto& t : kTokens) {
        if (startsWithToken(mask, i, t.text)) return &t;
    }
    return nullptr;
}

}  // namespace

std::int64_t dateValue(const DateTime& dt) {
    if (dt.month < 1 || dt.month > 12 || dt.day < 1 || dt.day > daysInMonth(dt.year, dt.month) ||
        dt.hour < 0 || dt.hour > 23 || dt.minute < 0 || dt.minute > 59 || dt.second < 0 ||
        dt.second > 59) {
        return -1;
    }
    const std::int64_t days = daysFromCivil(dt.year, dt.month, dt.day);
    return days * 86400 + dt.hour * 3600 + dt.minute * 60 + dt.second;
}

DateTime dateFromValue(std::int64_t value) {
    std::int64_t days = value / 86400;
    std::int64_t secs = value % 86400;
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    // Inverse of daysFromCivil.
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    DateTime dt;
    dt.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    dt.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    dt.year = static_cast<int>(yoe + era * 400 + (dt.month <= 2));
    dt.hour = static_cast<int>(secs / 3600);
    dt.minute = static_cast<int>(secs / 60 % 60);
    dt.second = static_cast<int>(secs % 60);
    return dt;
}

std::string formatDateMask(std::string_view mask, const DateTime& dt) {
    std::string out;
    out.reserve(mask.size() + 8);
    for (std::size_t i = 0; i < mask.size();) {
        const Token* hit = tokenAt(mask, i);
        if (!hit) {
            out += mask[i++];
            continue;
        }
        const int value = dt.*(hit->field);
        appendPadded(out, hit->width == 2 && hit->field == &DateTime::year ? value % 100 : value,
                     hit->width);
        i += hit->text.size();
    }
    return out;
}

namespace {

// A mask taken apart once: each step a token or an ordinary character.
struct MaskStep {
    const Token* token;  // null for an ordinary character
    char literal;
};

// The steps of `mask`. The last mask is kept per thread: the statistics read a million
// times with one or two masks, and finding the tokens anew each time was most of the work.
const std::vector<MaskStep>& maskSteps(std::string_view mask) {
    thread_local std::string cached;
    thread_local std::vector<MaskStep> steps;
    thread_local bool made = false;
    if (made && cached == mask) return steps;
    steps.clear();
    for (std::size_t i = 0; i < mask.size();) {
        const Token* hit = tokenAt(mask, i);
        steps.push_back({hit, mask[i]});
        i += hit ? hit->text.size() : 1;
    }
    cached.assign(mask);
    made = true;
    return steps;
}

}  // namespace

std::int64_t readDateMask(std::string_view text, std::string_view mask, MaskEnd atEnd,
                          int yearPivot) {
    const bool exact = atEnd == MaskEnd::exact;
    DateTime dt;
    if (text.empty()) return exact && !mask.empty() ? -1 : dateValue(dt);
    std::size_t pos = 0;
    for (const MaskStep& step : maskSteps(mask)) {
        const Token* hit = step.token;
        if (!hit) {
            // An ordinary mask character skips one character, whatever it is, unless the
            // reading is exact.
            if (exact && (pos >= text.size() || text[pos] != step.literal)) return -1;
            ++pos;
            continue;
        }
        if (pos >= text.size() && atEnd == MaskEnd::fieldsKeepStart) continue;
        const auto width = static_cast<std::size_t>(hit->width);
        const Digits digits = readDigits(text.substr(std::min(pos, text.size())),
                                         std::numeric_limits<std::uint64_t>::max(), width);
        if (exact && digits.count != width) return -1;
        pos += digits.count;
        int value = static_cast<int>(digits.value);
        if (hit->field == &DateTime::year && hit->width == 2)
            value += value < yearPivot ? 2000 : 1900;
        dt.*(hit->field) = value;
    }
    if (exact && pos != text.size()) return -1;
    return dateValue(dt);
}

}  // namespace karvelo
