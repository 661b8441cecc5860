/*
 * Checks the setup's version rules against a fixed own version kOwn dated 28.12.2012. It covers
 * which of install, update and uninstall decideVersion offers, with which label or refusal text,
 * for each installed number and date. It also checks how the installed version and date are
 * written as lines, and below which installed number a warning is due. Each table row goes through
 * decideVersion with its installed date parsed by decisionDate, so unreadable dates arrive the
 * same way real input would.
 */
#include "setup/version_decision.hpp"

#include <gtest/gtest.h>

namespace karvelo::setup {
namespace {

const std::int64_t kOwn = 1000015;
const std::int64_t kOwnDate = decisionDate("28.12.2012");

// Read the rows by installed number against kOwn. An equal number repairs on an equal date,
// updates on an older date and refuses on a newer one. A larger installed number refuses with the
// older text on both dates tried. A smaller one updates unless its date is newer than 28.12.2012.
TEST(VersionDecision, OffersWhatFitsTheInstalledVersion) {
    const std::string same =
        "Das Setupdatum ist jünger als das der bereits installierten Version und die "
        "Versionsnummer ist gleich "
        "der Installierten.\r\rDer Vorgang wird abgebrochen.";
    const std::string older =
        "Die Setupversion ist älter als eine bereits installierte Version.\r\rDer Vorgang wird "
        "abgebrochen.";
    const std::string larger =
        "Das Setupdatum ist jünger als das der bereits installierten Version und die "
        "Versionsnummer ist größer "
        "als die Installierte.\r\rDer Vorgang wird abgebrochen.";
    struct Case {
        std::int64_t number;
        std::string date;
        bool install, update;
        std::string label, refusal;
    };
    // clang-format off
    const Case cases[] = {
        {0, "", true, false, "UpDate installieren", ""},
        {1000015, "28.12.2012", false, true, "reparieren (Setup-Version gleich der installierten)", ""},
        {1000015, "01.12.2012", false, true, "aktualisieren (Zeitstempelunterschied)", ""},
        {1000015, "05.01.2013", false, false, "", same},
        {1000016, "01.12.2012", false, false, "", older},
        {1000016, "05.01.2013", false, false, "", older},
        {1000014, "05.01.2013", false, false, "", larger},
        {1000014, "01.12.2012", false, true, "UpDate installieren", ""},
        {1000014, "28.12.2012", false, true, "UpDate installieren", ""},
        // Without a readable date an installation counts as absent, whatever its number.
        {1000016, "", true, false, "UpDate installieren", ""},
        {1000015, "31.02.2012", true, false, "UpDate installieren", ""},
        {1000015, "kein Datum", true, false, "UpDate installieren", ""},
        // Without a number, a date alone is no installation either.
        {0, "28.12.2012", true, false, "UpDate installieren", ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        const VersionDecision d = decideVersion(kOwn, kOwnDate, c.number, decisionDate(c.date));
        // SCOPED_TRACE tags any failure with the row's number and date, since every row of the
        // loop otherwise reports from the same place.
        SCOPED_TRACE(std::to_string(c.number) + " " + c.date);
        EXPECT_EQ(d.installOffered, c.install);
        EXPECT_EQ(d.updateOffered, c.update);
        // Uninstall is expected exactly when update is, so the table needs no column of its own
        // for it.
        EXPECT_EQ(d.uninstallOffered, c.update);
        EXPECT_EQ(d.updateLabel, c.label);
        EXPECT_EQ(d.refusal, c.refusal);
    }
}

TEST(VersionDecision, InstalledVersionLines) {
    EXPECT_EQ(installedVersionLine(0), "Installierte Version\t: nicht angegeben / installiert");
    EXPECT_EQ(installedVersionLine(1002003), "Installierte Version\t: 001.002.003");
    EXPECT_EQ(installedDateLine(1000015, decisionDate("01.12.2012"), "01.12.2012"),
              "Versionsdatum\t: 01.12.2012");
    // A date without a number still shows dashes, as does a number whose date value is 0 in the
    // next check.
    EXPECT_EQ(installedDateLine(0, decisionDate("01.12.2012"), "01.12.2012"),
              "Versionsdatum\t: --.--.----");
    EXPECT_EQ(installedDateLine(1000015, 0, "xx"), "Versionsdatum\t: --.--.----");
}

TEST(VersionDecision, WarnsOnlyAboutInstallationsOlderThanTheOldestSupported) {
    // 0 means no installation and gets no warning; 1 through 1000000 do, and 1000001 is the first
    // number that does not.
    EXPECT_FALSE(needsOldInstallationWarning(0));
    EXPECT_TRUE(needsOldInstallationWarning(1));
    EXPECT_TRUE(needsOldInstallationWarning(1000000));
    EXPECT_FALSE(needsOldInstallationWarning(1000001));
}

}  // namespace
}  // namespace karvelo::setup
