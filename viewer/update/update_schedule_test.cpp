/*
 * Tests the schedule on an in-memory store whose fixture fixes today at 05.03.2013 10:00: the
 * first start, the cleared switch bit, an existing schedule left alone, the failure when keys
 * cannot be created, the starting interval, when the automatic query is due and the dates written
 * after a query.
 */
#include "viewer/update/update_schedule.hpp"

#include <gtest/gtest.h>

#include "common/install_record.hpp"
#include "common/testing/memory_key_value_store.hpp"

namespace karvelo {
namespace {

class UpdateSchedule : public ::testing::Test {
  protected:
    // Reads one text of the program's key.
    std::string text(std::string_view name) {
        return registry.RegistryReadText(kCurrentUser, record::kProgramKey, name);
    }
    testing::MemoryKeyValueStore store;
    HelperError error;
    RegistryHelper registry{store, error};
    // Every date expected below is counted from this day.
    const DateTime today{2013, 3, 5, 10, 0, 0};
};

// On an empty store both keys are created and the query starts off from today.
TEST_F(UpdateSchedule, FirstStartCreatesKeysAndSwitchesTheQueryOff) {
    ASSERT_TRUE(ensureUpdateSchedule(registry, today));
    EXPECT_EQ(registry.RegistryKeyExists(kCurrentUser, record::kVendorKey), 1);
    EXPECT_EQ(text("NextUpDate"), "-1");
    EXPECT_EQ(text("NextDateForUpDate"), "05.03.2013");
}

// Options0 7 becomes 6: only bit 0 is cleared.
TEST_F(UpdateSchedule, ClearsTheSwitchButKeepsOtherFlags) {
    registry.RegistryCreateKey(kCurrentUser, record::kProgramKey);
    registry.RegistryWriteNumber(kCurrentUser, record::kProgramKey, "Options0", 7);
    ASSERT_TRUE(ensureUpdateSchedule(registry, today));
    EXPECT_EQ(registry.RegistryReadNumber(kCurrentUser, record::kProgramKey, "Options0"), 6);
}

// Because a date is stored, even a set switch bit in Options0 stays as it was.
TEST_F(UpdateSchedule, AnExistingScheduleStays) {
    registry.RegistryCreateKey(kCurrentUser, record::kProgramKey);
    registry.RegistryWriteText(kCurrentUser, record::kProgramKey, "NextUpDate", "21");
    registry.RegistryWriteText(kCurrentUser, record::kProgramKey, "NextDateForUpDate",
                               "01.01.2013");
    registry.RegistryWriteNumber(kCurrentUser, record::kProgramKey, "Options0", 1);
    ASSERT_TRUE(ensureUpdateSchedule(registry, today));
    EXPECT_EQ(text("NextUpDate"), "21");
    EXPECT_EQ(text("NextDateForUpDate"), "01.01.2013");
    EXPECT_EQ(registry.RegistryReadNumber(kCurrentUser, record::kProgramKey, "Options0"), 1);
}

// With writes denied at "Software\\" the schedule's keys cannot be created, so the call reports
// false.
TEST_F(UpdateSchedule, FailsWhenTheKeyCannotBeCreated) {
    registry.RegistryCreateKey(kCurrentUser, "Software\\");
    store.denyWrites(kCurrentUser, "Software\\");
    EXPECT_FALSE(ensureUpdateSchedule(registry, today));
}

// The same with the program's key in place.
class Schedule : public UpdateSchedule {
  protected:
    // Every test of this fixture starts with the program's key in place.
    Schedule() { registry.RegistryCreateKey(kCurrentUser, record::kProgramKey); }
    void put(std::string_view name, std::string_view text) {
        registry.RegistryWriteText(kCurrentUser, record::kProgramKey, name, text);
    }
};

// An empty stored text reads as 0, so with the switch on the query starts at 0.
TEST_F(Schedule, TheQueryStartsWithTheStoredIntervalAndTheSwitch) {
    struct Case {
        const char* stored;
        bool switchOn;
        int interval;
    } cases[] = {
        {"-1", false, -1}, {"-1", true, 21},   {"0", true, 0},   {"30", true, 30},
        {"30", false, -1}, {"400", true, 365}, {"-7", true, 21}, {"", true, 0},
    };
    // put overwrites the same value each round, so only the case's own text is read.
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
        // The date is deleted first so a case without a date does not see the previous case's
        // date.
        registry.RegistryDeleteValue(kCurrentUser, record::kProgramKey, "NextDateForUpDate");
        put("NextUpDate", c.interval);
        if (c.date) put("NextDateForUpDate", c.date);
        // With interval 21 and no date stored, the query is due.
        EXPECT_EQ(automaticQueryDue(registry, c.today), c.due)
            << c.interval << " " << (c.date ? c.date : "none");
    }
}

// Days are counted from 05.03.2013: 21 gives 26.03.2013, -1 gives the day before, and 365 days
// reach 05.03.2014.
TEST_F(Schedule, WritesTheIntervalAndTheDateItMakesDue) {
    struct Case {
        int interval;
        const char* date;
    } cases[] = {{21, "26.03.2013"}, {0, "05.03.2013"}, {-1, "04.03.2013"}, {365, "05.03.2014"}};
    for (const auto& c : cases) {
        // Each round overwrites both values of the previous one.
        writeSchedule(registry, today, c.interval);
        EXPECT_EQ(text("NextUpDate"), std::to_string(c.interval));
        EXPECT_EQ(text("NextDateForUpDate"), c.date);
    }
}

TEST_F(Schedule, FirstStartKeepsTheQueryOffAndIntervalZeroAsksAtEveryStart) {
    // The key is deleted so the first start runs again.
    registry.RegistryDeleteKey(kCurrentUser, record::kProgramKey);
    ASSERT_TRUE(ensureUpdateSchedule(registry, today));
    EXPECT_FALSE(automaticQueryDue(registry, today));

    // Interval 0 leaves the due date at today, so the query is due today and every later day.
    writeSchedule(registry, today, 0);
    EXPECT_TRUE(automaticQueryDue(registry, today));
    EXPECT_TRUE(automaticQueryDue(registry, {2013, 3, 6}));
}

}  // namespace
}  // namespace karvelo
