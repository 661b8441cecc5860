// Arbitrary bytes through the whole conversion: line splitting, parsing, converted text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/text.hpp"
#include "viewer/core/alarm_log.hpp"
#include "viewer/core/converted_text.hpp"

namespace {

// The line rules spelled out byte by byte: the fast splitter must agree with it.
std::vector<std::string> plainLines(std::string_view bytes) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n' && c != '\0') {
            lines.back() += c;
            continue;
        }
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        if (i + 1 < bytes.size()) lines.emplace_back();
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const karvelo::LineList lines{std::string(bytes)};
    const std::vector<std::string> expected = plainLines(bytes);
    if (lines.size() != expected.size() || lines.byteCount() != size) __builtin_trap();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != expected[i]) __builtin_trap();
    }
    // The same lines when split on two threads.
    const karvelo::LineList halves(std::string(bytes), 0);
    if (halves.size() != lines.size()) __builtin_trap();
    for (std::size_t i = 0; i < halves.size(); ++i) {
        if (halves[i] != lines[i]) __builtin_trap();
    }

    const karvelo::AlarmLog log = karvelo::parseAlarmLog(lines);
    if (log.head != lines[0]) __builtin_trap();
    // Running numbers count from 1 without gaps; the fields keep within their columns, the
    // trimmed ones have no outer blanks, and none carries a line terminator.
    for (std::size_t i = 0; i < log.records.size(); ++i) {
        const karvelo::AlarmRecord& r = log.records[i];
        if (r.runningNo != std::to_string(i + 1)) __builtin_trap();
        if (r.alarmNo.size() > 8 || r.come.size() > 8 + 3 + 8 || r.go.size() > 8 + 3 + 18)
            __builtin_trap();
        for (const std::string* field : {&r.alarmNo, &r.clear, &r.text}) {
            if (karvelo::trimSpaces(*field) != *field) __builtin_trap();
        }
        for (const std::string* field : {&r.alarmNo, &r.come, &r.go, &r.clear, &r.text}) {
            if (field->find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
                __builtin_trap();
        }
    }

    const std::string text = karvelo::formatConvertedText("C:\\Logs\\Alarmlog.com", log.records,
                                                          {2012, 12, 28, 9, 5, 7});
    // Every record is seven lines of at least 15 characters: the text cannot be shorter.
    if (text.size() < log.records.size() * 7 * 16) __builtin_trap();
    // The one-pass converter must give exactly the same bytes.
    if (karvelo::convertLogToText(lines, "C:\\Logs\\Alarmlog.com", {2012, 12, 28, 9, 5, 7}) !=
        text) {
        __builtin_trap();
    }
    // And when it converts in two parts on two threads.
    if (karvelo::convertLogToText(lines, "C:\\Logs\\Alarmlog.com", {2012, 12, 28, 9, 5, 7}, 0) !=
        text) {
        __builtin_trap();
    }
    return 0;
}
