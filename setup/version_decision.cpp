/*
 * Decides which setup operations the options window offers from the own and installed version
 * numbers and dates, and builds the window's lines about the installed version. decideVersion
 * treats a 0 number or date as no installation and offers a plain install. Otherwise the numbers
 * are compared first, and the dates only settle equal numbers or veto an update. offerUpdate and
 * refuse fill VersionDecision so that an offered update also offers uninstall, while a refusal
 * offers nothing.
 */
#include "setup/version_decision.hpp"

#include "common/install_record.hpp"

namespace karvelo::setup {
namespace {

constexpr std::string_view kUpdateLabel = "UpDate installieren";
constexpr std::string_view kRepairLabel = "reparieren (Setup-Version gleich der installierten)";
constexpr std::string_view kTimestampLabel = "aktualisieren (Zeitstempelunterschied)";
constexpr std::string_view kSameNumberLaterDate =
    "Das Setupdatum ist jünger als das der bereits installierten Version und die Versionsnummer "
    "ist "
    "gleich der Installierten.\r\rDer Vorgang wird abgebrochen.";
constexpr std::string_view kOwnNumberSmaller =
    "Die Setupversion ist älter als eine bereits installierte Version.\r\rDer Vorgang wird "
    "abgebrochen.";
constexpr std::string_view kLargerNumberLaterDate =
    "Das Setupdatum ist jünger als das der bereits installierten Version und die Versionsnummer "
    "ist "
    "größer als die Installierte.\r\rDer Vorgang wird abgebrochen.";

VersionDecision offerUpdate(std::string_view label) {
    return {false, true, true, std::string(label), {}};
}

VersionDecision refuse(std::string_view message) {
    return {false, false, false, {}, std::string(message)};
}

}  // namespace

VersionDecision decideVersion(std::int64_t ownNumber, std::int64_t ownDate,
                              std::int64_t installedNumber, std::int64_t installedDate) {
    // Without both values no installation counts as present: only install is offered, and the
    // update button keeps its label but stays disabled.
    if (installedNumber == 0 || installedDate == 0)
        return {true, false, false, std::string(kUpdateLabel), {}};
    if (ownNumber == installedNumber) {
        // Same number: equal dates repair, an older installed date refreshes, and a newer
        // installed date is refused.
        if (installedDate == ownDate) return offerUpdate(kRepairLabel);
        // Example: own 1000014 with a later date than installed 1000014 gives the timestamp label.
        if (installedDate < ownDate) return offerUpdate(kTimestampLabel);
        return refuse(kSameNumberLaterDate);
    }
    if (ownNumber < installedNumber) return refuse(kOwnNumberSmaller);
    // A larger own number is still refused when the installed date is later, e.g. own 1000015
    // against installed 1000014 with a newer installed date.
    if (ownDate < installedDate) return refuse(kLargerNumberLaterDate);
    return offerUpdate(kUpdateLabel);
}

std::string installedVersionLine(std::int64_t installedNumber) {
    // Numbers below 1 print as not given rather than as grouped digits.
    if (installedNumber < 1) return "Installierte Version\t: nicht angegeben / installiert";
    return "Installierte Version\t: " + groupedVersion(installedNumber);
}

std::string installedDateLine(std::int64_t installedNumber, std::int64_t installedDate,
                              std::string_view installedDateText) {
    // The stored text is shown only when both the date and the number count; otherwise dashes
    // stand in its place.
    if (installedDate != 0 && installedNumber >= 1)
        return "Versionsdatum\t: " + std::string(installedDateText);
    return "Versionsdatum\t: --.--.----";
}

bool needsOldInstallationWarning(std::int64_t installedNumber) {
    // 0 means no installation, so no warning; e.g. 1000000 warns and 1000001 does not.
    return installedNumber != 0 && installedNumber < kOldestSupportedVersion;
}

}  // namespace karvelo::setup
