#pragma once
// "gehe zu ..." (Ctrl+G): what the user typed (a running number, or a date with or
// without a time) and the table row it leads to.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "viewer/app/alarm_document.hpp"

namespace karvelo {

inline constexpr std::string_view kGoToTitle = "gehe zu ...";
inline constexpr std::string_view kGoToHint =
    "Laufende Nummer oder Datum mit Uhrzeit (z. B. 13.11.12 08:15 oder 13.11.12):";
inline constexpr std::string_view kGoToInvalid =
    "Bitte eine laufende Nummer (z. B. 125) oder ein Datum\rmit Uhrzeit (z. B. 13.11.12 08:15) "
    "eingeben.";

struct GoToEntry {
    enum class Kind { Invalid, RunningNumber, Time };
    Kind kind = Kind::Invalid;
    std::int64_t number = 0;  // the running number
    std::int64_t time = 0;    // yyyymmddhhmmss
    friend bool operator==(const GoToEntry&, const GoToEntry&) = default;
};

// "125"; "13.11.12" (the day from 00:00); "13.11.12 08:15", "13.11.12 08:15:30" or
// "13.11.12 / 08:15" (the log's own form); a four-digit year is taken as well. Two-digit
// years are 2000 ... 2069 and 1970 ... 1999. Anything else, or an impossible date, is
// Invalid.
GoToEntry parseGoToEntry(std::string_view text);

// The "Kommen" cell of a row ("13.11.12 / 08:15:00") as yyyymmddhhmmss; nothing when it
// holds no date and time.
std::optional<std::int64_t> comeTime(std::string_view cell);

// The shown row the entry leads to, or nothing: for a running number the row that has it;
// for a time the record that came first at or after it (the earliest such time, the upper
// row among equal ones).
std::optional<int> goToRow(const AlarmDocument& document, const GoToEntry& entry);

// The message when no shown row fits the entry.
std::string goToNotFound(const GoToEntry& entry, std::string_view typed);

}  // namespace karvelo
