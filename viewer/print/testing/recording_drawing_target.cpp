/*
 * Records drawing calls for tests: each box and text is appended with the current page, and each
 * text also with the slot and colour last set. The lookups scan those records in drawing order.
 */
#include "viewer/print/testing/recording_drawing_target.hpp"

namespace karvelo::print::testing {

bool RecordingDrawingTarget::fillRect(int x, int y, int width, int height, Colour colour) {
    // With failFills set, the fill is reported as failed and nothing is recorded.
    if (failFills) return false;
    boxes.push_back({x, y, width, height, colour, page});
    return true;
}

void RecordingDrawingTarget::drawText(int x, int y, std::string_view text) {
    texts.push_back({x, y, std::string(text), slot_, colour_, page});
}

std::vector<DrawnText> RecordingDrawingTarget::textsOnPage(int pageNo) const {
    std::vector<DrawnText> out;
    for (const DrawnText& t : texts) {
        if (t.page == pageNo) out.push_back(t);
    }
    return out;
}

const DrawnText* RecordingDrawingTarget::find(std::string_view text) const {
    for (const DrawnText& t : texts) {
        if (t.text == text) return &t;
    }
    return nullptr;
}

}  // namespace karvelo::print::testing
