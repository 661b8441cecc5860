/*
 * Turns a printer's device capabilities into page facts (resolution, paper format, orientation,
 * sizes) and draws rules, boxes and a centre mark on a DrawingTarget. Every query that takes a
 * printer pointer answers 0 or an empty string when it is null, and pixelsPerMm turns down drivers
 * that report no millimetre size. The drawing functions clamp their arguments into fixed ranges
 * before any fillRect call. They return 1 when every fill they made succeeded and 0 when one
 * failed or nothing was drawn.
 */
#include "viewer/print/form_printer.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace karvelo::print {
namespace {

// A null printer reads as 0 for every capability, so all the size getters below give 0 for it.
int caps(const PrinterMetrics* printer, DeviceCap cap) {
    return printer ? printer->deviceCaps(cap) : 0;
}

struct PixelsPerMm {
    float horizontal;
    float vertical;
};

// A driver that reports no printable size in millimetres would divide by zero; such a
// printer has no resolution and no paper format.
std::optional<PixelsPerMm> pixelsPerMm(const PrinterMetrics& printer) {
    const int horzSize = printer.deviceCaps(DeviceCap::HorzSize);
    const int vertSize = printer.deviceCaps(DeviceCap::VertSize);
    if (horzSize <= 0 || vertSize <= 0) return std::nullopt;
    // Device pixels over millimetres: 4960 pixels across 210 mm gives about 23.6 pixels per mm.
    const PixelsPerMm ppm{static_cast<float>(printer.deviceCaps(DeviceCap::HorzRes)) / horzSize,
                          static_cast<float>(printer.deviceCaps(DeviceCap::VertRes)) / vertSize};
    // Written as negated comparisons so that NaN is turned down along with zero and negative
    // values.
    if (!(ppm.horizontal > 0.0f) || !(ppm.vertical > 0.0f)) return std::nullopt;
    return ppm;
}

// Negative colour values become 0 before the cast.
Colour colourOf(int colour) {
    return static_cast<Colour>(std::max(colour, 0));
}

}  // namespace

int printerDpi(const PrinterMetrics* printer) {
    if (!printer) return 0;
    const auto ppm = pixelsPerMm(*printer);
    if (!ppm) return 0;
    // The two axes are averaged in dots per inch: 23.62 pixels per mm times 25.4 is about 600.
    const float dpi = (ppm->horizontal * 25.4f + ppm->vertical * 25.4f) / 2.0f;
    // Keeps NaN and huge values away from the conversion to int.
    if (!(dpi < 1e9f)) return 0;
    const int value = static_cast<int>(dpi);
    for (const int standard : {100, 300, 600, 1200}) {
        // Truncation and driver rounding land just beside a standard value: 598 or 599 becomes
        // 600, while 597 stays 597.
        if (value != standard && std::abs(value - standard) <= 2) return standard;
    }
    return value;
}

std::string paperFormatName(const PrinterMetrics* printer) {
    if (!printer) return "";
    const auto ppm = pixelsPerMm(*printer);
    if (!ppm) return "";
    // Paper size in mm (physical pixels over pixels per mm), multiplied to an area in square
    // millimetres: A4 at 210 by 297 mm gives 62,370, inside the A4 range.
    const float area = (printer->deviceCaps(DeviceCap::PhysicalWidth) / ppm->horizontal) *
                       (printer->deviceCaps(DeviceCap::PhysicalHeight) / ppm->vertical);
    if (!(std::fabs(area) < 1e9f)) return "";
    const long rounded = std::lround(area);
    struct Format {
        long above;
        long below;
        const char* name;
    };
    static constexpr Format kFormats[] = {
        {15050, 16200, "A6"}, {30790, 31800, "A5"}, {61150, 63180, "A4"}, {123310, 126180, "A3"}};
    for (const Format& f : kFormats) {
        // Both bounds are exclusive; an area in no range, or a negative one, gives an empty name.
        if (rounded > f.above && rounded < f.below) return f.name;
    }
    return "";
}

std::string orientationName(const PrinterMetrics* printer) {
    if (!printer) return "";
    // A square or portrait page gives the second name; the names are returned spelled as they
    // stand.
    return physicalWidth(printer) > physicalHeight(printer) ? "LANDSCAPE" : "PORTRETE";
}

