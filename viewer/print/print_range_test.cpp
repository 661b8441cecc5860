/*
 * Tests range clamping and page counts, the line numbers in the confirmation question, how the
 * range fields read keys and text, and the order of default buttons and Return in the range
 * window.
 */
#include "viewer/print/print_range.hpp"

#include <gtest/gtest.h>

namespace karvelo::print {
namespace {

TEST(PrintRange, ClampingAndPageCount) {
    struct Case {
        const char* what;
        PrintRange range;
        int pages;
    };
    // "to past the table" is cut to {30, 40}, 11 lines, which fit on one page; the empty table and
    // the reversed range also count one page each.
    const Case cases[] = {
        {"70 lines", wholeTable(70), 2},
        {"71 lines", wholeTable(71), 3},
        {"1 to 35", clampRange(1, 35, 100), 1},
        {"1 to 36", clampRange(1, 36, 100), 2},
        {"from past to", clampRange(50, 20, 100), 1},
        {"empty table", wholeTable(0), 1},
        {"to past the table", clampRange(30, 900, 40), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(pageCount(c.range), c.pages) << c.what;

    EXPECT_EQ(clampRange(7, 900, 123), (PrintRange{7, 123}));
    EXPECT_EQ(clampRange(0, 5, 10), (PrintRange{1, 5}));  // line 0 would print the titles
    EXPECT_EQ(clampRange(-3, 5, 10), (PrintRange{1, 5}));
    // A reversed range is not reordered, only clamped.
    EXPECT_EQ(clampRange(50, 20, 100), (PrintRange{50, 20}));
}

TEST(PrintRange, ConfirmationShowsWholeLineNumbersWithAtLeastThreeDigits) {
    const std::string tail =
        "\r\rStellen Sie nachfolgend den Drucker\rein auf:\r\r- 100, 300 oder 600 DPI\r"
        "- Querformatdruck\r- A4 Standardformat";
    struct Case {
        PrintRange range;
        const char* lines;
    };
    const Case cases[] = {
        {{7, 123}, "von Zeile\t: 007\rbis Zeile\t: 123"},
        {{1, 1234}, "von Zeile\t: 001\rbis Zeile\t: 1234"},
        {{1, 210'000}, "von Zeile\t: 001\rbis Zeile\t: 210000"},
        {{99'999, 210'000}, "von Zeile\t: 99999\rbis Zeile\t: 210000"},
    };
    // Numbers of more than three digits, such as 1234, 99999 and 210000, appear whole without
    // padding.
    for (const Case& c : cases) EXPECT_EQ(confirmationText(c.range), c.lines + tail) << c.lines;
}

TEST(RangeWindow, FieldsTakeDigitsAndReadEmptyAsZero) {
    struct Case {
        const char* text;
        int number;
    };
    // "12a3" stops at the first non-digit; the twenty nines exceed the largest line and read as
    // 999999999.
    for (const Case& c : {Case{"", 0}, Case{"0", 0}, Case{"042", 42}, Case{"12a3", 12},
                          Case{"99999999999999999999", 999'999'999}}) {
        EXPECT_EQ(rangeFieldNumber(c.text), c.number) << c.text;
    }
    EXPECT_TRUE(isRangeFieldKey('0'));
    EXPECT_TRUE(isRangeFieldKey('9'));
    EXPECT_TRUE(isRangeFieldKey('\b'));
    EXPECT_FALSE(isRangeFieldKey('-'));
    EXPECT_FALSE(isRangeFieldKey('a'));
    // Space is 0x20, so it is neither a digit nor a control key below 0x20.
    EXPECT_FALSE(isRangeFieldKey(' '));
}

using Action = RangeWindowLogic::Action;
using Mark = RangeWindowLogic::MarkChange;
constexpr auto kNone = RangeControl::None;
constexpr auto kFrom = RangeControl::FromField;
constexpr auto kTo = RangeControl::ToField;
constexpr auto kDone = RangeControl::DoneButton;
constexpr auto kCancel = RangeControl::CancelButton;

TEST(RangeWindow, ReturnMovesFromFieldToFieldToFertigAndThenAccepts) {
    RangeWindowLogic logic;
    // Before any onFocus nothing is remembered, so Return does nothing.
    EXPECT_EQ(logic.onReturn(), Action::None);  // nothing remembered yet
    // The first focus marks the from field and unmarks nothing.
    EXPECT_EQ(logic.onFocus(kRangeInitialFocus), (Mark{kNone, kFrom}));
    EXPECT_EQ(logic.onFocus(kFrom), Mark{});  // typing: no change
    EXPECT_EQ(logic.onReturn(), Action::FocusToField);
    EXPECT_EQ(logic.onFocus(kTo), (Mark{kFrom, kTo}));
    EXPECT_EQ(logic.onReturn(), Action::FocusDoneButton);
    EXPECT_EQ(logic.onFocus(kDone), (Mark{kTo, kDone}));
    EXPECT_EQ(logic.onReturn(), Action::Accept);
}

TEST(RangeWindow, ReturnOnAbbrechenCancelsAndLeavingTheControlsForgetsThem) {
    RangeWindowLogic logic;
    logic.onFocus(kDone);
    EXPECT_EQ(logic.onFocus(kCancel), (Mark{kDone, kCancel}));
    EXPECT_EQ(logic.onReturn(), Action::Cancel);
    // Focus leaving the four controls clears the mark, and Return then does nothing.
    EXPECT_EQ(logic.onFocus(kNone), (Mark{kCancel, kNone}));  // focus went elsewhere
    EXPECT_EQ(logic.remembered(), kNone);
    EXPECT_EQ(logic.onReturn(), Action::None);
    EXPECT_EQ(logic.onFocus(kNone), Mark{});
    // Clicks act only on the two buttons, whatever is remembered.
    EXPECT_EQ(RangeWindowLogic::onClick(kDone), Action::Accept);
    EXPECT_EQ(RangeWindowLogic::onClick(kCancel), Action::Cancel);
    EXPECT_EQ(RangeWindowLogic::onClick(kFrom), Action::None);
}

}  // namespace
}  // namespace karvelo::print
