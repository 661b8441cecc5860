/*
 * Checks the layout figures at 100, 300 and 600 dpi, where the form's texts and boxes land, and
 * how table lines are written. All tests use a fake A4 landscape printer, fake fonts and a
 * recording target. Page builds fonts, printer info and layout in the order a print run needs and
 * hands out PageForms bound to its own members. Expected figures follow from the dpi fractions and
 * the fake fonts' heights and per-character widths.
 */
#include "viewer/print/page_layout.hpp"

#include <gtest/gtest.h>

#include "common/product.hpp"
#include "common/testing/fixed_clock.hpp"
#include "viewer/print/testing/fake_printer.hpp"
#include "viewer/print/testing/vector_print_table.hpp"

namespace karvelo::print {
namespace {

using testing::FakePrintFonts;
using testing::FilledBox;
using testing::Orientation;
using testing::Paper;
using testing::RecordingDrawingTarget;
using testing::VectorPrintTable;

// An A4 landscape printer at `dpi` with its fonts, a table and a page to draw on.
struct Page {
    FixedPrinterMetrics metrics;
    FakePrintFonts fonts;
    karvelo::testing::FixedClock clock;
    VectorPrintTable table = VectorPrintTable::numbered(3);
    PrinterInfo info;
    PageLayout layout;
    // Declared after fonts, so the fonts exist when the target is built from them.
    RecordingDrawingTarget target{fonts};

