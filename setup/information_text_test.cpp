/*
 * Checks the information text against a fake measurer. The header must come first and the closing
 * line last, and no "\n" may appear. Every paragraph must have been measured in the expected font
 * and must fit the width.
 */
#include "setup/information_text.hpp"

#include <gtest/gtest.h>

#include "common/testing/fake_text_measurer.hpp"
#include "common/testing/layout_lines.hpp"

namespace karvelo::setup {
namespace {

TEST(InformationText, HeaderParagraphsInOrderAndClosingLine) {
    karvelo::testing::FakeTextMeasuring measuring;
    const std::string text = buildInformationText(measuring, 10);
    // rfind from position 0 returns 0 only when the text starts with this header.
    EXPECT_EQ(text.rfind("\rWillkommen zum Programm\t: Karvelo\rProgrammkomponente\t\t: -\r"
                         "Erstelldatum\t\t\t: 07.12.2006\rVersionsdatum\t\t\t: 28.12.2012\r"
                         "Programmversion\t\t: V001.000.015\r",
                         0),
              0u);
    // The last 11 characters are the two "\r" after the advice and the nine of "DER AUTOR".
    EXPECT_EQ(text.substr(text.size() - 11), "\r\rDER AUTOR");
    EXPECT_NE(text.find("\r\rACHTUNG!\r\r"), std::string::npos);
    EXPECT_EQ(text.find('\n'), std::string::npos);

    // Every paragraph was laid out for 450 pixels in the bold font of the given size.
    ASSERT_EQ(measuring.requests.size(), 5u);
    for (const auto& request : measuring.requests) {
        EXPECT_EQ(request, (karvelo::testing::FontRequest{"Arial", 10, FontStyle::Bold}));
    }
    for (const std::string& line : karvelo::testing::splitLines(text)) {
        // Each line, split at "\r", must measure at most 447 pixels with the same fake widths.
        EXPECT_LE(measuring.width(line), 447) << line;
    }
}

}  // namespace
}  // namespace karvelo::setup
