/*
 * Keeps the update schedule as two texts in the user's program key: the interval in days and the
 * date from which the automatic query is due. ensureUpdateSchedule writes the first values at the
 * first start; storedInterval and startingInterval give the interval the query opens with;
 * automaticQueryDue compares the stored date with today; writeSchedule stores the next interval
 * and date after a query.
 */
#include "viewer/update/update_schedule.hpp"

#include <algorithm>

#include "common/install_record.hpp"
#include "common/text.hpp"

namespace karvelo {

// Stops at the first key that neither exists nor can be created.
bool ensureUpdateSchedule(RegistryHelper& registry, const DateTime& today) {
    for (const std::string_view key : {record::kVendorKey, record::kProgramKey}) {
        if (registry.RegistryKeyExists(kCurrentUser, key) != 1 &&
            registry.RegistryCreateKey(kCurrentUser, key) != 1) {
            return false;
        }
    }
    const std::string date =
        registry.RegistryReadText(kCurrentUser, record::kProgramKey, kValueNextUpdateDate);
    registry.HelperLastError();
    // A stored date means the schedule exists, and nothing is touched, not even "Options0".
    if (!date.empty()) return true;
    registry.RegistryWriteText(kCurrentUser, record::kProgramKey, kValueNextUpdate, "-1");
    registry.RegistryWriteText(kCurrentUser, record::kProgramKey, kValueNextUpdateDate,
                               formatDateMask("%dd.%mm.%yyyy", today));
    // The switch lives in bit 0 of "Options0"; an absent word already has it off.
    const std::int32_t options =
        registry.RegistryReadNumber(kCurrentUser, record::kProgramKey, "Options0");
    // Bit 0 is cleared only when the word was read and has it set: 7 becomes 6.
    if (registry.HelperLastError().empty() && (options & 1)) {
        registry.RegistryWriteNumber(kCurrentUser, record::kProgramKey, "Options0", options & ~1);
    }
    return true;
}

// For example " -12x" gives -12, "+5" gives 5, "" gives 0.
std::int64_t numberOfText(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    // A number past any sane length stops growing instead of overflowing.
    const auto value =
        static_cast<std::int64_t>(readDigits(text.substr(at), 999999999999999LL).value);
    return negative ? -value : value;
}

std::int64_t storedInterval(RegistryHelper& registry) {
    const std::string text =
        registry.RegistryReadText(kCurrentUser, record::kProgramKey, kValueNextUpdate);
    registry.HelperLastError();
    return numberOfText(text);
}

int startingInterval(std::int64_t stored, bool switchOn) {
    if (!switchOn) return -1;
    // A stored -7 gives 21, 400 gives 365.
    if (stored < 0) return kDefaultInterval;
    return static_cast<int>(std::min<std::int64_t>(stored, kMaxInterval));
}

bool automaticQueryDue(RegistryHelper& registry, const DateTime& today) {
    // A negative interval means the automatic query is off, so it is never due whatever the date.
    if (storedInterval(registry) < 0) return false;
    const std::string date =
        registry.RegistryReadText(kCurrentUser, record::kProgramKey, kValueNextUpdateDate);
    registry.HelperLastError();
    // Today passes through the date mask, so its time of day is dropped: at 23:59:59 the query
    // stays due on its day.
    return readDateMask(date, kScheduleDateMask) <=
           readDateMask(formatDateMask(kScheduleDateMask, today), kScheduleDateMask);
}

void writeSchedule(RegistryHelper& registry, const DateTime& today, int intervalDays) {
    // The time of day is dropped, so the next date counts from midnight.
    const DateTime day{today.year, today.month, today.day};
    // Today 05.03.2013 plus 21 days gives 26.03.2013; an interval of -1 gives 04.03.2013.
    const DateTime next = dateFromValue(dateValue(day) + std::int64_t{intervalDays} * 86400);
    registry.RegistryWriteText(kCurrentUser, record::kProgramKey, kValueNextUpdate,
                               std::to_string(intervalDays));
    registry.RegistryWriteText(kCurrentUser, record::kProgramKey, kValueNextUpdateDate,
                               formatDateMask(kScheduleDateMask, next));
    registry.HelperLastError();
}

}  // namespace karvelo
