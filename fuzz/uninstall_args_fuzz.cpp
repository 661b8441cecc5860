// Command lines of the viewer and the uninstaller: the input is a command-line text.
// Its words go through the uninstaller's four-token reading and the viewer's drive-path
// rule; as a folder name it goes through the uninstaller's command line and back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/install_record.hpp"
#include "common/text.hpp"

namespace record = karvelo::record;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // The words are the text without its blanks and tabs, cut where they stood.
    const auto args = record::splitArguments(text);
    std::string joined;
    for (const auto& a : args) {
        if (a.empty() || a.find_first_of(" \t") != std::string::npos) __builtin_trap();
        joined += a;
    }
    std::string solid;
    for (const char c : text) {
        if (c != ' ' && c != '\t') solid += c;
    }
    if (joined != solid) __builtin_trap();

    const auto call = record::readUninstallerArguments(args);
    if (call.has_value() != (args.size() == 4)) __builtin_trap();
    if (call && (call->command != args[0] || call->versionWord != args[2] ||
                 call->version != args[3] || call->folder.find("%20") != std::string::npos)) {
        __builtin_trap();
    }

    if (const auto path = record::filePathFromArguments(args)) {
        if (path->size() < 3 || path->substr(1, 2) != ":\\" ||
            karvelo::trimSpaces(*path) != *path) {
            __builtin_trap();
        }
    }

    // A folder reaches the uninstaller intact, blanks included. Tabs cut words, and a
    // folder that itself holds "%20" comes back with a blank there, by design.
    const std::string folder(text);
    if (folder.empty() || folder.find('\t') != std::string::npos ||
        folder.find("%20") != std::string::npos) {
        return 0;
    }
    const auto words = record::splitArguments(record::uninstallerArguments(folder, "V001.000.015"));
    const auto back = record::readUninstallerArguments(words);
    if (!back || back->command != record::kWordUninstallerCommand || back->folder != folder ||
        back->versionWord != record::kWordVersion || back->version != "V001.000.015") {
        __builtin_trap();
    }
    return 0;
}
