#pragma once
// The maker's web server: the host built into the viewer, which a value in the user's
// settings key replaces (a company mirror, or a test server on this machine).
#include <string>
#include <string_view>

#include "common/registry_helper.hpp"

namespace karvelo {

// Host (optionally with ":port") that replaces the built-in one when it is not empty.
inline constexpr std::string_view kValueUpdateHost = "UpdateHost";

// The host the build was made for (the CMake setting KARVELO_UPDATE_HOST).
std::string_view builtInUpdateHost();

// The host to ask: the settings value when set, else the built-in host.
std::string updateHost(RegistryHelper& registry);

struct UpdateAddresses {
    std::string setupFile;
    std::string counterData;
    std::string counterScript;
    std::string signature;  // the setup file's detached signature, beside it
};
UpdateAddresses updateAddresses(std::string_view host);

}  // namespace karvelo
