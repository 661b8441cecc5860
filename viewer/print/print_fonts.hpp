#pragma once
// The four fonts of the printed form, kept in numbered slots, and the measuring of texts in
// them. Measuring happens apart from the printer page (on Windows on a small hidden window),
// so the layout can be computed before the print job starts.
#include <array>
#include <optional>
#include <string_view>

namespace karvelo::print {

inline constexpr int kFooterFont = 5;
inline constexpr int kRowFont = 6;
inline constexpr int kHeaderFont = 7;
inline constexpr int kTitleFont = 8;

// The font one print slot holds for a print run.
struct SlotFont {
    int slot = 0;
    std::string_view face = "ARIAL";
    int pointSize = 0;
    // Character height as CreateFont takes it: negative, for a 96-dpi screen. The same
    // pixel height is used on the printer, so the text keeps about the same physical size
    // whatever the printer's resolution.
    int pixelHeight = 0;
    bool bold = false;
    friend bool operator==(const SlotFont&, const SlotFont&) = default;
};

// -round(size x 96 / 72): size 28 gives -37.
int fontPixelHeight(int pointSize);

// The fonts of slots 5 to 8 for a printer of 100, 300 or 600 dpi; nothing for any other.
std::optional<std::array<SlotFont, 4>> printFontTable(int dpi);

class PrintFonts {
  public:
    virtual ~PrintFonts() = default;
    // Creates the font and keeps it in its slot, replacing the slot's earlier font.
    virtual bool createFont(const SlotFont& wanted) = 0;
    // Width and height of `text` in the slot's font; 0 when the slot holds no font or the
    // text cannot be measured.
    virtual int measureWidth(int slot, std::string_view text) = 0;
    virtual int measureHeight(int slot, std::string_view text) = 0;
};

// Height of "A" in the slot's font; 0 for an empty slot.
int fontHeight(PrintFonts& fonts, int slot);
// Width of the text in the slot's font; 0 for the empty text, which is not measured at all.
int textWidth(PrintFonts& fonts, std::string_view text, int slot);

// Creates the four fonts for `dpi`; false as soon as one cannot be created.
bool createPrintFonts(PrintFonts& fonts, int dpi);

}  // namespace karvelo::print
