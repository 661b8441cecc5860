/*
 * Keeps the result window's check box and spin field in step. UpdateOptionsLogic holds one
 * OptionGadgets value; the constructor seeds it from the stored options, each gadget event changes
 * it, and options() reads it back. Also formats file sizes in kByte.
 */
#include "viewer/update/update_options.hpp"

#include <algorithm>
#include <cstdio>

#include "common/text.hpp"

namespace karvelo {
namespace {

// The number as typed, its magnitude held to one beyond the range.
std::optional<int> typedNumber(std::string_view text) {
    // Only a minus sign is taken; "+5" is not a number.
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    // Empty text or a bare "-" is not a number yet.
    if (text.empty()) return std::nullopt;
    // Digits beyond the range change nothing more.
    const Digits digits = readDigits(text, kMaxInterval + 1);
    // Any other character, as in "1a" or " 3", makes the text no number.
    if (digits.count != text.size()) return std::nullopt;
    const int value = static_cast<int>(digits.value);
    return negative ? -value : value;
}

}  // namespace

// With the query off the stored interval is ignored; with it on, 999 shows as 365 and -7 as -1.
UpdateOptionsLogic::UpdateOptionsLogic(const UpdateOptions& start) {
    gadgets_.checked = start.autoQuery;
    gadgets_.spinEnabled = start.autoQuery;
    gadgets_.interval = start.autoQuery
                            ? std::clamp(start.intervalDays, kMinIntervalDays, kMaxInterval)
                            : kMinIntervalDays;
}

// Switching off always resets to -1, so switching on again gives 21, not the value typed before.
void UpdateOptionsLogic::checkBoxSwitched(bool checked) {
    gadgets_.checked = checked;
    gadgets_.spinEnabled = checked;
    if (!checked) {
        gadgets_.interval = kMinIntervalDays;
    } else if (gadgets_.interval < 0) {
        gadgets_.interval = kDefaultInterval;
    }
}

// "366" becomes 365 and returns true; "-20" becomes -1, switches off and returns true; "-1"
// switches off but returns false.
bool UpdateOptionsLogic::spinChanged(std::string_view text) {
    const std::optional<int> typed = typedNumber(text);
    if (!typed) return false;
    gadgets_.interval = std::clamp(*typed, kMinIntervalDays, kMaxInterval);
    if (gadgets_.interval < 0) {
        gadgets_.checked = false;
        gadgets_.spinEnabled = false;
    }
    return gadgets_.interval != *typed;
}

std::string kByteText(std::int64_t bytes) {
    bytes = std::max<std::int64_t>(bytes, 0);
    std::int64_t whole = bytes / 1024;
    // Adding 512 (half of 1024) rounds to the nearest hundredth: 1535 has remainder 511, and
    // (51100 + 512) / 1024 is 50, so "1.50".
    std::int64_t hundredths = (bytes % 1024 * 100 + 512) / 1024;
    // 1023 gives 100 hundredths, carried into the whole kBytes as "1.00".
    if (hundredths == 100) {
        ++whole;
        hundredths = 0;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%lld.%02lld kByte", static_cast<long long>(whole),
                  static_cast<long long>(hundredths));
    return text;
}

}  // namespace karvelo
