/*
 * Reads the HTTP text the client handles: an address split into host, port and path, the
 * Content-Length of a response header, the status, Last-Modified and Content-Length lines of a
 * header, and an HTTP date turned into a number. Header names are matched case-insensitively by
 * upper-casing each line with upperAnsi. No function here reports an error: bad input gives an
 * empty field, an unset port or 0. replaceByLists is the general list-driven search and replace
 * that parseHttpDate uses to turn month names into digits before readDateMask reads the date.
 */
#include "viewer/update/http_text.hpp"

#include <limits>
#include <vector>

#include "common/dates.hpp"
#include "common/text.hpp"

namespace karvelo {
namespace {

// Empty fields are kept, so "a||b" with "|" gives "a", "", "b"; an empty separator gives the whole
// text as one field. The field after the last separator is pushed before the loop ends.
std::vector<std::string_view> splitFields(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> fields;
    if (separator.empty()) {
        fields.push_back(text);
        return fields;
    }
    for (;;) {
        const auto at = text.find(separator);
        fields.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return fields;
        text.remove_prefix(at + separator.size());
    }
}

// Case-insensitive only when word is already upper case.
bool containsUpper(std::string_view line, std::string_view word) {
    return upperAnsi(line).find(word) != std::string::npos;
}

}  // namespace

UrlParts splitUrl(std::string_view url) {
    UrlParts parts;
    const auto scheme = url.find("://");
    // Without "://" the whole address is read as host, port and path.
    std::string_view rest = scheme == std::string_view::npos ? url : url.substr(scheme + 3);
    const auto slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    // The path excludes its leading slash; an address with no slash after the host leaves the path
    // empty.
    if (slash != std::string_view::npos) parts.path = rest.substr(slash + 1);
    const auto colon = authority.find(':');
    parts.host = authority.substr(0, colon);
    if (colon != std::string_view::npos) {
        const std::string_view digits = authority.substr(colon + 1);
        const Digits port = readDigits(digits, 65536);
        // A port is kept only when every character is a digit, there are at most five, and the
        // value is from 1 to 65535; "host:0", "host:8a" or "host:" leave the port as UrlParts
        // starts it.
        if (port.count == digits.size() && digits.size() <= 5 && port.value >= 1 &&
            port.value <= 65535) {
            parts.port = static_cast<std::uint16_t>(port.value);
        }
    }
    return parts;
}

// Every Content-Length line overwrites the length, so the last one before the blank line counts,
// and a header without one gives 0.
std::int64_t contentLengthOf(std::string_view header) {
    std::int64_t length = 0;
    while (!header.empty()) {
        const auto lf = header.find('\n');
        const std::string_view line = header.substr(0, lf);
        header = lf == std::string_view::npos ? std::string_view{} : header.substr(lf + 1);
        // The blank line that ends a header: whatever follows it is body, not header.
        if (line.empty() || line == "\r") break;
        if (!containsUpper(line, "CONTENT-LENGTH")) continue;
        const auto colon = line.find(':');
        // The value starts two characters after the colon, as after ": "; a line with less room
        // after its colon reads as 0. Further spaces and tabs are skipped.
        std::string_view value = colon == std::string_view::npos || colon + 2 > line.size()
                                     ? std::string_view{}
                                     : line.substr(colon + 2);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        bool negative = false;
        if (!value.empty() && (value.front() == '+' || value.front() == '-')) {
            // A sign is accepted, so "-5" gives -5; callers receive the negative length as it
            // stands.
            negative = value.front() == '-';
            value.remove_prefix(1);
        }
        const auto number = static_cast<std::int64_t>(
            readDigits(value, std::numeric_limits<std::int64_t>::max()).value);
        length = negative ? -number : number;
    }
    return length;
}

HeaderSummary headerSummary(std::string_view header) {
    // With CR and LF both turned into "|", a CRLF line end becomes "||": "HTTP/1.1 200 OK\r\nA:
    // b\r\n\r\n" splits into the status line and "A: b", then stops at the blank line's "||" at
    // position 0. A line ending only in LF gives a single "|" and is joined to the next line.
    std::string text(header);
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = '|';
    }
    HeaderSummary summary;
    std::string_view rest = text;
    for (;;) {
        const auto at = rest.find("||");
        // A split at position 0 is the blank line that ends a header; a last line with no line
        // ending after it is never read.
        if (at == std::string_view::npos || at == 0) break;
        const std::string_view line = rest.substr(0, at);
        rest.remove_prefix(at + 2);
        // Only the status line starts with the protocol name; other lines (Server, Link,
        // Location) may name it anywhere, and a later one must not replace the status.
        if (summary.status.empty() && upperAnsi(line.substr(0, 5)) == "HTTP/") {
            summary.status = line;
        }
        // A later Last-Modified or Content-Length line replaces an earlier one, unlike the status.
        if (containsUpper(line, "LAST-MODIFIED")) summary.lastModified = line;
        if (containsUpper(line, "CONTENT-LENGTH")) summary.contentLength = line;
    }
    return summary;
}

// The value starts two characters after the colon: "Last-Modified: x" gives "x"; a line without a
// colon or with less room after it gives the empty text.
std::string headerLineValue(std::string_view line) {
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || colon + 2 > line.size()) return {};
    return std::string(line.substr(colon + 2));
}

// Each search word replaces its match throughout the whole text before the next word is tried, so
// a later word can match inside an earlier replacement; a word without its replacement is removed.
std::string replaceByLists(std::string_view text, std::string_view search,
                           std::string_view replacements, std::string_view separator) {
    const auto words = splitFields(search, separator);
    const auto with = splitFields(replacements, separator);
    std::string result(text);
    for (std::size_t i = 0; i < words.size(); ++i) {
        // An empty word is skipped, because finding it would match at the same place without end.
        if (words[i].empty()) continue;
        const std::string_view replacement = i < with.size() ? with[i] : std::string_view{};
        std::string next;
        std::size_t from = 0;
        for (auto at = result.find(words[i]); at != std::string::npos;
             at = result.find(words[i], from)) {
            next.append(result, from, at - from);
            next += replacement;
            from = at + words[i].size();
        }
        next.append(result, from);
        result = std::move(next);
    }
    return result;
}

std::int64_t parseHttpDate(std::string_view text) {
    // "Sun, 06 Nov 1994 08:49:37 GMT" becomes "Sun, 06 11 1994 08:49:37 GMT", so the mask can read
    // the month as digits.
    const std::string numeric =
        replaceByLists(text, "Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec",
                       "01|02|03|04|05|06|07|08|09|10|11|12", "|");
    // A field past the end of a shortened text reads as one without digits, so a date cut
    // short before its month is impossible rather than silently the 1st of January.
    return readDateMask(trimSpaces(numeric), "Day, %dd %mm %yyyy %hh:%ii:%ss GMT",
                        MaskEnd::fieldsReadZero);
}

}  // namespace karvelo
