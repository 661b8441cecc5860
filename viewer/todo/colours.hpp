#pragma once
// Row colours of the to-do and change-log tables: 24-bit RGB values, red in the low byte.
#include <cstdint>
#include <optional>

namespace karvelo {

using Colour = std::uint32_t;

constexpr Colour colourRgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return r | (g << 8) | (static_cast<Colour>(b) << 16);
}

// A part left empty keeps the table's colour as it is.
struct RowColours {
    std::optional<Colour> background;
    std::optional<Colour> text;
    friend bool operator==(const RowColours&, const RowColours&) = default;
};

}  // namespace karvelo
