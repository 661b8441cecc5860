/*
 * Splits a print range into pages and pages through them, then maps the printer's device pixels
 * into a preview box on the screen. placeSheet fits the sheet into the box and yields a
 * PreviewScale. ScaledDrawingTarget sends the form's drawing calls through that scale to the
 * screen, but answers text measurements from the print fonts, so every position the form computes
 * from a width matches the one on paper.
 */
#include "viewer/print/page_preview.hpp"

#include <algorithm>
#include <cmath>

#include "viewer/print/page_layout.hpp"

namespace karvelo::print {

PageLines pageLines(const PrintRange& range, int page) {
    // An empty or reversed range still has its one page, which holds line `from` alone: {50, 20}
    // gives {50, 50}.
    if (range.count() <= 0) return {range.from, range.from};
    const int first = range.from + (page - 1) * kRowsPerPage;
    // Page 3 of {1, 71}: first is 1 + 2 x 35 = 71, and last is min(71, 105) = 71.
    return {first, std::min(range.to, first + kRowsPerPage - 1)};
}

std::string PreviewPages::caption() const {
    return "Seite " + std::to_string(page_) + " von " + std::to_string(count_);
}

bool PreviewPages::goTo(int page) {
    // Clamping comes first, so a move past either end lands on the current page and reports no
    // change.
    page = std::clamp(page, 1, count_);
    if (page == page_) return false;
    page_ = page;
    return true;
}

int PreviewScale::x(int deviceX) const {
    return left + static_cast<int>(std::lround(deviceX * factor));
}

int PreviewScale::y(int deviceY) const {
    return top + static_cast<int>(std::lround(deviceY * factor));
}

int PreviewScale::width(int deviceX, int length) const {
    // Both ends are rounded before they are subtracted, so neighbouring boxes meet without gaps;
    // the floor of 1 keeps a rule that rounds to nothing drawn.
    return std::max(1, x(deviceX + length) - x(deviceX));
}

int PreviewScale::height(int deviceY, int length) const {
    return std::max(1, y(deviceY + length) - y(deviceY));
}

SheetPlacement placeSheet(const PrinterMetrics& sheet, int boxWidth, int boxHeight, int margin) {
    SheetPlacement p;
    const int sheetWidth = sheet.deviceCaps(DeviceCap::PhysicalWidth);
    const int sheetHeight = sheet.deviceCaps(DeviceCap::PhysicalHeight);
    if (sheetWidth <= 0 || sheetHeight <= 0) return p;
    const int roomWidth = std::max(1, boxWidth - 2 * margin);
    const int roomHeight = std::max(1, boxHeight - 2 * margin);
    // The smaller of the two ratios keeps both sides inside the room and keeps the sheet's
    // proportions.
    const double factor = std::min(static_cast<double>(roomWidth) / sheetWidth,
                                   static_cast<double>(roomHeight) / sheetHeight);
    p.width = static_cast<int>(std::lround(sheetWidth * factor));
    p.height = static_cast<int>(std::lround(sheetHeight * factor));
    p.x = (boxWidth - p.width) / 2;
    p.y = (boxHeight - p.height) / 2;
    // The printable area lies centred on the sheet; drivers report only its left offset.
    const int offsetX = sheet.deviceCaps(DeviceCap::PhysicalOffsetX);
    const int offsetY = (sheetHeight - sheet.deviceCaps(DeviceCap::VertRes)) / 2;
    p.scale.factor = factor;
    // The origin is the corner of the printable area, not of the sheet, because the form's device
    // coordinates start there.
    p.scale.left = p.x + static_cast<int>(std::lround(offsetX * factor));
    p.scale.top = p.y + static_cast<int>(std::lround(offsetY * factor));
    return p;
}

int scaledFontHeight(int pixelHeight, double factor) {
    // Only the magnitude is scaled and floored at 1, so a small font never gets height 0; the sign
    // of the input is then restored.
    const int scaled = std::max(1, static_cast<int>(std::lround(std::abs(pixelHeight) * factor)));
    return pixelHeight < 0 ? -scaled : scaled;
}

bool ScaledDrawingTarget::fillRect(int x, int y, int width, int height, Colour colour) {
    return screen_.fillRect(scale_.x(x), scale_.y(y), scale_.width(x, width),
                            scale_.height(y, height), colour);
}

void ScaledDrawingTarget::selectFont(int slot) {
    slot_ = slot;
    screen_.selectFont(slot);
}

void ScaledDrawingTarget::drawText(int x, int y, std::string_view text) {
    screen_.drawText(scale_.x(x), scale_.y(y), text);
}

int ScaledDrawingTarget::textWidth(std::string_view text) {
    // Measurement ignores both the scale and the screen, and uses the slot last passed to
    // selectFont.
    return measuring_.measureWidth(slot_, text);
}

int ScaledDrawingTarget::textHeight(std::string_view text) {
    return measuring_.measureHeight(slot_, text);
}

}  // namespace karvelo::print
