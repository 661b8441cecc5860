/*
 * Supplies the about window's data: the two web addresses, the setup date read from the
 * installation record, the fixed label and value rows, and the choice of the program that opens a
 * link.
 */
#include "viewer/about/about.hpp"

#include "common/install_record.hpp"
#include "common/product.hpp"
#include "common/text.hpp"

#ifndef KARVELO_BUILT_WITH
#define KARVELO_BUILT_WITH "C++20"
#endif

namespace karvelo {

std::string makerAddress() {
    return "http://" + std::string(kMakerHost) + "/";
}

std::string programPageAddress() {
    return "http://" + std::string(kMakerHost) + "/projekte_software/html/karvelo.html";
}

std::string setupDateText(RegistryHelper& registry) {
    const std::string value =
        registry.RegistryReadText(kLocalMachine, record::kProgramKey, record::kValueSetupTime);
    // A failed read leaves an error text beginning with "ERROR" (compared case-insensitively);
    // then no date is shown rather than whatever text came back.
    if (upperAnsi(registry.HelperLastError().substr(0, 5)) == "ERROR") return {};
    return value + " [LocalTime]";
}

std::vector<AboutRow> aboutRows(std::string_view setupDate) {
    // Each row is {y, label, value, value width}. The Setup value gets 180 pixels for its longer
    // text, and the version value ends in a blank.
    return {
        {20, "Autor", std::string(kAuthor), 160},
        {34, "Version", std::string(kVersionText) + " ", 160},
        {62, "Create", "07.12.2006", 160},
        {76, "Actual", std::string(kReleaseDate), 160},
        {104, "Setup", std::string(setupDate), 180},
        {118, "Geschrieben mit", KARVELO_BUILT_WITH, 150},
    };
}

bool openLink(RegistryHelper& registry, Shell& shell, std::string_view address) {
    const std::string program = registry.AssociatedProgram("html");
    if (program.empty()) return shell.openWithShell(address);
    // The address is the only argument; the arguments in the registered command are not passed on.
    return shell.startProcess(program, address, "");
}

}  // namespace karvelo
