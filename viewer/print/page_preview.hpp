#pragma once
// The page preview ("Seitenansicht"): which lines each page of a print run holds, paging
// through them, and drawing a printed page at screen scale. The page is drawn by the same
// PageForm as on the printer, through a target that scales the printer's device pixels
// down to the screen while it measures texts at the printer's size, so that every position
// on the preview is the one on paper.
#include <string>

#include "viewer/print/drawing_target.hpp"
#include "viewer/print/print_fonts.hpp"
#include "viewer/print/print_range.hpp"
#include "viewer/print/printer_device.hpp"

namespace karvelo::print {

// The table lines `first` to `last` (both included) of one page.
struct PageLines {
    int first = 1;
    int last = 0;
    friend bool operator==(const PageLines&, const PageLines&) = default;
};

// The lines of page `page` (from 1 to pageCount(range)): 35 a page from `range.from`; a
// range whose `from` lies past `to` prints line `from` alone on its one page.
PageLines pageLines(const PrintRange& range, int page);

inline constexpr std::string_view kPreviewTitle = "Seitenansicht";

// Paging through the pages of a print run.
class PreviewPages {
  public:
    explicit PreviewPages(const PrintRange& range) : range_(range), count_(pageCount(range)) {}

    int page() const { return page_; }
    int count() const { return count_; }
    PageLines lines() const { return pageLines(range_, page_); }
    bool canGoBack() const { return page_ > 1; }
    bool canGoForward() const { return page_ < count_; }
    // Each returns true when the page changed.
    bool back() { return goTo(page_ - 1); }
    bool forward() { return goTo(page_ + 1); }
    bool first() { return goTo(1); }
    bool last() { return goTo(count_); }
    // "Seite 2 von 3"
    std::string caption() const;

  private:
    bool goTo(int page);
    PrintRange range_;
    int count_;
    int page_ = 1;
};

// Where the printer's device pixels land on the screen: x' = left + round(x x factor).
struct PreviewScale {
    double factor = 1.0;
    int left = 0;  // screen position of the printable area's top-left corner
    int top = 0;
    int x(int deviceX) const;
    int y(int deviceY) const;
    // A length from `from` on: at least 1 pixel, so that thin rules stay visible.
    int width(int deviceX, int length) const;
    int height(int deviceY, int length) const;
};

// The sheet fitted into a box of the screen: as large as fits with `margin` on each side,
// centred, and the scale of its printable area.
struct SheetPlacement {
    int x = 0, y = 0, width = 0, height = 0;  // the whole sheet on the screen
    PreviewScale scale;
};
SheetPlacement placeSheet(const PrinterMetrics& sheet, int boxWidth, int boxHeight, int margin);

// The font's pixel height on the screen: scaled, rounded, at least 1 (sign kept).
int scaledFontHeight(int pixelHeight, double factor);

// A drawing target that draws on `screen` at the scale's positions and sizes (the screen's
// fonts are the print fonts made `factor` times as high) but measures with the print fonts
// at the printer's size, so the form computes the printer's positions.
class ScaledDrawingTarget final : public DrawingTarget {
  public:
    ScaledDrawingTarget(DrawingTarget& screen, PrintFonts& measuring, const PreviewScale& scale)
        : screen_(screen), measuring_(measuring), scale_(scale) {}

    bool fillRect(int x, int y, int width, int height, Colour colour) override;
    void selectFont(int slot) override;
    void setTextColour(Colour colour) override { screen_.setTextColour(colour); }
    void drawText(int x, int y, std::string_view text) override;
    int textWidth(std::string_view text) override;
    int textHeight(std::string_view text) override;

  private:
    DrawingTarget& screen_;
    PrintFonts& measuring_;
    PreviewScale scale_;
    int slot_ = 0;
};

}  // namespace karvelo::print
