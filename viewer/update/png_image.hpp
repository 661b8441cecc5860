#pragma once
// Pictures of the update windows: PNG files with an alpha channel, decoded from memory and
// blended over a solid window colour for display.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace karvelo {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A decoded picture: rows from the top, four bytes per pixel in the order R, G, B, A.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Decodes a PNG file held in memory into 8-bit RGBA; nothing when the bytes are not a
// readable PNG or the picture is larger than `maxPixels`.
std::optional<RgbaImage> decodePng(std::span<const std::uint8_t> bytes,
                                   std::size_t maxPixels = 4096 * 4096);

// The picture blended over `background`: rows from the top, three bytes per pixel in the
// order B, G, R, each row padded to a multiple of four bytes (a 24-bit device-independent
// bitmap's rows, ready for a top-down DIB section).
std::vector<std::uint8_t> blendOver(const RgbaImage& image, Rgb background);

}  // namespace karvelo
