/*
 * Tests the setup program's start sequence over the fakes of SetupWorld: the split of the command
 * line, the seconds of the updater notice, and runSetupProgram's paths through its guard, warning
 * boxes, dialog, viewer restart and silent run. SetupRun wires the three windowed parts to lambdas
 * that append to calls. Each test then compares the order of those calls with the boxes, processes
 * and picture deletions the fakes record.
 */
#include "setup/start_sequence.hpp"

#include <gtest/gtest.h>

#include "common/install_record.hpp"
#include "setup/silent.hpp"
#include "setup/testing/setup_fakes.hpp"

namespace karvelo::setup {
namespace {

using testing::StartedProcess;

TEST(SetupCommandLine, TakesWhatFollowsTheProgramName) {
    struct Case {
        std::string_view line, arguments;
    };
    // The cases are a bare name, and a quoted name followed by two blanks and quoted arguments.
    // Then the updater word glued to the closing quote, which is skipped as part of the name. Last
    // come an unclosed quote that swallows the line, a tab as separator and an empty line.
    const Case cases[] = {
        {"setup_karvelo.exe", ""},
        {"setup_karvelo.exe /S", "/S"},
        {"\"C:\\Program Files\\setup_karvelo.exe\"  /S /D=\"C:\\A B\"", "/S /D=\"C:\\A B\""},
        {"\"C:\\Temp\\setup_karvelo.exe\"AutoUpDate_from_MainInstance", ""},
        {"\"C:\\unclosed /S", ""},
        {"C:\\x\\setup.exe\t/s", "/s"},
        {"", ""},
    };
    // The line is streamed on failure so the failing case is named.
    for (const auto& c : cases) EXPECT_EQ(argumentsAfterProgramName(c.line), c.arguments) << c.line;
}

TEST(UpdaterNotice, CountsFiveSecondsFromTheEventsOfItsWindow) {
    struct Case {
        std::uint32_t start, step;
        int events;  // events until the notice closes
    };
    // Traced for step 999: the event at 999 falls short, the one at 1998 counts, 2997 falls short
    // again, 3996 counts; five counts take ten events.
    const Case cases[] = {
        {0, 500, 10},            // the timer alone: every second event is a second later
        {0, 1000, 5},            // one event a second
        {0, 999, 10},            // a little less often: every second one counts
        {0xFFFFF000u, 1000, 5},  // the tick count wraps around meanwhile
    };
    for (const auto& c : cases) {
        NoticeSeconds seconds(c.start);
        int events = 0;
        std::uint32_t ticks = c.start;
        while (events < 100 && !seconds.event(ticks += c.step)) ++events;
        EXPECT_EQ(events + 1, c.events) << c.start << "+" << c.step;
        EXPECT_EQ(seconds.counted(), 5);
    }
}

// One run of the setup program over fakes, with the windowed parts recording their calls.
struct SetupRun {
    // Each run builds fresh windowed parts; args defaults to empty, so no run is an updater start
    // unless the test passes the word.
    int run(const std::string& commandLine, std::vector<std::string> args = {}) {
        SetupWindows windows{
            [this] { calls.push_back("pictures"); },
            [this] {
                calls.push_back("notice");
                // noticeOpens lets a test make the notice fail to open.
                return noticeOpens;
            },
            [this](const InstalledState& installed, bool byUpdater) {
                // The dialog entry carries the folder and, for an updater start, a suffix, so
                // expected call lists check both.
                calls.push_back("dialog " + installed.folder + (byUpdater ? " updater" : ""));
                return dialogMode;
            }};
        return runSetupProgram(w.context, w.payloads, commandLine, args, windows);
    }

    // Writes a full record under the program key with a fixed date, so only the version decides
    // which box appears unless a test overwrites the date.
    void record(std::string_view version, std::string_view folder) {
        w.registry.RegistryCreateKey(kLocalMachine, record::kProgramKey);
        w.registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "Version", version);
        w.registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "Versdat", "01.01.2012");
        w.registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "SetPath", folder);
    }

    testing::SetupWorld w;
    std::vector<std::string> calls;
    bool noticeOpens = true;
    int dialogMode = 0;
};

TEST(SetupSequence, RefusesASecondInstanceBeforeAnythingElse) {
    SetupRun r;
    auto& w = r.w;
    auto& calls = r.calls;
    // Planting this mutex name makes the fake guard report another instance.
    w.shell.mutexes.insert("Global\\setup_karvelo.exe");
    EXPECT_EQ(r.run(""), exit_code::kDone);
    // No windowed part ran and no picture was deleted: the guard comes before both.
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(w.boxTexts(), std::vector<std::string>{"ABBRUCH|Es kann nur eine Instanz von:\r"
                                                     "<setup_karvelo.exe>\rgestartet werden."});
    EXPECT_EQ(w.pictureDeletions, 0);
}

