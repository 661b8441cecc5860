#pragma once
// A drawing target that records every filled box and every text, with the page it was
// drawn on, and measures texts with fake print fonts.
#include <string>
#include <vector>

#include "viewer/print/drawing_target.hpp"
#include "viewer/print/testing/fake_print_fonts.hpp"

namespace karvelo::print::testing {

struct FilledBox {
    int x = 0, y = 0, width = 0, height = 0;
    Colour colour = 0;
    int page = 0;
    friend bool operator==(const FilledBox&, const FilledBox&) = default;
};

struct DrawnText {
    int x = 0, y = 0;
    std::string text;
    int slot = 0;
    Colour colour = 0;
    int page = 0;
    friend bool operator==(const DrawnText&, const DrawnText&) = default;
};

class RecordingDrawingTarget final : public DrawingTarget {
  public:
    explicit RecordingDrawingTarget(const FakePrintFonts& fonts) : fonts_(fonts) {}

    std::vector<FilledBox> boxes;
    std::vector<DrawnText> texts;
    int page = 0;  // stamped on what is drawn; a fake printer counts it up per page
    bool failFills = false;

    bool fillRect(int x, int y, int width, int height, Colour colour) override;
    void selectFont(int slot) override { slot_ = slot; }
    void setTextColour(Colour colour) override { colour_ = colour; }
    void drawText(int x, int y, std::string_view text) override;
    int textWidth(std::string_view text) override { return fonts_.width(slot_, text); }
    int textHeight(std::string_view) override { return fonts_.height(slot_); }

    // The texts of one page, in drawing order.
    std::vector<DrawnText> textsOnPage(int pageNo) const;
    // The first text drawn that equals `text`, or nullptr.
    const DrawnText* find(std::string_view text) const;

  private:
    const FakePrintFonts& fonts_;
    int slot_ = 0;
    Colour colour_ = 0;
};

}  // namespace karvelo::print::testing
