/*
 * Checks decodePng and blendOver against small PNG fixtures read from the KARVELO_TESTDATA folder.
 * The fixtures cover the decoded byte layout, refusals of unreadable or oversized input, and
 * blending into padded BGR rows.
 */
#include "viewer/update/png_image.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace karvelo {
namespace {

std::vector<std::uint8_t> fixture(const std::string& name) {
    // A fixture that cannot be opened yields an empty vector, which decodePng refuses, so an
    // absent file shows up as a failed assertion.
    std::ifstream in(std::string(KARVELO_TESTDATA) + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PngImage, DecodesToRgbaRowsFromTheTop) {
    const auto image = decodePng(fixture("picture_opaque.png"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    // Six pixels of the 3×2 picture, top row first, all fully opaque.
    const std::vector<std::uint8_t> expected = {
        255, 0,   0,   255, 0, 255, 0, 255, 0,   0,   255, 255,   // red, green, blue
        255, 255, 255, 255, 0, 0,   0, 255, 128, 128, 128, 255};  // white, black, grey
    EXPECT_EQ(image->pixels, expected);

    const auto half = decodePng(fixture("picture_half_alpha.png"));
    ASSERT_TRUE(half);
    // Two pixels: red at alpha 128, then a fully clear pixel with all channels zero.
    EXPECT_EQ(half->pixels, (std::vector<std::uint8_t>{255, 0, 0, 128, 0, 0, 0, 0}));
}

TEST(PngImage, RefusesWhatIsNoReadablePictureOrTooLarge) {
    const auto opaque = fixture("picture_opaque.png");
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::size_t maxPixels;
    };
    const Case cases[] = {
        {"nothing", {}, 4096},
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, 4096},
        {"cut short after its header", fixture("picture_truncated.png"), 4096},
        {"one pixel more than allowed", opaque, 5},
    };
    for (const auto& c : cases) EXPECT_FALSE(decodePng(c.bytes, c.maxPixels)) << c.what;
    EXPECT_TRUE(decodePng(opaque, 6));
}

TEST(PngImage, BlendsOverTheBackgroundIntoPaddedBgrRows) {
    const auto half = decodePng(fixture("picture_half_alpha.png"));
    ASSERT_TRUE(half);
    // Half red over (0, 0, 200): red 128, blue about half of 200; the clear pixel is the
    // background itself. Two pixels are six bytes, padded to eight.
    EXPECT_EQ(blendOver(*half, {0, 0, 200}),
              (std::vector<std::uint8_t>{100, 0, 128, 200, 0, 0, 0, 0}));

    const auto opaque = decodePng(fixture("picture_opaque.png"));
    ASSERT_TRUE(opaque);
    const std::vector<std::uint8_t> rows = {
        0,   0,   255, 0, 255, 0, 255, 0,   0,   0, 0, 0,  // B, G, R and padding
        255, 255, 255, 0, 0,   0, 128, 128, 128, 0, 0, 0};
    // At alpha 255 the background has no effect, so each row is the pixels in B, G, R order padded
    // from 9 to 12 bytes.
    EXPECT_EQ(blendOver(*opaque, {212, 208, 200}), rows);
    // Three bytes are fewer than 2 × 2 × 4, so the result is empty.
    EXPECT_TRUE(blendOver(RgbaImage{2, 2, {1, 2, 3}}, {}).empty());
}

}  // namespace
}  // namespace karvelo
