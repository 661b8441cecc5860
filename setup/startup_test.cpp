/*
 * Tests the start-up helpers: which arguments count as the updater's start, how the registry
 * record is read into InstalledState, and when the old viewer is restarted after an abandoned
 * update.
 */
#include "setup/startup.hpp"

#include <gtest/gtest.h>

#include "common/install_record.hpp"
#include "setup/testing/setup_fakes.hpp"
#include "setup/version_decision.hpp"

namespace karvelo::setup {
namespace {

using testing::StartedProcess;

TEST(SetupStart, RecognisesOnlyTheExactUpdaterWordAsFirstArgument) {
    using Args = std::vector<std::string>;
    EXPECT_TRUE(isUpdaterStart(Args{"AutoUpDate_from_MainInstance"}));
    EXPECT_TRUE(isUpdaterStart(Args{"AutoUpDate_from_MainInstance", "x"}));
    // Letter case matters, and the word counts only as the first argument.
    EXPECT_FALSE(isUpdaterStart(Args{"autoupdate_from_maininstance"}));
    EXPECT_FALSE(isUpdaterStart(Args{"x", "AutoUpDate_from_MainInstance"}));
    EXPECT_FALSE(isUpdaterStart(Args{}));
}

TEST(SetupStart, ReadsTheRecordedInstallation) {
    testing::SetupWorld w;
    // An empty fake registry gives the empty state and leaves no error text behind.
    InstalledState none = readInstalledState(w.registry);
    EXPECT_EQ(none.folder, "");
    EXPECT_EQ(none.number, 0);
    EXPECT_EQ(none.date, 0);
    EXPECT_EQ(w.error.text(), "");

    w.registry.RegistryCreateKey(kLocalMachine, record::kProgramKey);
    w.registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "Version", "V001.000.014");
    w.registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "Versdat", "01.12.2012");
    w.registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "SetPath",
                                 "c:\\Programme\\Karvelo\\");
    const InstalledState s = readInstalledState(w.registry);
    // The folder comes back upper-cased, and V001.000.014 becomes 1000014.
    EXPECT_EQ(s.folder, "C:\\PROGRAMME\\KARVELO\\");
    EXPECT_EQ(s.number, 1000014);
    EXPECT_EQ(s.dateText, "01.12.2012");
    EXPECT_EQ(s.date, decisionDate("01.12.2012"));
}

TEST(SetupStart, RestartsTheOldViewerOnlyWhenAnUpdateWasAbandoned) {
    const std::string folder = "C:\\PROGRAMME\\KARVELO\\";
    struct Case {
        bool byUpdater;
        int mode;
        std::string folder;
        bool started;
    };
    // After the first case, each case breaks one condition of the restart: no updater start, a
    // chosen mode, an empty folder.
    const Case cases[] = {{true, 0, folder, true},
                          {false, 0, folder, false},
                          {true, 2, folder, false},
                          {true, 0, "", false}};
    for (const auto& c : cases) {
        // A fresh fake shell per case, so started lists only that case's process.
        karvelo::testing::FakeShell shell;
        EXPECT_EQ(restartViewerAfterAbandonedUpdate(shell, c.byUpdater, c.mode, c.folder),
                  c.started);
        // The viewer path is the folder plus karvelo.exe, the argument is the not-done word, and
        // the working folder is the folder itself.
        const std::vector<StartedProcess> expected =
            c.started ? std::vector<StartedProcess>{{folder + "karvelo.exe",
                                                     "StartFromUpDater_NotSucces", folder}}
                      : std::vector<StartedProcess>{};
        EXPECT_EQ(shell.started, expected);
    }
}

}  // namespace
}  // namespace karvelo::setup
