/*
 * Builds printer metrics from paper and orientation, and records each job call, failing the calls
 * a test chose by their count.
 */
#include "viewer/print/testing/fake_printer.hpp"

namespace karvelo::print::testing {

FixedPrinterMetrics paperMetrics(Paper paper, Orientation orientation, int dpi) {
    // The A4 sizes are the default; Letter replaces them.
    double shortMm = 210.0, longMm = 297.0;
    if (paper == Paper::Letter) {
        shortMm = 215.9;
        longMm = 279.4;
    }
    // In landscape the long side is passed as the width.
    return orientation == Orientation::Landscape ? sheetMetrics(longMm, shortMm, dpi)
                                                 : sheetMetrics(shortMm, longMm, dpi);
}

FakePrinter::FakePrinter(const FakePrintFonts& fonts, Paper paper, Orientation orientation, int dpi)
    : metrics(paperMetrics(paper, orientation, dpi)), target(fonts) {}

bool FakePrinter::startDocument(std::string_view name) {
    calls.push_back("startDocument " + std::string(name));
    return !failStartDocument;
}

bool FakePrinter::startPage() {
    calls.emplace_back("startPage");
    ++startPages_;
    // A failing startPage is still recorded and counted, but the target stays on the previous
    // page.
    if (startPages_ == failStartPageAt) return false;
    // Texts drawn from now on are recorded as page n, counted from 1.
    target.page = startPages_;
    return true;
}

bool FakePrinter::endPage() {
    calls.emplace_back("endPage");
    ++endPages_;
    // With failEndPageAt at 0 this never fails, since the count starts at 1.
    return endPages_ != failEndPageAt;
}

bool FakePrinter::endDocument() {
    calls.emplace_back("endDocument");
    return !failEndDocument;
}

void FakePrinter::abortDocument() {
    // Only recorded; nothing else changes.
    calls.emplace_back("abortDocument");
}

}  // namespace karvelo::print::testing
