/*
 * Table-driven checks of the window rules. Each case pairs one input with its expected result, and
 * the input is streamed into the failure message so a failing row can be found. Boundaries,
 * out-of-range values and fallbacks are covered for every function.
 */
#include "common/window_rules.hpp"

#include <gtest/gtest.h>

namespace karvelo {
namespace {

TEST(WindowRules, AnimationDurationIsHeldToItsRange) {
    // The exact limits 100 and 2000 stay as asked, values below are raised and values above are
    // cut.
    const struct {
        int asked, played;
    } cases[] = {{50, 100}, {-5, 100}, {100, 100}, {750, 750}, {2000, 2000}, {5000, 2000}};
    for (const auto& c : cases) EXPECT_EQ(animationDuration(c.asked), c.played) << c.asked;
}

TEST(WindowRules, AnimationFlagsPerEffect) {
    const struct {
        int effect;
        std::uint32_t direction;
    } cases[] = {{0, kAnimateBlend},       {1, kAnimateCenter},      {2, kAnimateHorNegative},
                 {3, kAnimateHorPositive}, {4, kAnimateVerNegative}, {5, kAnimateVerPositive}};
    for (const auto& c : cases) {
        EXPECT_EQ(animationFlags(c.effect, true), kAnimateHide | c.direction) << c.effect;
        EXPECT_EQ(animationFlags(c.effect, false), kAnimateSlide | c.direction) << c.effect;
    }
    // The values -1 and 6 sit just outside the valid effects 0 to 5.
    for (int outside : {-1, 6, 100}) {
        EXPECT_EQ(animationFlags(outside, true), std::nullopt) << outside;
        EXPECT_EQ(animationFlags(outside, false), std::nullopt) << outside;
    }
}

TEST(WindowRules, ColumnAlignmentFallsBackToLeft) {
    // Asking for 1 gives Centre and 2 gives Right, even though the enum values run the other way;
    // 3 and -1 fall back to Left.
    const struct {
        int asked;
        ColumnAlignment format;
    } cases[] = {{0, ColumnAlignment::Left},
                 {1, ColumnAlignment::Centre},
                 {2, ColumnAlignment::Right},
                 {3, ColumnAlignment::Left},
                 {-1, ColumnAlignment::Left}};
    for (const auto& c : cases) EXPECT_EQ(columnAlignment(c.asked), c.format) << c.asked;
}

TEST(WindowRules, PointSizeScalesWithTheScreen) {
    const struct {
        int dpi, points;
    } cases[] = {{96, 8}, {120, 6}, {144, 5}, {72, 11}, {0, 8}, {-10, 8}};
    // At 144 dpi, 8 × 96 / 144 = 5.33 rounds to 5; at 72 dpi, 10.67 rounds to 11; dpi 0 and -10
    // keep scale 1.
    for (const auto& c : cases) EXPECT_EQ(scaledPointSize(8, c.dpi), c.points) << c.dpi;
}

TEST(WindowRules, HeaderDragGuardAndScrollBarWidth) {
    // Only the four drag codes, sent as notifications from the table's own header, are answered.
    // The same code from another window or outside WM_NOTIFY passes, and so do other header codes
    // such as width changes.
    struct Case {
        bool notify, fromHeader;
        int code;
        HeaderGuard expected;
    } cases[] = {
        {true, true, kBeginTrackW, HeaderGuard::Answer1},
        {true, true, kBeginTrackA, HeaderGuard::Answer1},
        {true, true, kDividerDoubleClickW, HeaderGuard::Answer1},
        {true, true, kDividerDoubleClickA, HeaderGuard::Answer1},
        {true, false, kBeginTrackW, HeaderGuard::PassOn},
        {true, true, -12, HeaderGuard::PassOn},   // NM_CUSTOMDRAW
        {true, true, -321, HeaderGuard::PassOn},  // HDN_ITEMCHANGEDW: the table needs it
        {true, true, -301, HeaderGuard::PassOn},  // HDN_ITEMCHANGEDA
        {true, true, -320, HeaderGuard::PassOn},  // HDN_ITEMCHANGINGW
        {false, true, kBeginTrackW, HeaderGuard::PassOn},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(headerDragGuard(c.notify, c.fromHeader, c.code), c.expected) << c.code;
    }
    // Each state bit alone hides the bar, and a clear state keeps the 17-pixel arrow width.
    EXPECT_EQ(verticalScrollBarWidth(0, 17), 17);
    EXPECT_EQ(verticalScrollBarWidth(kScrollBarInvisible, 17), 0);
    EXPECT_EQ(verticalScrollBarWidth(kScrollBarOffscreen, 17), 0);
}

}  // namespace
}  // namespace karvelo
