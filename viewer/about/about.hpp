#pragma once
// The about window's data: its title, rows and links, the setup date from the
// installation record, and which program a link starts.
#include <string>
#include <string_view>
#include <vector>

#include "common/registry_helper.hpp"
#include "common/shell.hpp"

namespace karvelo {

inline constexpr std::string_view kAboutTitle = "Karvelo - über das Programm ...";
inline constexpr std::string_view kCopyrightTitle = "Karvelo - Copyright";
inline constexpr std::string_view kAboutFrameCaption = "Karvelo © 2006 - 2012";
inline constexpr std::string_view kLinkTooltip =
    "öffnet den Standard-Webbrowser und versucht die Seite aufzubauen";
inline constexpr std::string_view kOkTooltip = "Kehrt zum Hauptfenster zurück";

// The maker's web address and the program's page on it.
std::string makerAddress();
std::string programPageAddress();

// The installation's setup time with " [LocalTime]", or empty when the installation record
// holds none.
std::string setupDateText(RegistryHelper& registry);

struct AboutRow {
    int y = 0;
    std::string label;
    std::string value;
    int valueWidth = 0;
    friend bool operator==(const AboutRow&, const AboutRow&) = default;
};
std::vector<AboutRow> aboutRows(std::string_view setupDate);

// Opens `address` with the program registered for ".html" files, started with the address
// as its argument. Without one, the address goes to the shell (verb "open"), which opens
// it with the default browser: an address is no program that could be started. False when
// neither could open it.
bool openLink(RegistryHelper& registry, Shell& shell, std::string_view address);

}  // namespace karvelo
