/*
 * Tests the gadget logic: the state shown for stored options, sequences of check-box switches and
 * typed spin texts with the value taken over at the end, and the rounding of the kByte text.
 */
#include "viewer/update/update_options.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace karvelo {
namespace {

TEST(UpdateOptionsLogic, StartsFromTheOptions) {
    struct Case {
        UpdateOptions start;
        OptionGadgets shown;
    };
    // Each case pairs stored options with the expected check box, spin enabled flag and interval.
    const Case cases[] = {
        {{true, 21}, {true, true, 21}},
        {{true, 0}, {true, true, 0}},
        {{false, 30}, {false, false, -1}},
        {{false, -1}, {false, false, -1}},
        // Values a hand-edited registry may hold are shown within the field's range.
        {{true, 999}, {true, true, 365}},
        {{true, -7}, {true, true, -1}},
    };
    for (const Case& c : cases) {
        const UpdateOptionsLogic logic(c.start);
        EXPECT_EQ(logic.gadgets(), c.shown) << c.start.autoQuery << " " << c.start.intervalDays;
    }
}

// A user's steps: switching the check box (text empty) or typing into the spin field.
struct Step {
    // A typed text and a check-box switch are mutually exclusive per step; check is read only when
    // typed is nullptr.
    const char* typed;  // nullptr: the check box is switched to `check`
    bool check;
};

TEST(UpdateOptionsLogic, CheckBoxAndSpinFieldFollowEachOther) {
    struct Case {
        const char* name;
        UpdateOptions start;
        std::vector<Step> steps;
        OptionGadgets shown;
        // Whether the last step asked the spin field to show the interval in place of its text.
        bool lastRewrites = false;
    };
    // In the forgetting case: on gives 21, "7" is typed, off resets to -1, and on again gives 21.
    const Case cases[] = {
        {"switching on from off gives 21", {false, -1}, {{nullptr, true}}, {true, true, 21}},
        {"switching off forgets the typed value",
         {false, -1},
         {{nullptr, true}, {"7", false}, {nullptr, false}, {nullptr, true}},
         {true, true, 21}},
        {"switching off disables at -1", {true, 14}, {{nullptr, false}}, {false, false, -1}},
        {"typed value taken", {true, 14}, {{"0", false}}, {true, true, 0}},
        {"typed -1 switches off", {true, 14}, {{"-1", false}}, {false, false, -1}},
        {"stepping below 0 switches off", {true, 0}, {{"-1", false}}, {false, false, -1}},
        {"half-typed text keeps the value",
         {true, 14},
         {{"", false}, {"-", false}},
         {true, true, 14}},
        {"non-digits keep the value", {true, 14}, {{"1a", false}, {" 3", false}}, {true, true, 14}},
        {"above the range held to 365", {true, 14}, {{"366", false}}, {true, true, 365}, true},
        {"long number held to 365",
         {true, 14},
         {{"99999999999999999999", false}},
         {true, true, 365},
         true},
        {"below the range held to -1", {true, 14}, {{"-20", false}}, {false, false, -1}, true},
        {"leading zero read as a number", {true, 14}, {{"007", false}}, {true, true, 7}},
        {"switched on again after typing -1",
         {true, 14},
         {{"-1", false}, {nullptr, true}},
         {true, true, 21}},
    };
    for (const Case& c : cases) {
        UpdateOptionsLogic logic(c.start);
        bool rewrites = false;
        for (const Step& step : c.steps) {
            // The rewrite flag reflects only the last step, and a check-box step leaves it false.
            rewrites = step.typed ? logic.spinChanged(step.typed) : false;
            if (!step.typed) logic.checkBoxSwitched(step.check);
        }
        EXPECT_EQ(logic.gadgets(), c.shown) << c.name;
        EXPECT_EQ(rewrites, c.lastRewrites) << c.name;
        // What the buttons take over must equal what the gadgets show, for every case.
        const UpdateOptions taken = logic.options();
        EXPECT_EQ(taken.autoQuery, c.shown.checked) << c.name;
        EXPECT_EQ(taken.intervalDays, c.shown.interval) << c.name;
    }
}

TEST(KByteText, TwoDecimalsWithAPoint) {
    struct Case {
        std::int64_t bytes;
        const char* text;
    };
    // 1234567 bytes are 1205 kByte with remainder 647, and (64700 + 512) / 1024 is 63, so
    // "1205.63"; 64 << 20 is exactly 65536 kByte.
    const Case cases[] = {
        {0, "0.00 kByte"},
        {1024, "1.00 kByte"},
        {1234567, "1205.63 kByte"},
        {1535, "1.50 kByte"},  // 1.4990... rounds up
        {1023, "1.00 kByte"},  // 0.999 carries into the whole kBytes
        {5, "0.00 kByte"},     // 0.0049 rounds down
        {6, "0.01 kByte"},     // 0.0059 rounds up
        {64 << 20, "65536.00 kByte"},
        {-1, "0.00 kByte"},
    };
    for (const Case& c : cases) EXPECT_EQ(kByteText(c.bytes), c.text) << c.bytes;
}

}  // namespace
}  // namespace karvelo
