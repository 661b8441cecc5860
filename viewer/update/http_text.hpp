#pragma once
// Reading what the web server answers: the parts of an address, the values of a response
// header and the server's dates.
#include <cstdint>
#include <string>
#include <string_view>

namespace karvelo {

// The parts of "http://host[:port]/path" the client needs.
struct UrlParts {
    std::string host;         // after "://" up to the first ':' or '/' (or the end)
    std::uint16_t port = 80;  // the number after ':' behind the host; 80 when none or unreadable
    std::string path;         // everything after the first '/' behind "://", query included
};
UrlParts splitUrl(std::string_view url);

// The value of the last Content-Length line before the header's first empty line (lines end
// at LF; a blank line may keep its CR): the text
// two characters after its first ':', read as a decimal number (leading blanks and tabs
// skipped, an optional sign, digits up to the first non-digit); 0 when there is none.
// Values too large for 64 bits stop growing at the largest one, so a caller can refuse them.
std::int64_t contentLengthOf(std::string_view header);

// Status line, Last-Modified line and Content-Length line of a header (lines end at CR LF;
// a lone CR or LF stays inside its line as "|"); each is the empty text when absent. The
// status line is the first line that starts with "HTTP/"; of the other two, a later line of
// the same kind wins. Reading stops at the first empty line, and a last line without its
// line end is not read.
struct HeaderSummary {
    std::string status;
    std::string lastModified;
    std::string contentLength;
};
HeaderSummary headerSummary(std::string_view header);

// The value of a summary line: the text two characters after its first ':'.
std::string headerLineValue(std::string_view line);

// For every field i of `search`, replaces each occurrence (case-sensitive, left to right)
// by field i of `replacements`; the fields of both lists are separated by `separator`.
std::string replaceByLists(std::string_view text, std::string_view search,
                           std::string_view replacements, std::string_view separator);

// The date value of an RFC 1123 date ("Tue, 15 Nov 1994 08:12:31 GMT") as written, without
// a time-zone shift; -1 for any other form or a text cut short. An empty text gives 0.
std::int64_t parseHttpDate(std::string_view text);

}  // namespace karvelo
