// The parsers of a server's response header and of an address. Input: any bytes as the
// header (and as an address).
// Properties: the Content-Length is 0 when no line names it; every summary line is a line
// of the header that names its kind; a line's value is a tail of the line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/text.hpp"
#include "viewer/update/http_text.hpp"

namespace {

bool names(std::string_view line, std::string_view word) {
    return karvelo::upperAnsi(line).find(word) != std::string::npos;
}

void checkLine(const std::string& line, std::string_view word, const std::string& joined) {
    if (line.empty()) return;
    if (!names(line, word) || joined.find(line) == std::string::npos) __builtin_trap();
    const std::string value = karvelo::headerLineValue(line);
    if (value.size() > line.size() ||
        line.compare(line.size() - value.size(), value.size(), value) != 0) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view header(reinterpret_cast<const char*>(data), size);

    const std::int64_t length = karvelo::contentLengthOf(header);
    if (length != 0 && !names(header, "CONTENT-LENGTH")) __builtin_trap();

    std::string joined(header);
    for (char& c : joined) {
        if (c == '\r' || c == '\n') c = '|';
    }
    const auto summary = karvelo::headerSummary(header);
    checkLine(summary.status, "HTTP", joined);
    checkLine(summary.lastModified, "LAST-MODIFIED", joined);
    checkLine(summary.contentLength, "CONTENT-LENGTH", joined);

    const auto url = karvelo::splitUrl(header);
    if (url.port == 0 || url.host.find_first_of(":/") != std::string::npos) __builtin_trap();
    return 0;
}
