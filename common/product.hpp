#pragma once
// Fixed facts about the product that several programs and files carry.
#include <string_view>

// kVersionText, kVersionNumber and kReleaseDate, generated from the CMake project.
#include "common/version.hpp"

namespace karvelo {

inline constexpr std::string_view kMakerCredit = " - ein Werkzeug von Brenmoor für Servicetechniker";

// The maker's web server (host name only).
inline constexpr std::string_view kMakerHost = "www.brenmoor.de";
}  // namespace karvelo
