// Date masks both ways. Input: a mask, a line feed, a text.
// Reading: any text against this mask and the masks in use gives -1 or a date value that
// stands for a real date. Writing: a date written with the mask and read back with the
// same mask gives that date, with the fields the mask lacks at their start values.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/dates.hpp"

namespace {

using karvelo::DateTime;

void checkRead(std::string_view text, std::string_view mask) {
    const std::int64_t value = karvelo::readDateMask(text, mask);
    if (value != -1 && karvelo::dateValue(karvelo::dateFromValue(value)) != value) __builtin_trap();
}

bool hasToken(const std::string& lowerMask, std::string_view token) {
    return lowerMask.find(token) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto newline = input.find('\n');
    const std::string_view mask = input.substr(0, newline);
    const std::string_view text =
        newline == std::string_view::npos ? std::string_view{} : input.substr(newline + 1);

    checkRead(text, mask);
    for (const std::string_view inUse :
         {"%dd.%mm.%yyyy", "%dd.%mm.%yyyy - %hh:%ii:%ss", "%yyyy%mm%dd%hh%ii%ss",
          "%yyyy-%mm-%dd / %hh:%ii:%ss", "Day, %dd %mm %yyyy %hh:%ii:%ss GMT"}) {
        checkRead(input, inUse);
    }

    // A date from the input's bytes, impossible ones included (day 31 of a short month,
    // hour 24 and beyond), with years that both %yy and %yyyy carry.
    std::uint64_t mixed = 14695981039346656037ull;
    for (std::size_t i = 0; i < size; ++i) mixed = (mixed ^ data[i]) * 1099511628211ull;
    const auto take = [&mixed](int count) {
        const int v = static_cast<int>(mixed % static_cast<unsigned>(count));
        mixed /= static_cast<unsigned>(count);
        return v;
    };
    const DateTime date{1970 + take(100), 1 + take(12), 1 + take(31), take(26), take(62), take(62)};
    if (const auto value = karvelo::dateValue(date);
        value != -1 && karvelo::dateFromValue(value) != date) {
        __builtin_trap();
    }

    std::string lowerMask(mask);
    for (char& c : lowerMask) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    DateTime expected;
    if (hasToken(lowerMask, "%yy")) expected.year = date.year;
    if (hasToken(lowerMask, "%mm")) expected.month = date.month;
    if (hasToken(lowerMask, "%dd")) expected.day = date.day;
    if (hasToken(lowerMask, "%hh")) expected.hour = date.hour;
    if (hasToken(lowerMask, "%ii")) expected.minute = date.minute;
    if (hasToken(lowerMask, "%ss")) expected.second = date.second;
    const std::string written = karvelo::formatDateMask(mask, date);
    if (karvelo::readDateMask(written, mask) != karvelo::dateValue(expected)) __builtin_trap();
    return 0;
}
