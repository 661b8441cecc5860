// Drawing speed of the printed form: 10 000 table lines (286 pages) drawn with the page
// form and its rows onto a counting target, beside the baseline of issuing the same
// number of texts and boxes straight to that target without any layout.
#include <chrono>
#include <cstdio>
#include <string>

#include "common/clock.hpp"
#include "viewer/print/page_layout.hpp"
#include "viewer/print/print_range.hpp"
#include "viewer/print/testing/fake_print_fonts.hpp"
#include "viewer/print/testing/vector_print_table.hpp"

namespace {

using namespace karvelo::print;
using karvelo::Colour;
using karvelo::kBlack;

// Counts what is drawn; measures with a fixed width per character so that measuring costs
// about what a cached font metric would.
class CountingTarget final : public DrawingTarget {
  public:
    long long boxes = 0;
    long long texts = 0;
    long long characters = 0;

    bool fillRect(int, int, int, int, Colour) override {
        ++boxes;
        return true;
    }
    void selectFont(int slot) override { slot_ = slot; }
    void setTextColour(Colour) override {}
    void drawText(int, int, std::string_view text) override {
        ++texts;
        characters += static_cast<long long>(text.size());
    }
    int textWidth(std::string_view text) override {
        return static_cast<int>(text.size()) * (slot_ + 10);
    }
    int textHeight(std::string_view) override { return slot_ * 6; }

  private:
    int slot_ = 0;
};

class BenchClock final : public karvelo::Clock {
  public:
    karvelo::DateTime localTime() override { return {2012, 12, 28, 9, 5, 7}; }
    karvelo::DateTime universalTime() override { return {2012, 12, 28, 8, 5, 7}; }
    std::uint32_t tickCount() override { return 0; }
};

constexpr int kLines = 10'000;
constexpr int kRounds = 20;

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

}  // namespace

int main() {
    auto table = testing::VectorPrintTable::numbered(kLines);
    testing::FakePrintFonts fonts;
    createPrintFonts(fonts, 600);
    const FixedPrinterMetrics a4 = sheetMetrics(297, 210, 600);
    const PrinterInfo info = readPrinterInfo(&a4);
    BenchClock clock;
    PageLayout layout = computePageLayout(info, fonts, clock);
    PageForm form(info, layout, table, clock);
    const PrintRange range = wholeTable(kLines);
    const int pages = pageCount(range);

    CountingTarget printed;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < kRounds; ++round) {
        int next = range.from;
        for (int page = 1; page <= pages; ++page) {
            form.drawPageForm(printed, page);
            for (int row = 1; row <= kRowsPerPage && next <= range.to; ++row, ++next) {
                form.drawListRow(printed, next, row);
            }
        }
    }
    const double formSeconds = seconds(std::chrono::steady_clock::now() - start) / kRounds;

    // Baseline: the same texts (cells as they are, plus the form's fixed texts) and the same
    // number of boxes, without positions, clamps, measuring or formatting.
    CountingTarget baseline;
    // Called through the interface like the form does, so the calls are not folded away.
    DrawingTarget* volatile sink = &baseline;
    const long long boxesPerRound = printed.boxes / kRounds;
    const long long formTexts = printed.texts / kRounds - 6LL * kLines;
    const auto baseStart = std::chrono::steady_clock::now();
    for (int round = 0; round < kRounds; ++round) {
        for (int line = 0; line < kLines; ++line) {
            for (int column = 1; column <= 6; ++column) {
                sink->drawText(0, line, table.cell(line, column));
            }
        }
        for (long long i = 0; i < formTexts; ++i) sink->drawText(0, 0, kPageTitle);
        for (long long i = 0; i < boxesPerRound; ++i) sink->fillRect(0, 0, 1, 1, kBlack);
    }
    const double baseSeconds = seconds(std::chrono::steady_clock::now() - baseStart) / kRounds;

    std::printf("print_bench: %d lines, %d pages, %lld boxes and %lld texts per run\n", kLines,
                pages, printed.boxes / kRounds, printed.texts / kRounds);
    std::printf("  page form and rows: %.3f ms per run, %.0f pages/s\n", formSeconds * 1e3,
                pages / formSeconds);
    std::printf("  baseline (same calls, no layout): %.3f ms per run\n", baseSeconds * 1e3);
    std::printf("  ratio form / baseline: %.2f\n", formSeconds / baseSeconds);
    return printed.texts == 0 || baseline.texts != printed.texts ? 1 : 0;
}
