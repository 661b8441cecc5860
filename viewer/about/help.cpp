#include "viewer/about/help.hpp"

namespace karvelo {
namespace {

// The caption of the help file's window type, and its spelling with a blank.
constexpr std::string_view kHelpCaptions[] = {"Karvelo_Hilfe", "Karvelo Hilfe"};

bool namesTheHelp(std::string_view title) {
    for (const auto caption : kHelpCaptions) {
        if (title.find(caption) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace

void openHelp(HelpSystem& help) {
    if (help.available()) help.displayTopic(kHelpTopic);
}

int closeHelpWindow(HelpSystem& help) {
    const std::uint32_t self = help.ownProcessId();
    int closed = 0;
    for (const auto& w : help.windows()) {
        if (w.processId == self && w.className == kHelpWindowClass && namesTheHelp(w.title)) {
            help.closeWindow(w.handle);
            ++closed;
        }
    }
    return closed;
}

}  // namespace karvelo
