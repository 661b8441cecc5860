// The update's rules without a server: the decision, the countdown and what a search's
// result means.
#include <gtest/gtest.h>

#include "common/install_record.hpp"
#include "common/testing/memory_key_value_store.hpp"
#include "viewer/update/update_check.hpp"
#include "viewer/update/update_options.hpp"

namespace karvelo {
namespace {

// Every header this builds declares Content-Length 20000, so each case below expects that size;
// the Last-Modified line is left out when the text is empty.
std::string header(std::string_view lastModified) {
    std::string text = "HTTP/1.1 200 OK\r\n";
    if (!lastModified.empty()) text += "Last-Modified: " + std::string(lastModified) + "\r\n";
    return text + "Content-Length: 20000\r\n\r\n";
}

// The server's GMT time plus the 3600 seconds given to serverData is the local time in dateText;
// only a local date after the Versdat day recommends the update, and with no Versdat any dated
// server file does.
TEST(UpdateDecision, ComparesTheServerDateWithTheEndOfTheVersionDay) {
    struct Case {
        const char* name;
        const char* versdat;  // nullptr: not recorded
        const char* lastModified;
        bool recommended;
        const char* dateText;
    } cases[] = {
        // Local time is one hour ahead of the server's GMT.
        {"last second of the version day", "28.12.2012", "Fri, 28 Dec 2012 22:59:59 GMT", false,
         "28.12.2012 - 23:59:59"},
        {"first second after it", "28.12.2012", "Fri, 28 Dec 2012 23:00:01 GMT", true,
         "29.12.2012 - 00:00:01"},
        {"no Last-Modified", "28.12.2012", "", false, "01.01.1970 - 01:00:00"},
        {"no Versdat", nullptr, "Fri, 28 Dec 2012 22:59:59 GMT", true, "28.12.2012 - 23:59:59"},
        {"older server file", "28.12.2012", "Mon, 05 Nov 2012 10:00:00 GMT", false,
         "05.11.2012 - 11:00:00"},
    };
    // Each case gets a fresh store, so a Versdat written for one case never reaches the next, such
    // as the case without one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::MemoryKeyValueStore store;
        HelperError error;
        RegistryHelper registry(store, error);
        registry.RegistryCreateKey(kLocalMachine, record::kProgramKey);
        if (c.versdat) {
            registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "Versdat", c.versdat);
        }
        // For example, 22:59:59 GMT plus 3600 seconds is 23:59:59 on 28.12.2012, still the version
        // day, so no update is recommended; two seconds later it is 00:00:01 on the next day.
        const ServerData server = serverData(headerSummary(header(c.lastModified)), 3600);
        EXPECT_EQ(server.dateText, c.dateText);
        EXPECT_EQ(server.size, 20000);
        EXPECT_EQ(updateRecommended(installedData(registry), server), c.recommended);
    }
}

// 20000 / 1024 is 19.53125 and shows as 19.53; a header without Content-Length yields size 0.
TEST(UpdateDecision, ShowsTheSizeInKilobytes) {
    EXPECT_EQ(kByteText(20000), "19.53 kByte");
    EXPECT_EQ(kByteText(0), "0.00 kByte");
    EXPECT_EQ(serverData(headerSummary("HTTP/1.1 200 OK\r\n\r\n"), 0).size, 0);
}

// An empty failure text still means the search failed, only without a message, while std::nullopt
// alone means the server answered with the file; 404 and 403 both read as not found.
TEST(UpdateDecision, TellsWhatASearchFound) {
    struct Case {
        std::string result;
        std::optional<std::string> failure;
    } cases[] = {
        {"TimeOut", "TimeOut - Server nicht gefunden (2)."},
        {"TimeOut - break", ""},
        {"Abbruch vor Start", ""},
        {"", std::string(kNoAnswerText)},
        {"HTTP/1.1 404 Not Found\r\nContent-Length: 80\r\n\r\n", std::string(kNotFoundText)},
        {"HTTP/1.1 403 Forbidden\r\n\r\n", std::string(kNotFoundText)},
        {"HTTP/1.1 200 ok\r\nContent-Length: 80\r\n\r\n", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(searchFailure(c.result), c.failure) << c.result;
}

// The boundaries are checked on both sides: above 20 seconds green with black text, 11 to 20
// yellow, 10 and below red with white text.
TEST(UpdateSearch, CountdownTurnsYellowThenRed) {
    struct Case {
        int seconds;
        Rgb background, text;
    } cases[] = {
        {60, {0, 255, 0}, {0, 0, 0}},       {21, {0, 255, 0}, {0, 0, 0}},
        {20, {255, 255, 0}, {0, 0, 0}},     {11, {255, 255, 0}, {0, 0, 0}},
        {10, {255, 0, 0}, {255, 255, 255}}, {0, {255, 0, 0}, {255, 255, 255}},
    };
    for (const auto& c : cases) {
        const Countdown countdown = countdownFor(c.seconds);
        // The text shows the seconds in every colour range.
        EXPECT_EQ(countdown.text, "Timeout: " + std::to_string(c.seconds) + " Sekunden");
        EXPECT_EQ(countdown.background, c.background) << c.seconds;
        EXPECT_EQ(countdown.textColour, c.text) << c.seconds;
    }
}

}  // namespace
}  // namespace karvelo
