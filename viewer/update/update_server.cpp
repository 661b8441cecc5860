#include "viewer/update/update_server.hpp"

#include "common/install_record.hpp"

namespace karvelo {

std::string_view builtInUpdateHost() {
    return KARVELO_UPDATE_HOST;
}

std::string updateHost(RegistryHelper& registry) {
    std::string host =
        registry.RegistryReadText(kCurrentUser, record::kProgramKey, kValueUpdateHost);
    // A missing value is the normal case, not an error to report later.
    registry.HelperLastError();
    if (host.empty()) host = builtInUpdateHost();
    return host;
}

UpdateAddresses updateAddresses(std::string_view host) {
    const std::string base = "http://" + std::string(host);
    const std::string setup = base + "/Programme/windows/setup_karvelo.exe";
    return {setup, base + "/dlct/data/counter.txt", base + "/dlct/count.php?id=9", setup + ".sig"};
}

}  // namespace karvelo
