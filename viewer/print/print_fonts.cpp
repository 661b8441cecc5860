/*
 * Chooses the four fonts of the printed form for a printer resolution, creates them in their slots
 * through a PrintFonts, and measures texts in them.
 */
#include "viewer/print/print_fonts.hpp"

#include <cmath>

namespace karvelo::print {

int fontPixelHeight(int pointSize) {
    // 8 points gives 10.67, which rounds to 11 and is returned as -11.
    return -static_cast<int>(std::lround(pointSize * 96.0 / 72.0));
}

std::optional<std::array<SlotFont, 4>> printFontTable(int dpi) {
    int index = 0;
    // Only 100, 300 and 600 dpi have a column of sizes; any other resolution returns nothing.
    switch (dpi) {
        case 100:
            index = 0;
            break;
        case 300:
            index = 1;
            break;
        case 600:
            index = 2;
            break;
        default:
            return std::nullopt;
    }
    struct Row {
        int slot;
        bool bold;
        int sizes[3];
    };
    static constexpr Row kRows[4] = {
        {kFooterFont, false, {5, 14, 28}},
        {kRowFont, false, {8, 28, 56}},
        {kHeaderFont, true, {8, 28, 56}},
        {kTitleFont, true, {20, 56, 112}},
    };
    std::array<SlotFont, 4> table;
    for (int i = 0; i < 4; ++i) {
        const int size = kRows[i].sizes[index];
        table[i] = SlotFont{kRows[i].slot, "ARIAL", size, fontPixelHeight(size), kRows[i].bold};
    }
    return table;
}

int fontHeight(PrintFonts& fonts, int slot) {
    return fonts.measureHeight(slot, "A");
}

int textWidth(PrintFonts& fonts, std::string_view text, int slot) {
    if (text.empty()) return 0;
    return fonts.measureWidth(slot, text);
}

bool createPrintFonts(PrintFonts& fonts, int dpi) {
    const auto table = printFontTable(dpi);
    if (!table) return false;
    // Fonts created before a failure stay in their slots.
    for (const SlotFont& wanted : *table) {
        if (!fonts.createFont(wanted)) return false;
    }
    return true;
}

}  // namespace karvelo::print
