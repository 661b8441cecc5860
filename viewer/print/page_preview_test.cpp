/*
 * Checks the page preview end to end: the lines each page holds, paging that stops at both ends, a
 * sheet fitted and centred in a box, rounding of scaled positions and font heights, and that a
 * page drawn through ScaledDrawingTarget equals the printed page scaled down. The last test draws
 * one page twice, onto a recording paper target and through the scaled target, then compares every
 * text and box.
 */
#include "viewer/print/page_preview.hpp"

#include <gtest/gtest.h>

#include "common/testing/fixed_clock.hpp"
#include "viewer/print/page_layout.hpp"
#include "viewer/print/testing/fake_printer.hpp"
#include "viewer/print/testing/vector_print_table.hpp"

namespace karvelo::print {
namespace {

TEST(PagePreview, LinesOfEachPage) {
    struct Case {
        PrintRange range;
        std::vector<PageLines> pages;
    };
    const Case cases[] = {
        {{1, 71}, {{1, 35}, {36, 70}, {71, 71}}},
        {{1, 70}, {{1, 35}, {36, 70}}},
        {{7, 41}, {{7, 41}}},
        {{1, 0}, {{1, 1}}},      // an empty table still prints its first page
        {{50, 20}, {{50, 50}}},  // from past to: line `from` alone
    };
    for (const Case& c : cases) {
        // The page count must match the expected list before any page is indexed, so a miscount
        // cannot read past `pages`.
        ASSERT_EQ(pageCount(c.range), static_cast<int>(c.pages.size())) << c.range.from;
        for (int p = 1; p <= pageCount(c.range); ++p) {
            EXPECT_EQ(pageLines(c.range, p), c.pages[p - 1]) << c.range.from << " page " << p;
        }
    }
}

TEST(PagePreview, PagingStopsAtTheFirstAndLastPage) {
    // {1, 71} has three pages; the walk checks that back on page 1 and forward on page 3 both
    // return false and leave the page unchanged.
    PreviewPages pages({1, 71});
    EXPECT_EQ(pages.caption(), "Seite 1 von 3");
    EXPECT_FALSE(pages.canGoBack());
    EXPECT_FALSE(pages.back());
    EXPECT_TRUE(pages.forward());
    EXPECT_EQ(pages.lines(), (PageLines{36, 70}));
    EXPECT_TRUE(pages.forward());
    EXPECT_FALSE(pages.canGoForward());
    EXPECT_FALSE(pages.forward());
    EXPECT_EQ(pages.caption(), "Seite 3 von 3");
    EXPECT_EQ(pages.lines(), (PageLines{71, 71}));
    EXPECT_TRUE(pages.first());
    EXPECT_EQ(pages.page(), 1);
    EXPECT_TRUE(pages.last());
    EXPECT_EQ(pages.page(), 3);

    // An empty range still has one page, so every move stays on page 1 and returns false.
    PreviewPages single({1, 0});
    EXPECT_EQ(single.caption(), "Seite 1 von 1");
    EXPECT_FALSE(single.forward());
    EXPECT_FALSE(single.last());
}

TEST(PagePreview, SheetFitsTheBoxCentred) {
    const FixedPrinterMetrics a4 = sheetMetrics(297, 210, 600);  // 7016 x 4961, margin 100
    // The room is 920 x 664. 920 / 7016 (0.1311) is smaller than 664 / 4961 (0.1338), so the width
    // decides: the height rounds from 650.5 to 651 and y = 33 / 2 = 16.
    const SheetPlacement p = placeSheet(a4, 940, 684, 10);
    EXPECT_NEAR(p.scale.factor, 920.0 / 7016, 1e-9);
    EXPECT_EQ(p.width, 920);
    EXPECT_EQ(p.height, 651);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, (684 - 651) / 2);
    // 100 device pixels x 0.1311 = 13.1, which rounds to 13 screen pixels.
    EXPECT_EQ(p.scale.left, 10 + 13);  // the margin of 100 device pixels
    EXPECT_EQ(p.scale.top, p.y + 13);
    // A box too flat for the sheet's width: the height decides.
    EXPECT_EQ(placeSheet(a4, 2000, 520, 10).height, 500);
    // Default metrics report a zero sheet size, so placeSheet returns an empty placement.
    EXPECT_EQ(placeSheet(FixedPrinterMetrics{}, 940, 684, 10).width, 0);
}

TEST(PagePreview, ScalesPositionsKeepsThinRulesAndFonts) {
    const PreviewScale s{0.1, 20, 30};
    EXPECT_EQ(s.x(0), 20);
    // 7016 x 0.1 = 701.6 rounds to 702, plus left 20.
    EXPECT_EQ(s.x(7016), 722);
    EXPECT_EQ(s.y(45), 35);
    // x(106) = 20 + 11 = 31 and x(100) = 30, so the difference is 1.
    EXPECT_EQ(s.width(100, 6), 1);  // a 6-pixel rule still shows
    EXPECT_EQ(s.height(100, 200), 20);
    // 75 x 0.131 = 9.825 rounds to 10; the negative sign is kept.
    EXPECT_EQ(scaledFontHeight(-75, 0.131), -10);
    // 0.3 rounds to 0 and is raised to the floor of 1.
    EXPECT_EQ(scaledFontHeight(-3, 0.1), -1);
    EXPECT_EQ(scaledFontHeight(40, 0.5), 20);
}

// The page drawn through the scaled target is the printed page, point for point: the
// form measures at the printer's size, so the columns stand where they stand on paper.
TEST(PagePreview, ScaledPageIsThePrintedPageScaledDown) {
    testing::FakePrintFonts fonts;
    ASSERT_TRUE(createPrintFonts(fonts, 600));
    const FixedPrinterMetrics a4 = sheetMetrics(297, 210, 600);
    const PrinterInfo info = readPrinterInfo(&a4);
    karvelo::testing::FixedClock clock;
    auto table = testing::VectorPrintTable::numbered(40);
    PageLayout layout = computePageLayout(info, fonts, clock);
    PageForm form(info, layout, table, clock);

    auto drawPage = [&](DrawingTarget& target) {
        form.drawPageForm(target, 2);
        const PageLines lines = pageLines({1, 40}, 2);
        for (int line = lines.first; line <= lines.last; ++line) {
            form.drawListRow(target, line, line - lines.first + 1);
        }
    };
    testing::RecordingDrawingTarget paper(fonts);
    drawPage(paper);

    // A screen font of another size: measuring on the screen would move the columns.
    testing::FakePrintFonts screenFonts;
    // These widths differ from the print fonts, so texts measured on the screen would be placed
    // elsewhere.
    screenFonts.charWidths = {{5, 1}, {6, 1}, {7, 1}, {8, 1}};
    testing::RecordingDrawingTarget screen(screenFonts);
    const PreviewScale scale{0.125, 8, 16};
    // Measures with `fonts`, the print fonts, not with `screenFonts`.
    ScaledDrawingTarget scaled(screen, fonts, scale);
    drawPage(scaled);

    // Equal counts in the same order let texts be paired by index.
    ASSERT_EQ(screen.texts.size(), paper.texts.size());
    for (std::size_t i = 0; i < paper.texts.size(); ++i) {
        const auto& want = paper.texts[i];
        const auto& got = screen.texts[i];
        EXPECT_EQ(got.text, want.text);
        EXPECT_EQ(got.slot, want.slot);
        EXPECT_EQ(got.x, scale.x(want.x)) << want.text;
        EXPECT_EQ(got.y, scale.y(want.y)) << want.text;
    }
    ASSERT_TRUE(screen.find("Seite 2"));
    ASSERT_TRUE(screen.find("  36"));
    ASSERT_EQ(screen.boxes.size(), paper.boxes.size());
    for (std::size_t i = 0; i < paper.boxes.size(); ++i) {
        const auto& want = paper.boxes[i];
        const auto& got = screen.boxes[i];
        EXPECT_EQ(got.x, scale.x(want.x));
        EXPECT_EQ(got.y, scale.y(want.y));
        EXPECT_EQ(got.width, scale.width(want.x, want.width));
        EXPECT_EQ(got.height, scale.height(want.y, want.height));
        EXPECT_GE(got.width, 1);
        EXPECT_GE(got.height, 1);
    }
}

}  // namespace
}  // namespace karvelo::print
