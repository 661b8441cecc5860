#pragma once
// The form printer library: what the print checks need to know about the chosen printer,
// and the rules, boxes and marks of a form, drawn as filled boxes in device pixels.
// A null printer stands for "no printer chosen": every query then answers 0 or "".
#include <string>

#include "viewer/print/drawing_target.hpp"
#include "viewer/print/printer_device.hpp"

namespace karvelo::print {

// Resolution from the printable size in pixels and millimetres, in single precision,
// truncated, and snapped to 100, 300, 600 or 1200 when it misses by up to two.
int printerDpi(const PrinterMetrics* printer);
// "A3", "A4", "A5", "A6" by the sheet's area, or "" (Letter and every other size).
std::string paperFormatName(const PrinterMetrics* printer);
// "LANDSCAPE" when the sheet is wider than high, otherwise "PORTRETE".
std::string orientationName(const PrinterMetrics* printer);

int physicalWidth(const PrinterMetrics* printer);
int physicalHeight(const PrinterMetrics* printer);
int printableWidth(const PrinterMetrics* printer);
int printableHeight(const PrinterMetrics* printer);
int physicalOffsetX(const PrinterMetrics* printer);

enum Direction : int { kHorizontal = 0, kVertical = 1 };

// Each primitive clamps its arguments first (see the definitions) and returns 1 when it
// drew, 0 when it did not. Colours are ints as the callers pass them: negative is black.

// A horizontal (direction 0) or vertical (1) rule of the given length and thickness.
int drawRule(DrawingTarget& target, int x, int y, int length, int thickness, int direction,
             int colour);
// `count` horizontal rules, `spacing` apart, the first at (x, y).
int drawRuleSeries(DrawingTarget& target, int x, int y, int length, int thickness, int count,
                   int spacing, int colour);
// A box in the fill colour with a frame of thickness `frame` in the frame colour.
int drawFramedBox(DrawingTarget& target, int x, int y, int width, int height, int frame,
                  int frameColour, int fillColour);
// A 1-pixel mark `length` long at the middle of the sheet's top edge.
int drawCentreMark(DrawingTarget& target, const PrinterMetrics* printer, int length, int colour);

}  // namespace karvelo::print
