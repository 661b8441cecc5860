/*
 * Table-driven tests that pin down the edge behaviour of the header-text helpers: splitting an
 * address, reading a Content-Length value, summarising a header, replacing by parallel lists and
 * reading an RFC 1123 date. Each case streams its input into the failure message, so a failing row
 * names itself. Several rows fix deliberate quirks rather than protocol rules, such as a value
 * starting two characters after the colon, so a change to the helpers must keep them or update the
 * rows.
 */
#include "viewer/update/http_text.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "common/dates.hpp"

namespace karvelo {
namespace {

// The port stays 80 for an empty port, one above 65535 (99999) and one with a non-digit (8x). The
// path never keeps the '/' that follows the host, and it is empty when no '/' follows.
TEST(SplitUrl, TakesHostPortAndPath) {
    struct Case {
        const char* url;
        const char* host;
        int port;
        const char* path;
    } cases[] = {
        {"http://www.example.com/download/setup_karvelo.exe", "www.example.com", 80,
         "download/setup_karvelo.exe"},
        {"http://127.0.0.1:8080/dlct/count.php?id=9", "127.0.0.1", 8080, "dlct/count.php?id=9"},
        {"http://example.com", "example.com", 80, ""},
        {"http://example.com:/a", "example.com", 80, "a"},
        {"http://example.com:99999/a", "example.com", 80, "a"},
        {"http://example.com:8x/a", "example.com", 80, "a"},
    };
    for (const auto& c : cases) {
        // port is compared with an int column, so the uint16_t field is widened before the
        // comparison.
        const UrlParts parts = splitUrl(c.url);
        EXPECT_EQ(parts.host, c.host) << c.url;
        EXPECT_EQ(parts.port, c.port) << c.url;
        EXPECT_EQ(parts.path, c.path) << c.url;
    }
}

TEST(ContentLengthOf, ReadsTheLastLineBeforeTheBlankLine) {
    // kMax is what an over-long number saturates to, so a caller can tell a value too large for 64
    // bits from a real one.
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    struct Case {
        const char* header;
        // The rows show that the name matches in any case, a later line wins, and a blank line
        // ends the search whether it is CR LF or LF. Unlike headerSummary, a last line without a
        // line end is still read.
        std::int64_t length;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 1234\r\n\r\n", 1234},
        {"HTTP/1.1 200 OK\r\ncontent-length: 77\r\n\r\n", 77},
        {"HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 5000\r\n\r\n", 5000},
        {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nContent-Length: 99\r\n", 10},
        {"HTTP/1.1 200 OK\nContent-Length: 10\n\nContent-Length: 99\n", 10},
        {"HTTP/1.1 200 OK\r\nDate: x\r\n\r\n", 0},
        {"", 0},
        {"Content-Length:1234\r\n", 234},  // the value starts two characters after the colon
        {"Content-Length: \t 42abc\r\n", 42},
        {"Content-Length: -7\r\n", -7},
        {"Content-Length: +7\r\n", 7},
        {"Content-Length\r\n", 0},
        {"Content-Length: 4294967296\r\n", 4294967296},
        {"Content-Length: 99999999999999999999999999\r\n", kMax},
        {"Content-Length: 12", 12},
    };
    for (const auto& c : cases) EXPECT_EQ(contentLengthOf(c.header), c.length) << c.header;
}

TEST(HeaderSummary, PicksStatusDateAndLength) {
    // The summary keeps whole lines, name included; headerLineValue is the step that strips the
    // name.
    const auto s = headerSummary(
        "HTTP/1.1 200 OK\r\nDate: Fri, 28 Dec 2012 09:00:00 GMT\r\n"
        "Last-Modified: Thu, 27 Dec 2012 10:11:12 GMT\r\nContent-Length: 812\r\n\r\n");
    EXPECT_EQ(s.status, "HTTP/1.1 200 OK");
    EXPECT_EQ(s.lastModified, "Last-Modified: Thu, 27 Dec 2012 10:11:12 GMT");
    EXPECT_EQ(s.contentLength, "Content-Length: 812");
    EXPECT_EQ(headerLineValue(s.lastModified), "Thu, 27 Dec 2012 10:11:12 GMT");
    EXPECT_EQ(headerLineValue(s.contentLength), "812");
}

// A leading CR LF makes the first line empty, so reading stops before anything is taken and all
// three fields stay empty. The lowercase "http/1.1" row shows that the "HTTP/" prefix is matched
// in any case.
TEST(HeaderSummary, CutsAtLineEndsAndDropsAnUnendedRest) {
    struct Case {
        const char* header;
        const char* status;
        const char* lastModified;
        // In the lone-LF row, the joined line both starts with "HTTP/" and names Content-Length,
        // so the one line fills the status and the length.
        const char* contentLength;
    } cases[] = {
        // The rest after the last line end is dropped.
        {"HTTP/1.0 404 Not Found\r\ncontent-length: 5\r\nLast-Modified: x",
         "HTTP/1.0 404 Not Found", "", "content-length: 5"},
        // A lone line feed does not end a line: the two lines are read as one.
        {"HTTP/1.0 200 OK\nContent-Length: 5\r\n\r\n", "HTTP/1.0 200 OK|Content-Length: 5", "",
         "HTTP/1.0 200 OK|Content-Length: 5"},
        // Reading stops at the first empty line.
        {"HTTP/1.1 200 OK\r\n\r\nContent-Length: 5\r\n", "HTTP/1.1 200 OK", "", ""},
        {"", "", "", ""},
        {"\r\nHTTP/1.1 200 OK\r\n", "", "", ""},
        // The status is the first line that starts with "HTTP/"; a line naming the protocol
        // elsewhere (a server's name, an address) is no status line.
        {"HTTP/1.1 100 Continue\r\nHTTP/1.1 200 OK\r\n\r\n", "HTTP/1.1 100 Continue", "", ""},
        {"HTTP/1.0 200 OK\r\nServer: SimpleHTTP/0.6 Python/3.11\r\nContent-Length: 5\r\n\r\n",
         "HTTP/1.0 200 OK", "", "Content-Length: 5"},
        {"HTTP/1.1 200 OK\r\nLink: <http://example.com/a>\r\nLast-Modified: x\r\n"
         "Last-Modified: y\r\n\r\n",
         "HTTP/1.1 200 OK", "Last-Modified: y", ""},
        {"Server: HTTPd\r\nhttp/1.1 404 Not Found\r\n\r\n", "http/1.1 404 Not Found", "", ""},
    };
    for (const auto& c : cases) {
        const auto s = headerSummary(c.header);
        EXPECT_EQ(s.status, c.status) << c.header;
        EXPECT_EQ(s.lastModified, c.lastModified) << c.header;
        EXPECT_EQ(s.contentLength, c.contentLength) << c.header;
    }
    // A line that ends at its colon gives the empty text rather than reading past its end.
    EXPECT_EQ(headerLineValue("Content-Length:"), "");
}

// Row "ab" traces the order: "a"→"b" gives "bb", then "bb"→"c" gives "c". In row "x;y", the field
// "y" has no replacement, so it is removed. An empty search list changes nothing.
TEST(ReplaceByLists, ReplacesFieldByField) {
    struct Case {
        const char* text;
        const char* search;
        const char* with;
        const char* separator;
        const char* result;
    } cases[] = {
        {"Tue, 15 Nov 1994", "Jan|Nov", "01|11", "|", "Tue, 15 11 1994"},
        {"aaa", "a", "b", "|", "bbb"},
        // Each field works on the text the fields before it left.
        {"ab", "a|bb", "b|c", "|", "c"},
        {"MAY may", "May", "05", "|", "MAY may"},
        {"x-y", "x;y", "1", ";", "1-"},
        {"abc", "", "z", "|", "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(replaceByLists(c.text, c.search, c.with, c.separator), c.result) << c.text;
}

// Blanks around the date are ignored. A leap day is accepted, while 30 February and hour 24 are
// refused. The RFC 850 form (full day name, dashes, two-digit year) is refused. Empty text gives
// 0, which differs from the -1 for a bad form.
TEST(ParseHttpDate, ReadsOnlyTheRfc1123Form) {
    struct Case {
        const char* text;
        std::int64_t value;
    } cases[] = {
        {"Tue, 15 Nov 1994 08:12:31 GMT", dateValue({1994, 11, 15, 8, 12, 31})},
        {"  Thu, 27 Dec 2012 10:11:12 GMT  ", dateValue({2012, 12, 27, 10, 11, 12})},
        {"Sat, 29 Feb 2020 23:59:59 GMT", dateValue({2020, 2, 29, 23, 59, 59})},
        {"Tuesday, 15-Nov-94 08:12:31 GMT", -1},
        {"Tue, 15", -1},
        {"Tue, ", -1},
        {"Tue, 30 Feb 2012 10:00:00 GMT", -1},
        {"Tue, 15 Nov 1994 24:00:00 GMT", -1},
        {"", 0},
        {"garbage", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(parseHttpDate(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace karvelo
