/*
 * Decodes PNG bytes through libpng's simplified API into tight 8-bit RGBA rows, and blends such an
 * image over a solid colour into padded BGR rows. PngReader binds the png_image to a scope, so
 * png_image_free runs on every return of decodePng. Reading is two-phase:
 * png_image_begin_read_from_memory reads only the header, decodePng checks the size and sets the
 * output format, and png_image_finish_read fills the buffer. blendOver only reads an RgbaImage and
 * checks that its fields agree before use.
 */
#include "viewer/update/png_image.hpp"

#include <png.h>

#include <cstring>

namespace karvelo {

namespace {

// The simplified reader keeps its own state; this frees it on every path.
class PngReader {
  public:
    PngReader() {
        // The simplified API requires a zeroed structure with its version set before reading
        // begins.
        std::memset(&image_, 0, sizeof image_);
        image_.version = PNG_IMAGE_VERSION;
    }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    ~PngReader() { png_image_free(&image_); }
    png_image& image() { return image_; }

  private:
    png_image image_;
};

}  // namespace

std::optional<RgbaImage> decodePng(std::span<const std::uint8_t> bytes, std::size_t maxPixels) {
    if (bytes.empty()) return std::nullopt;
    PngReader reader;
    png_image& image = reader.image();
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
    // The size is checked before anything is allocated for the pixels.
    const std::size_t width = image.width;
    const std::size_t height = image.height;
    // Dividing avoids overflow in width*height. With a 3×2 picture and maxPixels 5, 5/2 = 2 < 3,
    // so it is refused; with 6, 6/2 = 3, so it is accepted.
    if (width == 0 || height == 0 || width > maxPixels / height) return std::nullopt;
    // Set after the header is read, so libpng converts any colour type and depth into 8-bit RGBA.
    image.format = PNG_FORMAT_RGBA;
    RgbaImage result;
    result.width = static_cast<int>(width);
    result.height = static_cast<int>(height);
    // For RGBA this is width × 4 × height bytes.
    result.pixels.resize(PNG_IMAGE_SIZE(image));
    // Row stride 0 means the default tight stride, with rows from the top; no background colour
    // and no colormap are used.
    if (!png_image_finish_read(&image, nullptr, result.pixels.data(), 0, nullptr)) {
        return std::nullopt;
    }
    return result;
}

std::vector<std::uint8_t> blendOver(const RgbaImage& image, Rgb background) {
    // An image whose pixel buffer is shorter than width × height × 4 gives the empty vector
    // instead of reading past the buffer.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < std::size_t(image.width) * std::size_t(image.height) * 4) {
        return {};
    }
    // Rounds three bytes per pixel up to a multiple of four: width 3 gives 9 → 12, width 2 gives 6
    // → 8.
    const std::size_t stride = (std::size_t(image.width) * 3 + 3) / 4 * 4;
    // Padding bytes stay zero.
    std::vector<std::uint8_t> rows(stride * std::size_t(image.height), 0);
    const auto mix = [](unsigned front, unsigned back, unsigned alpha) {
        // Rounded division. Half red over blue 200 with alpha 128: red (255·128+127)/255 = 128,
        // blue (200·127+127)/255 = 100.
        return static_cast<std::uint8_t>((front * alpha + back * (255 - alpha) + 127) / 255);
    };
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* in = image.pixels.data() + std::size_t(y) * image.width * 4;
        std::uint8_t* out = rows.data() + std::size_t(y) * stride;
        for (int x = 0; x < image.width; ++x, in += 4, out += 3) {
            // The input is R, G, B and the output B, G, R, so red and blue swap places.
            out[0] = mix(in[2], background.blue, in[3]);
            out[1] = mix(in[1], background.green, in[3]);
            out[2] = mix(in[0], background.red, in[3]);
        }
    }
    return rows;
}

}  // namespace karvelo
