#pragma once
// Fixed facts about the product that several programs and files carry.
#include <string>
#include <string_view>

// kVersionText, kVersionNumber and kReleaseDate, generated from the CMake project.
#include "common/version.hpp"

namespace karvelo {

inline constexpr std::string_view kMakerCredit =
    " - ein Werkzeug von Brenmoor für Servicetechniker";

// The maker's web server (host name only).
inline constexpr std::string_view kMakerHost = "www.brenmoor.de";

// The author, named in the about window, the information texts and the uninstall entry.
inline constexpr std::string_view kAuthor = "Olrik Faumann";

// The program's data that heads the about, Copyright and licence texts; lines end in "\r".
inline std::string programDataHeader() {
    return "Willkommen zum Programm\t: Karvelo\r"
           "Programmkomponente\t\t: -\r"
           "Erstelldatum\t\t\t: 07.12.2006\r"
           "Versionsdatum\t\t\t: " +
           std::string(kReleaseDate) + "\rProgrammversion\t\t: " + std::string(kVersionText) +
           "\rAutor\t\t\t\t: " + std::string(kAuthor) +
           "\rCopyright\t\t\t: 2006 - 2012\rInternet\t\t\t: " + std::string(kMakerHost) + "\r\r";
}
}  // namespace karvelo
