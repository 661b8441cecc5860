/*
 * Checks the frame plan at the edges of its three phases, the captions, and the band padding
 * against a fake font. It also checks writing and deleting the picture files in an in-memory file
 * system.
 */
#include "setup/intro.hpp"

#include <gtest/gtest.h>

#include "common/testing/fake_text_measurer.hpp"
#include "common/testing/memory_file_system.hpp"
#include "setup/testing/setup_fakes.hpp"

namespace karvelo::setup::intro {
namespace {

// This path ends in a backslash, as the temporary folder does, so the subfolder name is simply
// appended.
constexpr std::string_view kTemp = "C:\\users\\Techniker\\Temp\\";

// The cases sit at the first, last and turning frames of each phase; 201 + 299 and 201 + 300
// straddle the frame where the logo appears.
TEST(IntroFrames, PhasesMovePicturesAndBandsIntoPlace) {
    struct Case {
        int index;
        Frame expected;
    } cases[] = {
        {0, {1, 26, Point{0, 150}, {}, {}, false}},
        {1, {1, 27, Point{4, 150}, {}, {}, false}},
        {200, {1, 226, Point{800, 150}, {}, {}, false}},
        {201, {2, 226, {}, Point{-860, 456}, Point{30, 10}, false}},
        {201 + 299, {2, 226, {}, Point{-262, 456}, Point{30, 309}, false}},
        {201 + 300, {2, 226, {}, Point{-260, 456}, Point{30, 310}, true}},
        {201 + 446, {2, 226, {}, Point{32, 456}, Point{30, 456}, true}},
        {648, {3, 226, {}, {}, Point{30, 457}, true}},
        {kFrameCount - 1, {3, 226, {}, {}, Point{30, 457}, true}},
    };
    for (const auto& c : cases) EXPECT_EQ(frame(c.index), c.expected) << "frame " << c.index;
    // 1049 is 201 + 447 + 401; frame 648 above is the first frame of phase 3.
    EXPECT_EQ(kFrameCount, 1049);
}

TEST(IntroTexts, CaptionsAndBandText) {
    EXPECT_EQ(caption(false),
              "Willkommen zu - Welcome to - Karvelo V001.000.015 - Zum abbrechen <ESC> drücken "
              "oder Fenster schließen");
    EXPECT_EQ(caption(true),
              "Willkommen zu - Welcome to - Karvelo V001.000.015 - Zum abbrechen <ESC> drücken, "
              "Fenster schließen oder Button betätigen");

    karvelo::testing::FakeTextMeasuring measuring;
    struct Case {
        int blank, letter;
        std::size_t length;
    } cases[] = {
        // " Karvelo V001.000.015" is 2 blanks and 19 letters.
        {4, 10, 21 + (740 - 198 + 3) / 4},  // padded to 740 exactly or just above
        {4, 40, 20},                        // 768 wide already: shortened to 744 or below
        {0, 10, 400},                       // blanks without width: the padding stops
    };
    // First case: 198 pixels plus 136 blanks of 4 give 742 at 157 characters. Second case: 768 is
    // too wide, and dropping the last letter leaves 728 at 20 characters. Third case: blanks of
    // width 0 never reach 740, so padding halts at 400 characters.
    for (const auto& c : cases) {
        measuring.blankWidth = c.blank;
        measuring.letterWidth = c.letter;
        const auto font = measuring.openFont("Arial", 22, FontStyle::Bold);
        const std::string band = bandText(*font);
        EXPECT_EQ(band.size(), c.length) << c.blank << "/" << c.letter;
        EXPECT_EQ(band.substr(0, 1), " ");
        if (c.blank > 0) {
            EXPECT_LE(measuring.width(band), 744);
            // Shortening drops a whole letter, so in the 40-pixel case the band can end up to one
            // letter below 740; this check allows for that.
            EXPECT_GE(measuring.width(band) + (c.letter == 40 ? c.letter : 0), 740);
        }
    }
}

// The payloads also hold the logo, which must not end up in the folder: exactly three files are
// expected.
TEST(IntroPictures, WrittenIntoTheirFolderAndDeletedWithoutIt) {
    karvelo::testing::MemoryFileSystem files;
    files.addFolder(kTemp);
    testing::MapPayloadSource payloads;
    payloads.payloads = {{resource::kIntroPicture1, "one"},
                         {resource::kIntroPicture2, "two"},
                         {resource::kIntroPicture3, "three"},
                         {resource::kLogo, "logo"}};
    ASSERT_TRUE(writePictureFiles(files, payloads, kTemp));
    const std::string folder = std::string(kTemp) + "qtvintro\\";
    EXPECT_EQ(files.file(folder + "pic_001.bmp"), "one");
    EXPECT_EQ(files.file(folder + "pic_002.bmp"), "two");
    EXPECT_EQ(files.file(folder + "pic_003.bmp"), "three");
    EXPECT_EQ(files.filesIn(folder).size(), 3u);
    // Written again over the files of an earlier run.
    EXPECT_TRUE(writePictureFiles(files, payloads, kTemp));

    deletePictureFiles(files, kTemp);
    EXPECT_TRUE(files.filesIn(folder).empty());
    EXPECT_TRUE(files.folderExists(folder));
}

// Picture 2 is missing, so the call reports failure, yet the other pictures are still written.
TEST(IntroPictures, AMissingPictureOrTemporaryFolderIsReported) {
    karvelo::testing::MemoryFileSystem files;
    files.addFolder(kTemp);
    testing::MapPayloadSource payloads;
    payloads.payloads = {{resource::kIntroPicture1, "one"}, {resource::kIntroPicture3, "three"}};
    EXPECT_FALSE(writePictureFiles(files, payloads, kTemp));
    EXPECT_EQ(files.file(std::string(kTemp) + "qtvintro\\pic_001.bmp"), "one");

    payloads.payloads[resource::kIntroPicture2] = "two";
    // All three payloads are present now, so the empty temporary folder alone makes the call fail.
    EXPECT_FALSE(writePictureFiles(files, payloads, ""));
    // Only kTemp was added to the memory file system, so the subfolder is expected to be
    // impossible to create under this folder.
    EXPECT_FALSE(writePictureFiles(files, payloads, "C:\\missing\\Temp\\"));
}

}  // namespace
}  // namespace karvelo::setup::intro
