// Arbitrary bytes read as an alarm-text file: every line with a double quote gives one
// entry, in file order, whose parts are taken from the line unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "viewer/core/error_texts.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const karvelo::LineList lines(std::string(reinterpret_cast<const char*>(data), size));
    const auto entries = karvelo::parseAlarmTexts(lines);
    std::size_t next = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const auto quote = line.find('"');
        const auto entry = karvelo::parseAlarmTextLine(line);
        if (quote == std::string_view::npos) {
            if (entry) __builtin_trap();
            continue;
        }
        if (!entry || next >= entries.size() || entries[next++] != *entry) __builtin_trap();
        // The number is the line's start up to (not including) its first blank.
        if (!line.starts_with(entry->alarmNo) || entry->alarmNo.find(' ') != std::string::npos) {
            __builtin_trap();
        }
        // The text follows the first quote directly and holds no quote itself.
        if (line.substr(quote + 1, entry->text.size()) != entry->text ||
            entry->text.find('"') != std::string::npos) {
            __builtin_trap();
        }
    }
    if (next != entries.size()) __builtin_trap();
    return 0;
}
