// The server's date (Last-Modified). Input: any text as a date.
// Properties: the value is -1 or stands for a real date (years before 1970 included); a date
// written in the server's form reads back as itself; the month names are replaced by their numbers
// and nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "common/dates.hpp"
#include "viewer/update/http_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::int64_t value = karvelo::parseHttpDate(text);
    if (value != -1 && karvelo::dateValue(karvelo::dateFromValue(value)) != value) __builtin_trap();

    const std::string replaced = karvelo::replaceByLists(text, "Jan|Feb|Mar", "01|02|03", "|");
    if (replaced.size() > text.size() || replaced.find("Jan") != std::string::npos)
        __builtin_trap();

    // A date from the input's bytes, written as the server writes it.
    std::uint64_t mixed = 1469598103934665603ull;
    for (std::size_t i = 0; i < size; ++i) mixed = (mixed ^ data[i]) * 1099511628211ull;
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const karvelo::DateTime date =
        karvelo::dateFromValue(static_cast<std::int64_t>(mixed % 4102444800ull));
    char written[64];
    std::snprintf(written, sizeof written, "Mon, %02d %s %04d %02d:%02d:%02d GMT", date.day,
                  kMonths[date.month - 1], date.year, date.hour, date.minute, date.second);
    if (karvelo::parseHttpDate(written) != karvelo::dateValue(date)) __builtin_trap();
    return 0;
}
