// The update's rules without a server: the decision, the schedule, the countdown and what a
// search's result means.
#include <gtest/gtest.h>

#include "common/install_record.hpp"
#include "common/testing/memory_key_value_store.hpp"
#include "viewer/update/update_check.hpp"
#include "viewer/update/update_schedule.hpp"

namespace karvelo {
namespace {

std::string header(std::string_view lastModified) {
    std::string text = "HTTP/1.1 200 OK\r\n";
    if (!lastModified.empty()) text += "Last-Modified: " + std::string(lastModified) + "\r\n";
    return text + "Content-Length: 20000\r\n\r\n";
}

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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::MemoryKeyValueStore store;
        HelperError error;
        RegistryHelper registry(store, error);
        registry.RegistryCreateKey(kLocalMachine, record::kProgramKey);
        if (c.versdat) {
            registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "Versdat", c.versdat);
        }
        const ServerData server = serverData(headerSummary(header(c.lastModified)), 3600);
        EXPECT_EQ(server.dateText, c.dateText);
        EXPECT_EQ(server.size, 20000);
        EXPECT_EQ(updateRecommended(installedData(registry), server), c.recommended);
    }
}

TEST(UpdateDecision, ShowsTheSizeInKilobytes) {
    EXPECT_EQ(sizeText(20000), "19.53 kByte");
    EXPECT_EQ(sizeText(0), "0.00 kByte");
    EXPECT_EQ(serverData(headerSummary("HTTP/1.1 200 OK\r\n\r\n"), 0).size, 0);
}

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
        EXPECT_EQ(countdown.text, "Timeout: " + std::to_string(c.seconds) + " Sekunden");
        EXPECT_EQ(countdown.background, c.background) << c.seconds;
        EXPECT_EQ(countdown.textColour, c.text) << c.seconds;
    }
}

class Schedule : public ::testing::Test {
  protected:
    Schedule() { registry.RegistryCreateKey(kCurrentUser, record::kProgramKey); }
    void put(std::string_view name, std::string_view text) {
        registry.RegistryWriteText(kCurrentUser, record::kProgramKey, name, text);
    }
    std::string text(std::string_view name) {
        return registry.RegistryReadText(kCurrentUser, record::kProgramKey, name);
    }
    testing::MemoryKeyValueStore store;
    HelperError error;
    RegistryHelper registry{store, error};
    const DateTime today{2013, 3, 5, 10, 0, 0};
};

TEST_F(Schedule, TheQueryStartsWithTheStoredIntervalAndTheSwitch) {
    struct Case {
        const char* stored;
        bool switchOn;
        int interval;
    } cases[] = {
        {"-1", false, -1}, {"-1", true, 21},   {"0", true, 0},   {"30", true, 30},
        {"30", false, -1}, {"400", true, 365}, {"-7", true, 21}, {"", true, 0},
    };
    for (const auto& c : cases) {
        put("NextUpDate", c.stored);
        EXPECT_EQ(startingInterval(storedInterval(registry), c.switchOn), c.interval)
            << c.stored << (c.switchOn ? " on" : " off");
    }
}

TEST_F(Schedule, TheAutomaticQueryIsDueFromTheStoredDateOn) {
    struct Case {
        const char* interval;
        const char* date;  // nullptr: not stored
        DateTime today;
        bool due;
    } cases[] = {
        {"-1", "05.03.2013", {2013, 3, 5}, false},
        {"-1", nullptr, {2013, 3, 5}, false},
        {"0", "05.03.2013", {2013, 3, 5, 23, 59, 59}, true},
        {"21", "26.03.2013", {2013, 3, 25, 23, 0, 0}, false},
        {"21", "26.03.2013", {2013, 3, 26}, true},
        {"21", "26.03.2013", {2014, 1, 1}, true},
        {"21", nullptr, {2013, 3, 5}, true},
    };
    for (const auto& c : cases) {
        registry.RegistryDeleteValue(kCurrentUser, record::kProgramKey, "NextDateForUpDate");
        put("NextUpDate", c.interval);
        if (c.date) put("NextDateForUpDate", c.date);
        EXPECT_EQ(automaticQueryDue(registry, c.today), c.due)
            << c.interval << " " << (c.date ? c.date : "none");
    }
}

TEST_F(Schedule, WritesTheIntervalAndTheDateItMakesDue) {
    struct Case {
        int interval;
        const char* date;
    } cases[] = {{21, "26.03.2013"}, {0, "05.03.2013"}, {-1, "04.03.2013"}, {365, "05.03.2014"}};
    for (const auto& c : cases) {
        writeSchedule(registry, today, c.interval);
        EXPECT_EQ(text("NextUpDate"), std::to_string(c.interval));
        EXPECT_EQ(text("NextDateForUpDate"), c.date);
    }
}

TEST_F(Schedule, FirstStartKeepsTheQueryOffAndIntervalZeroAsksAtEveryStart) {
    registry.RegistryDeleteKey(kCurrentUser, record::kProgramKey);
    ASSERT_TRUE(ensureUpdateSchedule(registry, today));
    EXPECT_FALSE(automaticQueryDue(registry, today));

    writeSchedule(registry, today, 0);
    EXPECT_TRUE(automaticQueryDue(registry, today));
    EXPECT_TRUE(automaticQueryDue(registry, {2013, 3, 6}));
}

}  // namespace
}  // namespace karvelo
