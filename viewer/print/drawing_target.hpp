#pragma once
// The surface a printed page is drawn on: the printer page on Windows, a scaled screen
// surface for a page preview, a recorder in tests. Coordinates are device pixels with the
// origin at the top-left corner of the printable area.
#include <string_view>

#include "common/colour.hpp"

namespace karvelo::print {

class DrawingTarget {
  public:
    virtual ~DrawingTarget() = default;
    // Fills the box in the colour; false when the target could not draw it.
    virtual bool fillRect(int x, int y, int width, int height, Colour colour) = 0;
    // Makes the font of `slot` the font of the following texts and measurements.
    virtual void selectFont(int slot) = 0;
    virtual void setTextColour(Colour colour) = 0;
    // Draws `text` with its top-left corner at (x, y), leaving the background as it is.
    virtual void drawText(int x, int y, std::string_view text) = 0;
    // Width and height of `text` in the selected font.
    virtual int textWidth(std::string_view text) = 0;
    virtual int textHeight(std::string_view text) = 0;
};

}  // namespace karvelo::print
