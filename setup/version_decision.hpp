#pragma once
// The setup dialog's version decision: the setup program's own version number and date
// against the installed ones decide which operations it offers, or why it refuses.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/install_record.hpp"

namespace karvelo::setup {

// Installed versions below this number get the old-installation warning at start-up.
inline constexpr std::int64_t kOldestSupportedVersion = 1000001;

struct VersionDecision {
    bool installOffered = false;
    bool updateOffered = false;
    bool uninstallOffered = false;
    // Label of the update option button (shown disabled when no update is offered).
    std::string updateLabel;
    // Shown in place of the options when not empty; only "Abbruch" is left then.
    std::string refusal;
};

// Dates are date values as decisionDate gives them: 0 stands for "no date". An
// installation counts as present only when both its number and its date are not 0.
VersionDecision decideVersion(std::int64_t ownNumber, std::int64_t ownDate,
                              std::int64_t installedNumber, std::int64_t installedDate);

// A "DD.MM.YYYY" text as the decision compares it: an empty or unreadable text gives 0.
inline std::int64_t decisionDate(std::string_view text) {
    return record::installedReleaseDate(text);
}

using record::groupedVersion;
using record::setupVersionLine;

// The installed version's lines of the options window.
std::string installedVersionLine(std::int64_t installedNumber);
std::string installedDateLine(std::int64_t installedNumber, std::int64_t installedDate,
                              std::string_view installedDateText);

// True when the start-up must ask before going on over a very old installation.
bool needsOldInstallationWarning(std::int64_t installedNumber);

}  // namespace karvelo::setup
