#pragma once
// The platform facilities the setup program's rules work through, passed explicitly.
#include <functional>

#include "common/message_boxes.hpp"
#include "common/platform.hpp"

namespace karvelo::setup {

struct SetupContext : Platform {
    // Removes the intro pictures from the temporary folder; called before the program ends.
    std::function<void()> deleteIntroPictures;

    void removeIntroPictures() const {
        if (deleteIntroPictures) deleteIntroPictures();
    }
};

// Caption of ShowSetupError and the flags of its box.
inline constexpr std::string_view kAbortTitle = "ABBRUCHINFORMATION";
inline constexpr std::uint32_t kSetupErrorFlags = mb::kIconStop | mb::kTopmost;

// The setup program's error box: `text` under the abort title, with the error icon, on top
// of all windows. It does not end the program; the caller decides.
inline void ShowSetupError(MessageBoxes& boxes, std::string_view text) {
    boxes.show(text, kAbortTitle, kSetupErrorFlags);
}

}  // namespace karvelo::setup
