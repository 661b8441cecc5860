// Arbitrary version texts: the number is 0 or nine digits that agree with the three
// groups, and the version text of a number reads back as that number.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "common/install_record.hpp"

namespace record = karvelo::record;

namespace {

std::int64_t fromGroups(const record::VersionGroups& g) {
    return std::int64_t{g.major} * 1000000 + g.minor * 1000 + g.build;
}

// "V001.000.015" and "V1.0.15" for 1000015.
void checkTextsOf(std::int64_t number) {
    const int major = static_cast<int>(number / 1000000),
              minor = static_cast<int>(number / 1000 % 1000),
              build = static_cast<int>(number % 1000);
    char text[32];
    for (const char* format : {"V%03d.%03d.%03d", "V%d.%d.%d", "Karvelo_V%d.%d.%d"}) {
        std::snprintf(text, sizeof text, format, major, minor, build);
        if (record::versionNumber(text) != number ||
            fromGroups(record::versionGroups(text)) != number) {
            __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::int64_t number = record::versionNumber(text);
    if (number < 0 || number > 999999999) __builtin_trap();
    if (fromGroups(record::versionGroups(text)) != number) __builtin_trap();
    checkTextsOf(number);
    // Any number, not only those the fuzzer managed to spell.
    std::uint64_t mixed = 14695981039346656037ull;
    for (std::size_t i = 0; i < size; ++i) mixed = (mixed ^ data[i]) * 1099511628211ull;
    checkTextsOf(static_cast<std::int64_t>(mixed % 1000000000));
    return 0;
}
