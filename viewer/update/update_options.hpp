#pragma once
// The option gadgets of the update's result window: the check box that switches the automatic
// query on and the spin field with its interval in days, and how each follows the other.
#include <cstdint>
#include <string>
#include <string_view>

#include "viewer/update/update_schedule.hpp"
#include "viewer/update/update_windows.hpp"

namespace karvelo {

// The interval runs from here to kMaxInterval; a switched-on query whose spin field held a
// value below 0 gets kDefaultInterval.
inline constexpr int kMinIntervalDays = -1;  // -1 switches the automatic query off

// What the gadgets show: the check box, whether the spin field can be used, and its value.
struct OptionGadgets {
    bool checked = false;
    bool spinEnabled = false;
    int interval = kMinIntervalDays;
    friend bool operator==(const OptionGadgets&, const OptionGadgets&) = default;
};

class UpdateOptionsLogic {
  public:
    // With the query on, the check box is set and the spin field shows the interval; with it
    // off, the spin field is disabled and shows -1. An interval outside -1 ... 365 is held to
    // that range.
    explicit UpdateOptionsLogic(const UpdateOptions& start);

    const OptionGadgets& gadgets() const { return gadgets_; }

    // The check box was switched: on enables the spin field (a value below 0 becomes 21), off
    // disables it at -1.
    void checkBoxSwitched(bool checked);

    // The spin field's text changed (typed or stepped). A value below 0 switches the check box
    // off and disables the field; a value above 365 is held to 365. A text that is no number
    // yet ("", "-") leaves the value as it was. True when the field has to show the interval
    // instead of its text, because the value was held to the range.
    bool spinChanged(std::string_view text);

    // The options as the gadgets hold them; taken over on either button.
    UpdateOptions options() const { return {gadgets_.checked, gadgets_.interval}; }

  private:
    OptionGadgets gadgets_;
};

// A file size in kByte for the result window: bytes / 1024 with two decimals (rounded, a
// point as separator) and " kByte", for example "1205.63 kByte". A negative size shows as 0.
std::string kByteText(std::int64_t bytes);

}  // namespace karvelo
