#pragma once
// The setup program's information text, shown in the licence window: a header with the
// program's data, five paragraphs laid out and justified for the text field, and the
// closing line.
#include <string>

#include "common/text_measurer.hpp"

namespace karvelo::setup {

// The paragraphs are laid out to this width in pixels.
inline constexpr int kInformationWidth = 450;
// Their font: "Arial", bold, at this size before it is scaled for the screen.
inline constexpr int kInformationPoints = 10;

// Lines end in "\r"; `pointSize` is the bold font's size already scaled for the screen.
std::string buildInformationText(TextMeasuring& measuring, int pointSize);

}  // namespace karvelo::setup
