#pragma once
// The printed form of the alarm list: every position on the page computed from the
// printer's resolution and size and from the heights of the four fonts, and the drawing of
// a page's form and of one table line. Drawing goes only through a DrawingTarget, so the
// same page can be drawn on a printer or, scaled, on a screen.
#include <array>
#include <string>

#include "common/clock.hpp"
#include "viewer/print/drawing_target.hpp"
#include "viewer/print/print_fonts.hpp"
#include "viewer/print/print_table.hpp"
#include "viewer/print/printer_device.hpp"

namespace karvelo::print {

inline constexpr int kRowsPerPage = 35;
inline constexpr std::string_view kPageTitle = "Ausdruck Fehlerprotokoll Sinumerik (R) 840 D";
inline constexpr std::string_view kDateLabel = "Datum des Ausdrucks : ";
inline constexpr std::string_view kCreditLine = "Print with :Karvelo Formularprinter";
inline constexpr std::string_view kTrademarkLine =
    "(Sinumerik ist ein Produkt / Warenzeichen der Siemens AG Berlin / München)";

// The chosen printer as the print run found it.
struct PrinterInfo {
    const PrinterMetrics* handle = nullptr;  // nullptr: no printer
    int dpi = 0;
    std::string paper;
    std::string orientation;
    int d5 = 0, d10 = 0, d20 = 0, d25 = 0, d50 = 0, d100 = 0;
    int printableWidth = 0;
    int printableHeight = 0;
    int originX = 0;
    int originY = 0;
};

// Reads resolution, paper, orientation and printable size; the dpi fractions follow the
// resolution. The origin is 0, 0.
PrinterInfo readPrinterInfo(const PrinterMetrics* printer);

struct PageLayout {
    Colour fillColour = kWhite;
    Colour lineColour = kBlack;
    Colour markColour = kBlack;
    Colour textColour = kBlack;
    int h5 = 0, h6 = 0, h7 = 0, h8 = 0;  // heights of the fonts of slots 5 to 8
    int frameLeft = 0;
    int frameTop = 0;  // F
    int frameWidth = 0;
    int frameHeight = 0;  // FH
    int titleX = 0, titleY = 0;
    int dateX = 0, dateY = 0;
    int thin = 0;
    int thick = 0;
    int headerX = 0, headerY = 0;
    int titleRowX1 = 0;
    int titleRowY = 0;     // T
    int rowPitch = 0;      // P
    int separatorTop = 0;  // S
    int separatorLength = 0;
    int firstRuleY = 0;
    int ruleCount = kRowsPerPage;
    int footerX = 0, footerY = 0;
    int pageNumberX = 0, pageNumberY = 0;
    // Set by drawPageForm from the column titles: x1 .. x6, and x of column 1's cells.
    std::array<int, 6> columnX{};
    int firstCellX = 0;
};

// "Datum des Ausdrucks : " and the date of `now` as dd.mm.yyyy.
std::string printDateText(const DateTime& now);

// Computes the layout once per print run, after the fonts have been created.
PageLayout computePageLayout(const PrinterInfo& info, PrintFonts& fonts, Clock& clock);

// Draws pages of one print run.
class PageForm {
  public:
    PageForm(const PrinterInfo& info, PageLayout& layout, PrintTable& table, Clock& clock)
        : info_(info), layout_(layout), table_(table), clock_(clock) {}

    // Everything on page `page` (from 1) but the table lines; sets the column positions.
    void drawPageForm(DrawingTarget& target, int page);
    // Table line `line` (1 = first table row) in row `row` (1 to 35) of the page.
    void drawListRow(DrawingTarget& target, int line, int row);

  private:
    const PrinterInfo& info_;
    PageLayout& layout_;
    PrintTable& table_;
    Clock& clock_;
};

}  // namespace karvelo::print