int physicalWidth(const PrinterMetrics* printer) {
    return caps(printer, DeviceCap::PhysicalWidth);
}
int physicalHeight(const PrinterMetrics* printer) {
    return caps(printer, DeviceCap::PhysicalHeight);
}
int printableWidth(const PrinterMetrics* printer) {
    return caps(printer, DeviceCap::HorzRes);
}
int printableHeight(const PrinterMetrics* printer) {
    return caps(printer, DeviceCap::VertRes);
}
int physicalOffsetX(const PrinterMetrics* printer) {
    return caps(printer, DeviceCap::PhysicalOffsetX);
}

int drawRule(DrawingTarget& target, int x, int y, int length, int thickness, int direction,
             int colour) {
    // Thickness is held to 1 through 40, coordinates to 0 or more, the length to at least 1, and
    // direction to 0 or 1.
    thickness = std::clamp(thickness, 1, 40);
    x = std::max(x, 0);
    y = std::max(y, 0);
    direction = std::clamp(direction, 0, 1);
    length = std::max(length, 1);
    // A horizontal rule is `length` wide and `thickness` high; the other direction swaps the two.
    const bool drawn = direction == kHorizontal
                           ? target.fillRect(x, y, length, thickness, colourOf(colour))
                           : target.fillRect(x, y, thickness, length, colourOf(colour));
    return drawn ? 1 : 0;
}

int drawRuleSeries(DrawingTarget& target, int x, int y, int length, int thickness, int count,
                   int spacing, int colour) {
    thickness = std::clamp(thickness, 1, 40);
    x = std::max(x, 0);
    y = std::max(y, 0);
    count = std::max(count, 1);
    spacing = std::max(spacing, 1);
    length = std::max(length, 1);
    bool drawn = true;
    // Rules stack downwards `spacing` apart: count 3 and spacing 10 at y 5 draw at y 5, 15 and 25.
    for (int i = 0; i < count; ++i) {
        // fillRect is called before the &&, so every rule is drawn even after one fails.
        drawn = target.fillRect(x, y + i * spacing, length, thickness, colourOf(colour)) && drawn;
    }
    return drawn ? 1 : 0;
}

int drawFramedBox(DrawingTarget& target, int x, int y, int width, int height, int frame,
                  int frameColour, int fillColour) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    x = std::max(x, 0);
    y = std::max(y, 0);
    // A negative frame, or one wider or higher than the box, means no frame: the box is filled
    // plainly.
    if (frame > width || frame > height || frame < 0) frame = 0;
    if (frame == 0) return target.fillRect(x, y, width, height, colourOf(fillColour)) ? 1 : 0;
    // The whole box takes the frame colour first; the inner fill then leaves a border `frame`
    // wide. Width 10 with frame 3 leaves an inner width of 4.
    bool drawn = target.fillRect(x, y, width, height, colourOf(frameColour));
    // A frame thicker than half the box covers it whole; the inner box would be inverted,
    // which a target that normalises boxes would paint outside the frame.
    const int innerWidth = width - 2 * frame;
    const int innerHeight = height - 2 * frame;
    if (innerWidth > 0 && innerHeight > 0) {
        drawn =
            target.fillRect(x + frame, y + frame, innerWidth, innerHeight, colourOf(fillColour)) &&
            drawn;
    }
    return drawn ? 1 : 0;
}

int drawCentreMark(DrawingTarget& target, const PrinterMetrics* printer, int length, int colour) {
    if (!printer) return 0;
    const int dpi = printerDpi(printer);
    length = std::max(length, 10);
    // The mark is at least 10 pixels long and at most the printer's dpi, one inch; a printer with
    // no resolution gives dpi 0, and nothing is drawn.
    if (length > dpi) length = dpi;
    if (length < 1) return 0;
    // The middle of the paper, moved by the left offset into the printable area's coordinates:
    // paper 4960 wide with offset 100 gives x 2380.
    const int x = physicalWidth(printer) / 2 - physicalOffsetX(printer);
    return target.fillRect(x, 0, 1, length, colourOf(colour)) ? 1 : 0;
}

}  // namespace karvelo::print
