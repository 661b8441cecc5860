/*
 * createFont records every request and keeps the font for its slot unless that slot is set to
 * fail. The measure calls count themselves and defer to width and height, which return 0 for a
 * slot with no created font.
 */
#include "viewer/print/testing/fake_print_fonts.hpp"

#include <algorithm>
#include <cstdlib>

namespace karvelo::print::testing {

bool FakePrintFonts::createFont(const SlotFont& wanted) {
    created.push_back(wanted);
    // A failed font is still recorded in created, so tests see every attempt.
    if (failingSlots.contains(wanted.slot)) return false;
    // Creating a font again for the same slot replaces the earlier one.
    slots_[wanted.slot] = wanted;
    return true;
}

int FakePrintFonts::measureWidth(int slot, std::string_view text) {
    ++measureCalls;
    return width(slot, text);
}

int FakePrintFonts::measureHeight(int slot, std::string_view) {
    ++measureCalls;
    return height(slot);
}

int FakePrintFonts::width(int slot, std::string_view text) const {
    const auto font = slots_.find(slot);
    if (font == slots_.end()) return 0;
    // Exact-text overrides apply in every slot that has a font.
    if (const auto exact = textWidths.find(std::string(text)); exact != textWidths.end()) {
        return exact->second;
    }
    const auto set = charWidths.find(slot);
    const int perChar =
        set != charWidths.end() ? set->second : std::max(1, std::abs(font->second.pixelHeight) / 2);
    return static_cast<int>(text.size()) * perChar;
}

int FakePrintFonts::height(int slot) const {
    const auto font = slots_.find(slot);
    if (font == slots_.end()) return 0;
    const auto set = heights.find(slot);
    return set != heights.end() ? set->second : std::abs(font->second.pixelHeight);
}

}  // namespace karvelo::print::testing
