#include "viewer/app/recent_logs.hpp"

#include <algorithm>

#include "common/install_record.hpp"
#include "common/text.hpp"

namespace karvelo {
namespace {

bool samePath(std::string_view a, std::string_view b) {
    return upperAnsi(a) == upperAnsi(b);
}

}  // namespace

std::string recentLogValueName(int position) {
    return "RecentLog" + std::to_string(position);
}

void RecentLogs::opened(std::string_view path) {
    if (path.empty()) return;
    remove(path);
    paths_.insert(paths_.begin(), std::string(path));
    if (paths_.size() > static_cast<std::size_t>(kRecentLogCount)) paths_.resize(kRecentLogCount);
}

void RecentLogs::remove(std::string_view path) {
    std::erase_if(paths_, [&](const std::string& listed) { return samePath(listed, path); });
}

void RecentLogs::load(RegistryHelper& registry) {
    paths_.clear();
    for (int i = 1; i <= kRecentLogCount; ++i) {
        std::string path =
            registry.RegistryReadText(kCurrentUser, record::kProgramKey, recentLogValueName(i));
        if (upperAnsi(registry.HelperLastError().substr(0, 5)) == "ERROR") continue;
        // A list edited by hand may name a log twice: it is listed once, at its first place.
        const bool listed = std::any_of(paths_.begin(), paths_.end(),
                                        [&](const std::string& p) { return samePath(p, path); });
        if (!path.empty() && !listed) paths_.push_back(std::move(path));
    }
}

void RecentLogs::save(RegistryHelper& registry) const {
    for (int i = 1; i <= kRecentLogCount; ++i) {
        const std::size_t at = static_cast<std::size_t>(i - 1);
        registry.RegistryWriteText(kCurrentUser, record::kProgramKey, recentLogValueName(i),
                                   at < paths_.size() ? paths_[at] : std::string());
    }
    registry.HelperLastError();  // a failed write leaves no stale error for the next reader
}

std::string recentLogMenuText(int position, std::string_view path) {
    // "&" in a path would be read as a mnemonic: doubled, it shows as itself.
    std::string shown;
    for (const char c : path) {
        if (c == '&') shown += '&';
        shown += c;
    }
    return "&" + std::to_string(position) + "  " + shown;
}

std::string recentLogGoneMessage(std::string_view path) {
    return "Die Datei\r" + std::string(path) +
           "\rist nicht mehr vorhanden.\rSie wird aus der Liste der zuletzt geöffneten "
           "Dateien entfernt.";
}

}  // namespace karvelo
