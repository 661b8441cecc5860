#pragma once
// The two information texts of the about and Copyright windows, laid out to the widths of
// their text controls in the viewer's normal font.
#include <string>

#include "common/text_measurer.hpp"

namespace karvelo {

struct InfoTexts {
    std::string copyright;  // text A, for the Copyright window (450 pixels)
    std::string about;      // text B, for the about window (484 pixels)
    friend bool operator==(const InfoTexts&, const InfoTexts&) = default;
};

inline constexpr int kCopyrightTextWidth = 450;
inline constexpr int kAboutTextWidth = 484;

// Built afresh from the fixed texts each time; `pointSize` is the viewer's base font size.
InfoTexts buildInfoTexts(TextMeasuring& measuring, int pointSize);

}  // namespace karvelo