    explicit Page(int dpi, std::map<std::string, int> widths = {}) {
        metrics = testing::paperMetrics(Paper::A4, Orientation::Landscape, dpi);
        fonts.textWidths = std::move(widths);
        // The fonts must exist before computePageLayout measures them; widths fixes the measures
        // of the named texts.
        EXPECT_TRUE(createPrintFonts(fonts, dpi));
        info = readPrinterInfo(&metrics);
        layout = computePageLayout(info, fonts, clock);
    }
    // The PageForm holds references into this Page, so it must not outlive it.
    PageForm form() { return PageForm(info, layout, table, clock); }
};

TEST(PageLayout, FiguresAtTheThreeResolutions) {
    struct Case {
        int dpi;
        int frameTop, headerY, titleRowYWithoutH7, pitchWithoutH6, thin, thick, heightLoss;
    };
    // Worked at 300 dpi: frameTop 300 − 12 = 288, headerY 288 + 6 = 294, and title row 294 + h7 +
    // 15. The pitch is h6 + 12, thin 3 and thick 6, and the height loss 300 + 60 − 3 = 357. At 100
    // dpi, d100 1 and d50 2 equal the minimums of thin and thick.
    const Case cases[] = {
        {100, 96, 98, 103, 4, 1, 2, 119},
        {300, 288, 294, 309, 12, 3, 6, 357},
        {600, 576, 588, 618, 24, 6, 12, 714},
    };
    for (const Case& c : cases) {
        Page p(c.dpi);
        const PageLayout& l = p.layout;
        const int h = p.metrics.vertRes;
        const int w = p.metrics.horzRes;
        EXPECT_EQ(l.frameTop, c.frameTop) << c.dpi;
        EXPECT_EQ(l.headerY, c.headerY) << c.dpi;
        EXPECT_EQ(l.titleRowY, c.titleRowYWithoutH7 + l.h7) << c.dpi;
        EXPECT_EQ(l.rowPitch, c.pitchWithoutH6 + l.h6) << c.dpi;
        EXPECT_EQ(l.thin, c.thin) << c.dpi;
        EXPECT_EQ(l.thick, c.thick) << c.dpi;
        // The fake's printable height equals its vertical resolution.
        EXPECT_EQ(l.frameHeight, h - c.heightLoss) << c.dpi;
        EXPECT_EQ(l.frameWidth, w) << c.dpi;
        EXPECT_EQ(l.footerY, l.frameTop + l.frameHeight + p.info.d50) << c.dpi;
        EXPECT_EQ(l.firstRuleY, l.separatorTop + 2 * l.rowPitch) << c.dpi;
    }
}

TEST(PageLayout, TitleDateAndPageNumberPositionsUseTheMeasuredFonts) {
    Page p(300);  // font heights 19, 37, 37, 75; character widths 9, 18, 18, 37
    const PageLayout& l = p.layout;
    EXPECT_EQ((std::array{l.h5, l.h6, l.h7, l.h8}), (std::array{19, 37, 37, 75}));
    EXPECT_EQ(l.titleY, 288 - 90);  // 288 - 1.2 x 75
    EXPECT_EQ(l.dateY, 288 - 44);   // 288 - 44.4, rounded
    const std::string date = "Datum des Ausdrucks : 28.12.2012";
    EXPECT_EQ(printDateText(p.clock.local), date);
    // The date text is 32 characters of 18 pixels each, ending at the printable width.
    EXPECT_EQ(l.dateX, p.metrics.horzRes - static_cast<int>(date.size()) * 18);
    // "Seite 1" is 7 characters, 126 wide, so the number starts 63 left of the middle.
    EXPECT_EQ(l.pageNumberX, p.metrics.horzRes / 2 - (7 * 18) / 2);
    EXPECT_EQ(l.pageNumberY, l.footerY);
}

TEST(PageForm, ColumnPositionsAccumulateWithRoundingAfterEachStep) {
    Page p(
        300,
        {{"Lfd.-Nr.", 100}, {"Fehler-Nr.", 120}, {"Kommen", 80}, {"Gehen", 555}, {"Löschen", 90}});
    p.form().drawPageForm(p.target, 1);
    // x1 is d100. The steps are 0.9 × 100 + 60 = 150, then + 0.9 × 120 + 60 = 318, + 2.3 × 80 + 60
    // = 562, the same again to 806, and + 1.8 × 90 + 60 = 1028; firstCellX is x1 + d10 = 33.
    const int x1 = 3;
    EXPECT_EQ(p.layout.columnX,
              (std::array{x1, x1 + 150, x1 + 318, x1 + 562, x1 + 806, x1 + 1028}));
    EXPECT_EQ(p.layout.firstCellX, x1 + 30);
    const int t = p.layout.titleRowY;
    for (int column = 1; column <= 6; ++column) {
        const auto* title = p.target.find(p.table.titles[column - 1]);
        ASSERT_TRUE(title) << column;
        EXPECT_EQ(title->x, p.layout.columnX[column - 1]) << column;
        EXPECT_EQ(title->y, t);
        EXPECT_EQ(title->slot, kHeaderFont);
    }
}

TEST(PageForm, DrawsTheFormInItsPlaces) {
    Page p(300);
    p.form().drawPageForm(p.target, 1);
    const PageLayout& l = p.layout;
    const int w = p.metrics.horzRes;

    const auto* title = p.target.find(kPageTitle);
    ASSERT_TRUE(title);
    EXPECT_EQ((std::array{title->x, title->y, title->slot}), (std::array{0, l.titleY, kTitleFont}));
    const auto* date = p.target.find("Datum des Ausdrucks : 28.12.2012");
    ASSERT_TRUE(date);
    EXPECT_EQ((std::array{date->x, date->y, date->slot}),
              (std::array{l.dateX, l.dateY, kHeaderFont}));
    const auto* label = p.target.find("Datei :");
    const auto* file = p.target.find(p.table.name);
    ASSERT_TRUE(label && file);
    // The label starts at d100 on headerY; the name follows the label's 7 × 18 pixels and d50.
    EXPECT_EQ((std::array{label->x, label->y}), (std::array{3, 294}));
    EXPECT_EQ((std::array{file->x, file->y}), (std::array{3 + 7 * 18 + 6, 294}));
    const std::string credit = "Print with :Karvelo Formularprinter" + std::string(kMakerCredit);
    const auto* footer1 = p.target.find(credit);
    const auto* footer2 = p.target.find(kTrademarkLine);
    ASSERT_TRUE(footer1 && footer2);
    EXPECT_EQ((std::array{footer1->x, footer1->y, footer1->slot}),
              (std::array{0, l.footerY, kFooterFont}));
    EXPECT_EQ((std::array{footer2->x, footer2->y}), (std::array{0, l.footerY + 19}));
    for (const auto& text : p.target.texts) EXPECT_EQ(text.colour, kBlack) << text.text;

    const std::vector<FilledBox>& b = p.target.boxes;
    // Frame and fill, centre mark, two thick rules, five separators and 35 row rules: 45 boxes in
    // drawing order.
    ASSERT_EQ(b.size(), 2u + 1 + 1 + 1 + 5 + 35);
    EXPECT_EQ(b[0], (FilledBox{0, 288, w, l.frameHeight, kBlack}));  // frame
    EXPECT_EQ(b[1], (FilledBox{3, 291, w - 6, l.frameHeight - 6, kWhite}));
    // The centre mark's length is d5 = 60.
    EXPECT_EQ(b[2], (FilledBox{p.metrics.physicalWidth / 2 - p.metrics.physicalOffsetX, 0, 1, 60,
                               kBlack}));
    EXPECT_EQ(b[3], (FilledBox{0, 294 + 37 + 3, w, 6, kBlack}));          // under the file name
    EXPECT_EQ(b[4], (FilledBox{0, l.titleRowY + 37 + 3, w, 6, kBlack}));  // under the titles
    // Separators d25 left of columns 2 to 6, ending exactly on the 35th row rule.
    const FilledBox& lastRule = b.back();
    EXPECT_EQ(lastRule.y, l.separatorTop + 36 * l.rowPitch);
    for (int k = 2; k <= 6; ++k) {
        const FilledBox& s = b[3 + k];
        // Each separator is d25 = 12 left of its column and thin = 3 wide.
        EXPECT_EQ(s, (FilledBox{l.columnX[k - 1] - 12, l.separatorTop, 3, 36 * l.rowPitch, kBlack}))
            << k;
        EXPECT_EQ(s.y + s.height, lastRule.y);
    }
    // The row rules are b[10] to b[44], one pitch apart from firstRuleY.
    for (int r = 0; r < 35; ++r) {
        EXPECT_EQ(b[10 + r], (FilledBox{0, l.firstRuleY + r * l.rowPitch, w, 3, kBlack})) << r;
    }
}

TEST(PageForm, PageNumbersAllStartWherePageOnesDoes) {
    Page p(600);
    PageForm form = p.form();
    form.drawPageForm(p.target, 1);
    // Both pages go to one target so that the two numbers can be compared.
    form.drawPageForm(p.target, 12);
    const auto* one = p.target.find("Seite 1");
    const auto* twelve = p.target.find("Seite 12");
    ASSERT_TRUE(one && twelve);
    EXPECT_EQ(one->x, p.layout.pageNumberX);
    EXPECT_EQ(twelve->x, one->x);
    EXPECT_EQ(twelve->slot, kRowFont);
}

TEST(PageForm, ListRowsRightAlignTheRunningNumberInFourCharactersAndPrintLongerOnesWhole) {
    Page p(300);
    p.table.rows = {{"7", "10001", "k", "g", "RESET", "Not-Aus"},
                    {"12345", "2", "", "", "", "eine sehr lange Zeile, die nicht umbrochen wird"}};
    PageForm form = p.form();
    form.drawPageForm(p.target, 1);
    // Cleared so only the row texts remain, six per line.
    p.target.texts.clear();
    form.drawListRow(p.target, 1, 1);
    form.drawListRow(p.target, 2, 35);
    form.drawListRow(p.target, 3, 2);  // past the table: empty cells

    const PageLayout& l = p.layout;
    ASSERT_EQ(p.target.texts.size(), 18u);
    const auto& t = p.target.texts;
    // "7" is padded on the left to four characters.
    EXPECT_EQ(t[0].text, "   7");
    EXPECT_EQ((std::array{t[0].x, t[0].y, t[0].slot}),
              (std::array{l.firstCellX, l.titleRowY + l.rowPitch, kRowFont}));
    for (int column = 2; column <= 6; ++column) {
        EXPECT_EQ(t[column - 1].text, p.table.rows[0][column - 1]);
        EXPECT_EQ(t[column - 1].x, l.columnX[column - 1]);
    }
    // Five digits exceed four, so the number is printed whole.
    EXPECT_EQ(t[6].text, "12345");
    EXPECT_EQ(t[6].y, l.titleRowY + 35 * l.rowPitch);
    EXPECT_EQ(t[11].text, p.table.rows[1][5]);
    // The line past the table has an empty number cell, padded to four spaces.
    EXPECT_EQ(t[12].text, "    ");
}

}  // namespace
}  // namespace karvelo::print
