/*
 * Builds and checks print ranges, counts their pages, writes the confirmation question, reads the
 * range fields and keeps the range window's default-button state. RangeWindowLogic holds the
 * control remembered from onFocus, and onReturn decides from it, so onFocus must be called before
 * Return is handled.
 */
#include "viewer/print/print_range.hpp"

#include "common/text.hpp"

namespace karvelo::print {
namespace {

constexpr int kLargestLine = 999'999'999;

// At least three digits, padded with "0"; a longer number is shown whole, so the question
// names exactly the lines that will be printed.
std::string lineNumberText(int number) {
    const std::string digits = std::to_string(number);
    // 7 gives "007", while 1234 stays whole.
    return digits.size() >= 3 ? digits : alignRight(digits, 3, '0');
}

}  // namespace

PrintRange wholeTable(int rowCount) {
    return {1, rowCount};
}

PrintRange clampRange(int from, int to, int rowCount) {
    if (from < 1) from = 1;
    if (to > rowCount) to = rowCount;
    return {from, to};
}

int pageCount(const PrintRange& range) {
    // The arithmetic is done in long long so that extreme values of from and to cannot overflow
    // int.
    const long long count = static_cast<long long>(range.to) - range.from + 1;
    if (count <= 0) return 1;
    // Ceiling division by 35: 71 lines give 105 / 35 = 3 pages.
    return static_cast<int>((count + 34) / 35);
}

std::string confirmationText(const PrintRange& range) {
    return "von Zeile\t: " + lineNumberText(range.from) + "\r" +
           "bis Zeile\t: " + lineNumberText(range.to) + "\r\r" +
           "Stellen Sie nachfolgend den Drucker\rein auf:\r\r" + "- 100, 300 oder 600 DPI\r" +
           "- Querformatdruck\r" + "- A4 Standardformat";
}

bool isRangeFieldKey(char c) {
    const auto u = static_cast<unsigned char>(c);
    // The unsigned byte is tested, so bytes of 0x80 and above, negative when char is signed, are
    // not taken as control keys.
    return (c >= '0' && c <= '9') || u < 0x20;
}

int rangeFieldNumber(std::string_view text) {
    return static_cast<int>(readDigits(text, kLargestLine).value);
}

RangeWindowLogic::MarkChange RangeWindowLogic::onFocus(RangeControl focused) {
    // Focus that stays on the remembered control, for example while typing, needs no change of
    // mark.
    if (focused == remembered_) return {};
    if (focused != RangeControl::None) {
        // The old control loses the mark and the new one gets it.
        const MarkChange change{remembered_, focused};
        remembered_ = focused;
        return change;
    }
    const MarkChange change{remembered_, RangeControl::None};
    remembered_ = RangeControl::None;
    return change;
}

RangeWindowLogic::Action RangeWindowLogic::onReturn() const {
    // Return moves from the from field to the to field, then to "Fertig", and only there does it
    // accept.
    switch (remembered_) {
        case RangeControl::FromField:
            return Action::FocusToField;
        case RangeControl::ToField:
            return Action::FocusDoneButton;
        case RangeControl::DoneButton:
            return Action::Accept;
        case RangeControl::CancelButton:
            return Action::Cancel;
        case RangeControl::None:
            break;
    }
    return Action::None;
}

RangeWindowLogic::Action RangeWindowLogic::onClick(RangeControl button) {
    switch (button) {
        case RangeControl::DoneButton:
            return Action::Accept;
        case RangeControl::CancelButton:
            return Action::Cancel;
        default:
            return Action::None;
    }
}

}  // namespace karvelo::print
