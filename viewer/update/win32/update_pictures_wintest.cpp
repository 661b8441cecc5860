/*
 * Checks the picture helpers against the resources built into the program. Frame sets load whole
 * with their expected sizes, or not at all. Blended bitmaps are 24-bit, and their clear pixels
 * show the background. The fallback picture is carried unchanged.
 */
#include "viewer/update/win32/update_pictures_win32.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "common/resources.hpp"

namespace karvelo::win32 {
namespace {

TEST(UpdatePictures, LoadsAnimationsWholeOrNotAtAll) {
    struct Case {
        int first, count;
        std::size_t expected;
        int width, height;
    };
    // One frame past the progress set hits a missing resource, and the fallback picture fails to
    // decode as PNG. Both must give an empty vector.
    const Case cases[] = {
        {resource::kSearchFrame0, resource::kSearchFrameCount, 13, 200, 40},
        {resource::kProgressFrame0, resource::kProgressFrameCount, 6, 40, 40},
        {resource::kProgressFrame0, resource::kProgressFrameCount + 1, 0, 0, 0},  // one missing
        {resource::kFallbackPicture, 1, 0, 0, 0},                                 // a GIF is no PNG
    };
    for (const auto& c : cases) {
        const auto pictures = loadPictures(c.first, c.count);
        ASSERT_EQ(pictures.size(), c.expected) << c.first << " + " << c.count;
        for (const auto& p : pictures) {
            EXPECT_EQ(p.width, c.width);
            EXPECT_EQ(p.height, c.height);
        }
    }
}

// Uses the six 40 x 40 progress frames; bitmaps[5] is the last of them.
TEST(UpdatePictures, BlendsIntoA24BitBitmapOverTheWindowColour) {
    const auto frames = loadPictures(resource::kProgressFrame0, resource::kProgressFrameCount);
    ASSERT_EQ(frames.size(), 6u);
    const COLORREF face = RGB(212, 208, 200);
    const auto bitmaps = makeBlendedBitmaps(frames, face);
    ASSERT_EQ(bitmaps.size(), 6u);
    DIBSECTION dib{};
    // For a DIB section handle, GetObject fills a whole DIBSECTION and returns its size.
    ASSERT_EQ(GetObjectA(bitmaps[5], sizeof dib, &dib), int(sizeof dib));
    EXPECT_EQ(dib.dsBm.bmWidth, 40);
    EXPECT_EQ(dib.dsBm.bmHeight, 40);
    EXPECT_EQ(dib.dsBm.bmBitsPixel, 24);
    // The corners of the frames are clear, so they show the window colour.
    const auto* bits = static_cast<const std::uint8_t*>(dib.dsBm.bmBits);
    // The first bytes in memory are the top-left pixel because the section is top-down. Each pixel
    // is stored in blue, green, red order.
    EXPECT_EQ(RGB(bits[2], bits[1], bits[0]), face);
    EXPECT_FALSE(makeBlendedBitmap(RgbaImage{}, face));
}

TEST(UpdatePictures, CarriesTheFallbackPictureByteForByte) {
    // The macro names the source file of the picture, which is compared byte for byte with the
    // embedded resource.
    std::ifstream in(KARVELO_FALLBACK_PICTURE, std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(fallbackPictureBytes(), file);
    EXPECT_EQ(fallbackPictureBytes().substr(0, 6), "GIF89a");
}

}  // namespace
}  // namespace karvelo::win32
