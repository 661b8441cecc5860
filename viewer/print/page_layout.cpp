/*
 * Turns the printer's resolution and size and the measured font heights into fixed page positions,
 * then draws each page's form and table lines through a DrawingTarget. readPrinterInfo feeds
 * computePageLayout once per run, and PageForm draws with the result. On a page, drawPageForm must
 * run before drawListRow, because it stores the column positions in the shared layout that the
 * rows read.
 */
#include "viewer/print/page_layout.hpp"

#include <algorithm>
#include <cmath>

#include "common/dates.hpp"
#include "common/product.hpp"
#include "common/text.hpp"
#include "viewer/print/form_printer.hpp"

namespace karvelo::print {
namespace {

int roundToInt(double value) {
    return static_cast<int>(std::lround(value));
}

int asInt(Colour colour) {
    return static_cast<int>(colour);
}

}  // namespace

// The dpi fractions are integer divisions: at 300 dpi they are d5 60, d10 30, d20 15, d25 12, d50
// 6 and d100 3. A null printer gives a dpi of 0, so every fraction is 0.
PrinterInfo readPrinterInfo(const PrinterMetrics* printer) {
    PrinterInfo info;
    info.handle = printer;
    info.dpi = printerDpi(printer);
    info.paper = paperFormatName(printer);
    info.orientation = orientationName(printer);
    info.d5 = info.dpi / 5;
    info.d10 = info.dpi / 10;
    info.d20 = info.dpi / 20;
    info.d25 = info.dpi / 25;
    info.d50 = info.dpi / 50;
    info.d100 = info.dpi / 100;
    info.printableWidth = printableWidth(printer);
    info.printableHeight = printableHeight(printer);
    return info;
}

std::string printDateText(const DateTime& now) {
    return std::string(kDateLabel) + formatDateMask("%dd.%mm.%yyyy", now);
}

PageLayout computePageLayout(const PrinterInfo& info, PrintFonts& fonts, Clock& clock) {
    PageLayout l;
    const int dpi = info.dpi;
    const int ox = info.originX;
    const int oy = info.originY;
    const int w = info.printableWidth;
    l.h5 = fontHeight(fonts, kFooterFont);
    l.h6 = fontHeight(fonts, kRowFont);
    l.h7 = fontHeight(fonts, kHeaderFont);
    l.h8 = fontHeight(fonts, kTitleFont);
    l.frameLeft = ox;
    // The frame top is one inch less d25 below the origin (300 − 12 = 288 at 300 dpi). The frame
    // height loses dpi + d5 − d100 of the printable height (357 at 300 dpi).
    l.frameTop = oy + dpi - info.d25;
    l.frameWidth = w;
    l.frameHeight = info.printableHeight - dpi - info.d5 + info.d100;
    const int f = l.frameTop;
    l.titleX = ox;
    // Title and date sit 1.2 font heights above the frame, rounded: 288 − 1.2 × 75 = 198.
    l.titleY = roundToInt(f - 1.2 * l.h8);
    // Right-aligned to the frame's right edge, measured in the header font the date is drawn in.
    l.dateX = ox + w - textWidth(fonts, printDateText(clock.localTime()), kHeaderFont);
    l.dateY = roundToInt(f - 1.2 * l.h6);
    // The minimums of 1 and 2 keep rules from having zero thickness below 100 and 50 dpi.
    l.thin = std::max(info.d100, 1);
    l.thick = std::max(info.d50, 2);
    l.headerX = info.d100;
    l.headerY = f + info.d50;
    l.titleRowX1 = info.d100;
    l.titleRowY = f + info.d50 + l.h7 + info.d20;
    l.rowPitch = l.h6 + info.d25;
    l.separatorTop = f + info.d50 + l.h7 + info.d50;
    // The separators run 36 pitches from S and the first row rule is 2 pitches below S, so the
    // 35th rule, 34 pitches further down, lands at S + 36P, exactly where the separators end.
    l.separatorLength = 36 * l.rowPitch;
    l.firstRuleY = l.separatorTop + 2 * l.rowPitch;
    l.ruleCount = kRowsPerPage;
    l.footerX = 0;
    l.footerY = f + l.frameHeight + info.d50;
    // Centred by the width of "Seite 1"; every page number starts at this x, so longer numbers
    // grow to the right.
    l.pageNumberX = w / 2 - textWidth(fonts, "Seite 1", kRowFont) / 2;
    l.pageNumberY = f + l.frameHeight + info.d50;
    return l;
}

void PageForm::drawPageForm(DrawingTarget& target, int page) {
    PageLayout& l = layout_;
    const PrinterInfo& in = info_;
    const int black = asInt(l.lineColour);

    // Text uses the font selected last, so each selectFont must precede its texts; the file label,
    // file name and column titles all stay in the header font.
    target.setTextColour(l.textColour);
    target.selectFont(kTitleFont);
    target.drawText(l.titleX, l.titleY, kPageTitle);
    target.selectFont(kHeaderFont);
    target.drawText(l.dateX, l.dateY, printDateText(clock_.localTime()));

    drawFramedBox(target, l.frameLeft, l.frameTop, l.frameWidth, l.frameHeight, l.thin, black,
                  asInt(l.fillColour));
    drawCentreMark(target, in.handle, in.d5, asInt(l.markColour));

    const std::string_view label = table_.fileLabel();
    target.drawText(l.headerX, l.headerY, label);
    const int labelWidth = target.textWidth(label);
    const std::string_view fileName = table_.fileName();
    // The file name follows the label after a gap of d50.
    target.drawText(l.headerX + labelWidth + in.d50, l.headerY, fileName);
    const int fileNameHeight = target.textHeight(fileName);
    drawRule(target, l.frameLeft, l.headerY + fileNameHeight + in.d100, l.frameWidth, l.thick,
             kHorizontal, black);

    // Each column is as wide as a multiple of its title; the accumulator is rounded after
    // every step, so the positions are the same at every page. The fourth column takes the
    // width of the third (both hold times).
    const int t = l.titleRowY;
    const int x1 = l.titleRowX1;
    auto title = [&](int column, int x) {
        const std::string_view text = table_.columnTitle(column);
        target.drawText(x, t, text);
        // Stored in the shared layout for the separators below and for drawListRow.
        l.columnX[column - 1] = x;
        return text;
    };
    // Example at 300 dpi (d5 60) with title widths 100, 120 and 80: a becomes 150, then 318, then
    // 562, and the fourth step adds 2.3 × 80 + 60 again to reach 806.
    const int w1 = target.textWidth(title(1, x1));
    l.firstCellX = x1 + in.d10;
    int a = roundToInt(0.9 * w1 + in.d5);
    const int w2 = target.textWidth(title(2, x1 + a));
    a = roundToInt(a + 0.9 * w2 + in.d5);
    const int w3 = target.textWidth(title(3, x1 + a));
    a = roundToInt(a + 2.3 * w3 + in.d5);
    title(4, x1 + a);
    a = roundToInt(a + 2.3 * w3 + in.d5);
    const int w5 = target.textWidth(title(5, x1 + a));
    a = roundToInt(a + 1.8 * w5 + in.d5);
    const int h6 = target.textHeight(title(6, x1 + a));
    // The rule under the titles is placed by the measured height of the sixth title.
    drawRule(target, l.frameLeft, t + h6 + in.d100, l.frameWidth, l.thick, kHorizontal, black);

    for (int k = 2; k <= 6; ++k) {
        // Each separator sits d25 left of its column from column 2 on; column 1 gets none.
        drawRule(target, l.columnX[k - 1] - in.d25, l.separatorTop, l.separatorLength, l.thin,
                 kVertical, black);
    }
    drawRuleSeries(target, l.frameLeft, l.firstRuleY, l.frameWidth, l.thin, l.ruleCount, l.rowPitch,
                   black);

    target.selectFont(kFooterFont);
    target.drawText(l.footerX, l.footerY, std::string(kCreditLine) + std::string(kMakerCredit));
    target.drawText(l.footerX, l.footerY + l.h5, kTrademarkLine);

    target.selectFont(kRowFont);
    // Only the number changes from page to page; the x stays at pageNumberX.
    target.drawText(l.pageNumberX, l.pageNumberY, "Seite " + std::to_string(page));
}

void PageForm::drawListRow(DrawingTarget& target, int line, int row) {
    const PageLayout& l = layout_;
    target.selectFont(kRowFont);
    // Row 1 lies one pitch below the title row and row 35 at T + 35P; columnX and firstCellX must
    // already be set by drawPageForm.
    const int y = l.titleRowY + row * l.rowPitch;
    // Lines count from 1 and table rows from 0.
    const int tableRow = line - 1;
    // Running numbers stand right-aligned in four characters; a longer one is printed whole
    // (cutting it to four would print line 10000 as "1000", a number of another row).
    const std::string_view number = table_.cell(tableRow, 1);
    target.drawText(l.firstCellX, y,
                    number.size() > 4 ? std::string(number) : alignRight(number, 4, ' '));
    for (int column = 2; column <= 6; ++column) {
        target.drawText(l.columnX[column - 1], y, table_.cell(tableRow, column));
    }
}

}  // namespace karvelo::print
