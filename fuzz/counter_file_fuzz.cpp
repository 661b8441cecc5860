// The download counter's data file as the server delivers it. Input: an id line, a line
// feed, then the file.
// Properties: a line found shows its fields in the counter text; a line appended with the id
// is always found and wins.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "viewer/update/download_counter.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto newline = input.find('\n');
    const std::string_view idLine = input.substr(0, newline);
    const std::string_view file =
        newline == std::string_view::npos ? std::string_view{} : input.substr(newline + 1);

    const std::string id = karvelo::counterIdOf(idLine);
    const auto lookup = karvelo::findCounterLine(file, id);
    if (lookup.found !=
        (lookup.text.find(" Uhr / Anzahl der Downloads bisher: ") != std::string::npos)) {
        __builtin_trap();
    }
    if (id.find_first_of("\r\n|") != std::string::npos) return 0;
    const std::string withLine = std::string(file) + "\r\n" + id + "|7|d|t\r\n";
    const auto appended = karvelo::findCounterLine(withLine, id);
    if (!appended.found || appended.text != "d - t Uhr / Anzahl der Downloads bisher: 7")
        __builtin_trap();
    return 0;
}
