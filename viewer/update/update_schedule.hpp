#pragma once
// The update schedule: two values in the user's settings key that say when the viewer asks
// the server again, with the switch of the automatic query in bit 0 of "Options0".
#include <cstdint>
#include <string>
#include <string_view>

#include "common/dates.hpp"
#include "common/registry_helper.hpp"

namespace karvelo {

inline constexpr std::string_view kValueNextUpdate =
    "NextUpDate";  // interval in days, decimal text
inline constexpr std::string_view kValueNextUpdateDate = "NextDateForUpDate";  // "%dd.%mm.%yyyy"

// Makes sure the user's settings key exists and, at the first start, writes the schedule:
// automatic query off ("-1", the switch in "Options0" bit 0 cleared) from today on.
// False when the key cannot be created; the viewer then ends without a message.
bool ensureUpdateSchedule(RegistryHelper& registry, const DateTime& today);

// The mask of "NextDateForUpDate".
inline constexpr std::string_view kScheduleDateMask = "%dd.%mm.%yyyy";
// The interval the result window offers when the user switches the query on.
inline constexpr int kDefaultInterval = 21;
inline constexpr int kMaxInterval = 365;

// A decimal text as a number, the way the schedule's texts are read: leading blanks skipped,
// an optional sign, the digits up to the first other character; 0 when there are none.
std::int64_t numberOfText(std::string_view text);

// The stored interval ("NextUpDate"); a missing value reads as 0.
std::int64_t storedInterval(RegistryHelper& registry);

// The interval the update query starts with: -1 while the switch is off; with the switch on,
// a stored -1 becomes 21. A stored text outside -1 ... 365 is brought into that range.
int startingInterval(std::int64_t stored, bool switchOn);

// Whether the automatic query is due when the main loop starts: the interval is 0 or more
// and the stored date ("%dd.%mm.%yyyy", a missing one reads as 01.01.1970) is not later than
// today.
bool automaticQueryDue(RegistryHelper& registry, const DateTime& today);

// Writes the interval and the date it makes due (today + interval days) after a query.
// Failures are not reported.
void writeSchedule(RegistryHelper& registry, const DateTime& today, int intervalDays);

}  // namespace karvelo
