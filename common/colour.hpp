#pragma once
// Colours of the programs' tables, rows and printed forms: 24-bit RGB values with red in the
// low byte, the layout Windows gives its colour values.
#include <cstdint>

namespace karvelo {

using Colour = std::uint32_t;

constexpr Colour rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return r | (g << 8) | (static_cast<Colour>(b) << 16);
}

inline constexpr Colour kBlack = rgb(0, 0, 0);
inline constexpr Colour kWhite = rgb(255, 255, 255);

}  // namespace karvelo
