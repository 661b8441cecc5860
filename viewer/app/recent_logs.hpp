#pragma once
// The recently opened logs of the "Datei" menu: the last eight, most recent first, kept in
// the user's settings key.
#include <string>
#include <string_view>
#include <vector>

#include "common/registry_helper.hpp"

namespace karvelo {

inline constexpr int kRecentLogCount = 8;
// Values "RecentLog1" ... "RecentLog8" under the program's key of HKEY_CURRENT_USER.
std::string recentLogValueName(int position);

class RecentLogs {
  public:
    const std::vector<std::string>& paths() const { return paths_; }

    // A log was opened: it moves to the top (a path already listed, in any letter case as
    // Windows paths are, is not listed twice); the ninth falls off.
    void opened(std::string_view path);
    // A log that is gone leaves the list.
    void remove(std::string_view path);

    // Reads the list from the settings key; empty or missing values are skipped.
    void load(RegistryHelper& registry);
    // Writes all eight values (empty ones past the end of the list).
    void save(RegistryHelper& registry) const;

  private:
    std::vector<std::string> paths_;
};

// The menu text of an entry: its number (with a mnemonic) and the path.
std::string recentLogMenuText(int position, std::string_view path);

// The message for a listed log that is no longer there.
std::string recentLogGoneMessage(std::string_view path);

}  // namespace karvelo