TEST(SetupSequence, EndsOverAVeryOldInstallationUnlessTheUserGoesOn) {
    for (const int answer : {mb::kIdNo, mb::kIdYes}) {
        SCOPED_TRACE(answer);
        SetupRun r;
        auto& w = r.w;
        auto& calls = r.calls;
        // V001.000.000 lies below kOldestSupportedVersion, so the old-installation box is asked.
        r.record("V001.000.000", "C:\\ALT\\KARVELO\\");
        // The fake answers the single box with the looped answer; No ends before the dialog, Yes
        // goes on to it.
        w.boxes.answers = {answer};
        EXPECT_EQ(r.run(""), exit_code::kDone);
        ASSERT_EQ(w.boxes.shown.size(), 1u);
        EXPECT_EQ(w.boxes.shown[0].caption, "ACHTUNG");
        const std::vector<std::string> expected =
            answer == mb::kIdYes ? std::vector<std::string>{"pictures", "dialog C:\\ALT\\KARVELO\\"}
                                 : std::vector<std::string>{"pictures"};
        EXPECT_EQ(calls, expected);
        // The pictures written at the start are removed on either way out.
        EXPECT_EQ(w.pictureDeletions, 1);
    }
}

// A record whose date cannot be read but whose folder is there: a new installation elsewhere
// would leave that folder behind, so the user is asked first.
TEST(SetupSequence, AsksBeforeGoingOnOverAnUnreadableRecordOfAnExistingFolder) {
    for (const int answer : {mb::kIdNo, mb::kIdYes}) {
        SCOPED_TRACE(answer);
        SetupRun r;
        // A supported version, so only the unreadable date can bring up a box.
        r.record("V001.000.014", "C:\\ALT\\KARVELO\\");
        // A date text that cannot be read makes decisionDate give 0.
        r.w.registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "Versdat", "31.02.20x");
        // The folder must exist in the fake files, or unreadableRecordInUse returns false and no
        // box appears.
        r.w.files.addFolder("C:\\ALT\\KARVELO\\");
        r.w.boxes.answers = {answer};
        EXPECT_EQ(r.run(""), exit_code::kDone);
        ASSERT_EQ(r.w.boxes.shown.size(), 1u);
        EXPECT_EQ(r.w.boxes.shown[0].caption, "ACHTUNG");
        EXPECT_NE(r.w.boxes.shown[0].text.find("C:\\ALT\\KARVELO\\"), std::string::npos);
        // One call is the pictures; Yes adds the dialog.
        EXPECT_EQ(r.calls.size(), answer == mb::kIdYes ? 2u : 1u);
    }
}

TEST(SetupSequence, RestartsTheOldViewerWhenTheUpdaterStartedAnAbandonedDialog) {
    struct Case {
        std::vector<std::string> args;
        bool noticeOpens;
        int mode;
        bool restarted;
    };
    // The exact updater word; a later case changes only its letter case and is not recognised.
    const std::vector<std::string> updater{"AutoUpDate_from_MainInstance"};
    const Case cases[] = {
        {updater, true, 0, true},
        {updater, false, 0, false},  // without the notice the updater start is not known
        {updater, true, 2, false},
        {{"autoupdate_from_maininstance"}, true, 0, false},
        {{}, true, 0, false},
    };
    for (const auto& c : cases) {
        SetupRun r;
        auto& w = r.w;
        r.record("V001.000.014", "C:\\PROGRAMME\\KARVELO\\");
        r.noticeOpens = c.noticeOpens;
        r.dialogMode = c.mode;
        EXPECT_EQ(r.run("", c.args), exit_code::kDone);
        // The notice is shown only when the first argument is exactly the updater word.
        const bool asked = !c.args.empty() && c.args[0] == updater[0];
        const std::string dialog = "dialog C:\\PROGRAMME\\KARVELO\\";
        std::vector<std::string> expected{"pictures"};
        if (asked) expected.push_back("notice");
        // A notice that fails to open leaves the dialog without the updater suffix.
        expected.push_back(c.noticeOpens && asked ? dialog + " updater" : dialog);
        EXPECT_EQ(r.calls, expected);
        // The restart runs the viewer file in the recorded folder, with that folder as the working
        // folder.
        const std::vector<StartedProcess> started =
            c.restarted ? std::vector<StartedProcess>{{"C:\\PROGRAMME\\KARVELO\\karvelo.exe",
                                                       "StartFromUpDater_NotSucces",
                                                       "C:\\PROGRAMME\\KARVELO\\"}}
                        : std::vector<StartedProcess>{};
        EXPECT_EQ(w.shell.started, started);
        // The pictures are removed once in every case, restart or not.
        EXPECT_EQ(w.pictureDeletions, 1);
    }
}

TEST(SetupSequence, TheSilentSwitchInstallsWithoutWindowsAndAWrongCallChangesNothing) {
    SetupRun r;
    auto& w = r.w;
    // The unknown /X makes the call wrong: a distinct exit code, and nothing is installed.
    EXPECT_EQ(r.run("/S /D=\"C:\\Program Files\" /X"), exit_code::kWrongCall);
    EXPECT_FALSE(w.files.fileExists("C:\\Program Files\\Karvelo\\karvelo.exe"));

    // Lower-case /s is accepted as the silent switch.
    EXPECT_EQ(r.run("/s /D=\"C:\\Program Files\""), exit_code::kDone);
    EXPECT_TRUE(r.calls.empty());
    EXPECT_TRUE(w.boxes.shown.empty());
    EXPECT_TRUE(w.files.fileExists("C:\\Program Files\\Karvelo\\karvelo.exe"));
    EXPECT_TRUE(w.shell.started.empty());
    // The silent run never calls the picture removal, so the count stays 0.
    EXPECT_EQ(w.pictureDeletions, 0);
}

}  // namespace
}  // namespace karvelo::setup
