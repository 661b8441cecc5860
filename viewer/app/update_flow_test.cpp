// The update from the viewer's side against the loopback test server: the query with its
// windows, the download, the signature check, the schedule, the hand-off and the start words.
#include <sys/time.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/install_record.hpp"
#include "common/testing/fake_shell.hpp"
#include "common/testing/fixed_clock.hpp"
#include "common/testing/memory_file_system.hpp"
#include "common/testing/memory_key_value_store.hpp"
#include "common/testing/scripted_message_boxes.hpp"
#include "common/text.hpp"
#include "viewer/app/viewer_context.hpp"
#include "viewer/update/signature.hpp"
#include "viewer/update/testing/scripted_progress.hpp"
#include "viewer/update/testing/scripted_update_windows.hpp"
#include "viewer/update/testing/test_server.hpp"
#include "viewer/update/update_hand_off.hpp"
#include "viewer/update/update_run.hpp"
#include "viewer/update/update_schedule.hpp"

namespace karvelo {
namespace {

using namespace karvelo::testing;

// The setup's path below the server root; the query asks for it under the host, and its signature
// is expected at the same URL with .sig appended.
constexpr const char* kSetupPath = "Programme/windows/setup_karvelo.exe";
// The download counter, one line per counter ID split by '|'; the flow reads the line of ID 9,
// whose time and count of 42 the progress window shows, and a counter without ID 9 fails the
// download.
constexpr const char* kCounter = "3|17|01.12.2012|10:00\r\n9|42|27.12.2012|18:30:05\r\n";
constexpr const char* kTemp = "C:\\users\\Techniker\\Temp\\";
// Where the download is written: the temp folder plus the server file's name. Cases put an old
// file here first to see whether the flow removes it.
constexpr const char* kSetupFile = "C:\\users\\Techniker\\Temp\\setup_karvelo.exe";

// Builds the bytes from their index alone, so one size always gives the same bytes; 20000 bytes
// show as 19.53 kByte (20000 / 1024), and 20005 bytes differ in length.
std::string setupBytes(std::size_t size = 20000) {
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>((i * 13 + i / 256) & 0xFF);
    return bytes;
}

// The viewer's process on fakes, installed with version V001.000.015 of 28.12.2012.
struct Viewer {
    // Each fake's raw pointer is taken before its unique_ptr is moved into the context, because
    // the unique_ptr is empty after the move; tests reach the fakes only through these pointers.
    Viewer() {
        auto shellPort = std::make_unique<FakeShell>();
        auto filesPort = std::make_unique<MemoryFileSystem>();
        auto storePort = std::make_unique<MemoryKeyValueStore>();
        auto clockPort = std::make_unique<FixedClock>();
        auto boxesPort = std::make_unique<ScriptedMessageBoxes>();
        shell = shellPort.get();
        files = filesPort.get();
        store = storePort.get();
        clock = clockPort.get();
        boxes = boxesPort.get();
        shell->moduleFile = "C:\\Programme\\Karvelo\\karvelo.exe";
        files->addFolder(kTemp);
        context.emplace(ViewerPorts{std::move(storePort), std::move(shellPort),
                                    std::move(filesPort), std::move(clockPort),
                                    std::move(boxesPort)});
        // The install record in the machine hive supplies the version, version date and setup time
        // that the result window's findings show; denying writes to this key is how cases remove
        // the right to install.
        RegistryHelper& registry = context->registry;
        registry.RegistryCreateKey(kLocalMachine, record::kProgramKey);
        registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "Version", "V001.000.015");
        registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "Versdat", "28.12.2012");
        registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "Setup",
                                   "28.12.2012 - 14:05:09");
        // The schedule is created for the clock's day before the settings are loaded, so a first
        // query opens the result window with the automatic query off and interval -1.
        ensureUpdateSchedule(registry, clock->local);
        context->computeStartupValues(1024, 768);
        context->loadSettings();
        // Without this flag the flow ends with the no-network message, as the case that clears it
        // shows.
        context->update.networkStarted = true;
    }
    std::string schedule(std::string_view name) {
        return context->registry.RegistryReadText(kCurrentUser, record::kProgramKey, name);
    }
    // The automatic-query switch is bit 0 of the stored Options0 number.
    bool switchStored() {
        return context->registry.RegistryReadNumber(kCurrentUser, record::kProgramKey, "Options0") &
               1;
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& box : boxes->shown) texts.push_back(box.text);
        return texts;
    }

    FakeShell* shell;
    MemoryFileSystem* files;
    MemoryKeyValueStore* store;
    FixedClock* clock;
    ScriptedMessageBoxes* boxes;
    // Optional so that the context is built inside the constructor body, after the fakes are
    // configured and before the registry is written through it.
    std::optional<ViewerContext> context;
};

// The viewer with its update windows, asking `host` (the test server with a path prefix that
// makes it misbehave, where a case wants that).
struct UpdateRig {
    // The host goes into the user's program key, where the query reads it; the progress window is
    // hooked into the HTTP context so the test can see the counter text.
    explicit UpdateRig(const std::string& host) {
        viewer.context->registry.RegistryWriteText(kCurrentUser, record::kProgramKey, "UpdateHost",
                                                   host);
        http.limits = kQuickLimits;
        http.fallbackPicture = "GIF89a";
        http.progress = &progress;
        search.clock = viewer.clock;
        // The rig's signature check records the URL and the exact bytes it was given and runs
        // duringCheck inside the check. It returns `refusal`: empty lets the setup pass, and a
        // text refuses it, with that text shown as the message.
        ports.checkSetup = [this](std::string_view url, std::string_view setup) {
            checked.push_back(std::string(url));
            checkedBytes = setup;
            if (duringCheck) duringCheck();
            return refusal;
        };
    }
    // Returns 1 when a setup was downloaded, checked and kept, and 0 when the flow ended without
    // one.
    int run() { return runUpdate(viewer.context->updateContext(), ports, 0x1234, 2); }

    // Members are built in declaration order. viewer comes before http, which takes the context's
    // files and clock, and http, search, result and status come before ports, which refers to
    // them. Reordering them would hand out references to members not yet built.
    Viewer viewer;
    std::unique_ptr<Network> network = makeSystemNetwork();
    HttpContext http{*network, viewer.context->files(), viewer.context->clock(), kTemp, nullptr,
                     {}};
    ScriptedProgress progress;
    ScriptedSearchWindow search;
    ScriptedResultWindow result;
    RecordingStatusWindow status;
    UpdatePorts ports{http, search, result, status, {}};
    std::optional<std::string> refusal;
    std::function<void()> duringCheck;
    std::vector<std::string> checked;
    std::string checkedBytes;  // what the last check was given
};

class UpdateFlow : public ::testing::Test {
  public:
    UpdateFlow() {
        // The folders of the setup path and of the counter file are made before the files are put
        // into them.
        std::filesystem::create_directories(server.root() + "Programme/windows");
        std::filesystem::create_directories(server.root() + "dlct/data");
        putSetup(setupBytes());
        server.putFile("dlct/data/counter.txt", kCounter);
    }
    // The setup file on the server, dated Thu, 10 Jan 2013 00:00:00 GMT.
    void putSetup(const std::string& bytes) const {
        server.putFile(kSetupPath, bytes);
        // Access time and modification time are both set to the same second.
        const timeval times[2] = {{1357776000, 0}, {1357776000, 0}};
        ::utimes((server.root() + kSetupPath).c_str(), times);
    }
    std::string host(const std::string& prefix = "") const {
        return "127.0.0.1:" + std::to_string(server.port()) + prefix;
    }

    TestServer server{KARVELO_TEST_SERVER};
};

TEST_F(UpdateFlow, DownloadsAConfirmedGenuineSetup) {
    UpdateRig rig(host());
    rig.result.userOptions = UpdateOptions{true, 21};
    // An old setup is already in place; onRun checks that it is gone by the time the result window
    // runs, so the flow removes it before asking the user.
    rig.viewer.files->putFile(kSetupFile, "old");
    rig.result.onRun = [&] { EXPECT_FALSE(rig.viewer.files->fileExists(kSetupFile)); };

    // Result 1: the file on disk and the bytes kept as checked both equal the served setup, and no
    // message box appeared.
    EXPECT_EQ(rig.run(), 1);
    EXPECT_EQ(rig.viewer.files->file(kSetupFile), setupBytes());
    EXPECT_EQ(rig.viewer.context->update.checkedSetup, setupBytes());
    EXPECT_TRUE(rig.viewer.boxes->shown.empty());

    EXPECT_EQ(rig.search.title, "Karvelo Setupdatei wird gesucht ...");
    EXPECT_EQ(rig.search.topText, "Bitte warten, die Suche läuft ...");
    EXPECT_FALSE(rig.search.isOpen);
    const std::string url = "http://" + host() + "/Programme/windows/setup_karvelo.exe";
    const UpdateFindings& found = rig.result.findings;
    EXPECT_EQ(found.serverDateText, "10.01.2013 - 01:00:00");
    // 20000 bytes / 1024 = 19.53, shown with two decimals.
    EXPECT_EQ(found.serverSizeText, "19.53 kByte");
    EXPECT_EQ(found.setupDate, "28.12.2012 - 14:05:09");
    EXPECT_EQ(found.versionDate, "28.12.2012");
    EXPECT_EQ(found.version, "V001.000.015");
    EXPECT_EQ(found.advice, kAdviceRecommended);
    EXPECT_EQ(found.url, url);
    // A first start: the query is off and the window opens with -1.
    EXPECT_FALSE(rig.result.initial.autoQuery);
    EXPECT_EQ(rig.result.initial.intervalDays, -1);

    // Taken from the counter line of ID 9: its time and its count of 42.
    EXPECT_EQ(rig.progress.counterText,
              "27.12.2012 - 18:30:05 Uhr / Anzahl der Downloads bisher: 42");
    // The signature is fetched once, from the setup's URL plus .sig, and the check saw exactly the
    // served bytes.
    EXPECT_EQ(rig.checked, std::vector<std::string>{url + ".sig"});
    EXPECT_EQ(rig.checkedBytes, setupBytes());
    EXPECT_TRUE(rig.viewer.context->update.heldSetup);
    // The status window is shown once and hidden once around the flow.
    EXPECT_EQ(rig.status.calls, (std::vector<std::string>{"show", "hide"}));
    // The check box switched on with 21 days: asked again on 18.01.2013.
    EXPECT_EQ(rig.viewer.schedule("NextUpDate"), "21");
    // The next query date is the clock's day plus the chosen 21 days.
    EXPECT_EQ(rig.viewer.schedule("NextDateForUpDate"), "18.01.2013");
    EXPECT_TRUE(rig.viewer.switchStored());
    EXPECT_TRUE(rig.viewer.context->settings.options[0][ViewerSettings::kUpdateScheduleFlag]);
}

// Each case ends before the result window runs. Messages are empty where the user ended the search
// or the window failed to open, and carry the matching text where the server or network failed.
TEST_F(UpdateFlow, ASearchWithoutAnAnswerEndsBeforeTheResultWindow) {
    struct Case {
        const char* name;
        std::string prefix;  // added to the host: a port of its own, or a misbehaving path
        std::function<void(UpdateRig&)> arrange;
        std::vector<std::string> messages;
    } cases[] = {
        {"time-out",
         "/~quiet",
         [](UpdateRig& r) { r.search.msPerEvent = 20000; },
         {"TimeOut - Server nicht gefunden (2)."}},
        {"cancelled before the start", "", [](UpdateRig& r) { r.search.startPressed = false; }, {}},
        {"cancelled during the search",
         "/~quiet",
         [](UpdateRig& r) { r.search.cancelAtEvent = 1; },
         {}},
        {"search window cannot open", "", [](UpdateRig& r) { r.search.opens = false; }, {}},
        {"empty answer",
         "",
         [](UpdateRig& r) {
             // The host is overwritten after the rig wrote it, so this case asks port 1 instead of
             // the test server.
             r.viewer.context->registry.RegistryWriteText(kCurrentUser, record::kProgramKey,
                                                          "UpdateHost", "127.0.0.1:1");
         },
         {std::string(kNoAnswerText)}},
        {"file not on the server", "/missing", {}, {std::string(kNotFoundText)}},
        {"network not started",
         "",
         [](UpdateRig& r) { r.viewer.context->update.networkStarted = false; },
         {std::string(kNoNetworkStartText)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateRig rig(host(c.prefix));
        if (c.arrange) c.arrange(rig);
        rig.viewer.files->putFile(kSetupFile, "old");
        // Even with nothing downloaded, the old setup is removed. The schedule is written back
        // with interval -1, which gives the day before the clock's day as the next date.
        EXPECT_EQ(rig.run(), 0);
        EXPECT_EQ(rig.viewer.messages(), c.messages);
        EXPECT_EQ(rig.result.runs, 0);
        EXPECT_FALSE(rig.search.isOpen);
        EXPECT_FALSE(rig.viewer.files->fileExists(kSetupFile));
        // The schedule is written back with the options the query started with.
        EXPECT_EQ(rig.viewer.schedule("NextUpDate"), "-1");
        EXPECT_EQ(rig.viewer.schedule("NextDateForUpDate"), "27.12.2012");
        EXPECT_EQ(rig.status.calls, (std::vector<std::string>{"show", "hide"}));
    }
}

// With 4000 ms per event and a 60000 ms answer limit, the search window's countdown and animation
// frames can be traced pass by pass.
TEST_F(UpdateFlow, TheSearchCountsDownAndCyclesItsFrames) {
    for (const bool animation : {true, false}) {
        SCOPED_TRACE(animation ? "with animation" : "without");
        UpdateRig rig(host("/~quiet"));
        rig.search.animation = animation;
        rig.search.msPerEvent = 4000;
        rig.http.limits.answer = 60000;  // the server stays quiet until the search gives up
        EXPECT_EQ(rig.run(), 0);
        // Passes at 0, 4, ... 60 s, and the one past the limit.
        const auto& shown = rig.search.countdowns;
        // Passes at 0, 4, ... 60 s are 16, and one more past the limit makes 17.
        ASSERT_EQ(shown.size(), 17u);
        EXPECT_EQ(shown.front().text, "Timeout: 60 Sekunden");
        // Pass 10 is at 40 s, leaving 20 s, and shows a yellow background; pass 13 is at 52 s,
        // leaving 8 s, and shows white text.
        EXPECT_EQ(shown[10].text, "Timeout: 20 Sekunden");
        EXPECT_EQ(shown[10].background, (Rgb{255, 255, 0}));
        EXPECT_EQ(shown[13].text, "Timeout: 8 Sekunden");
        EXPECT_EQ(shown[13].textColour, (Rgb{255, 255, 255}));
        EXPECT_EQ(shown.back().text, "Timeout: 0 Sekunden");
        if (animation) {
            // Frames run from 0 to 12 and then start again: pass 12 shows frame 12, pass 13 shows
            // frame 0, and pass 16 shows frame 3.
            ASSERT_EQ(rig.search.frames.size(), 17u);
            EXPECT_EQ(rig.search.frames[12], 12);
            EXPECT_EQ(rig.search.frames[13], 0);
            EXPECT_EQ(rig.search.frames[16], 3);
        } else {
            EXPECT_TRUE(rig.search.frames.empty());
        }
    }
}

TEST_F(UpdateFlow, ADownloadThatIsNotCompleteAndGenuineGivesNothing) {
    struct Case {
        const char* name;
        std::string prefix;
        std::function<void(UpdateFlow&, UpdateRig&)> arrange;
        std::vector<std::string> messages;
        bool fileLeft;
    } cases[] = {
        {"no rights to install",
         "",
         [](auto&, UpdateRig& r) {
             // Without write rights the flow stops before any download, so the old file is left in
             // place.
             r.viewer.store->denyWrites(kLocalMachine, record::kProgramKey);
         },
         {std::string(kNoRightsText)},
         true},
        {"not confirmed", "", [](auto&, UpdateRig& r) { r.result.confirm = false; }, {}, false},
        {"download fails",
         "",
         [](auto&, UpdateRig& r) { r.progress.installPressed = false; },
         {"Die Datei kann nicht geladen werden:\r\rTimeout oder Benutzerabbruch"},
         false},
        {"counter without this product",
         "",
         [](UpdateFlow& f, auto&) { f.server.putFile("dlct/data/counter.txt", "3|17|x|y\r\n"); },
         {"Die Datei kann nicht geladen werden:\r\rZähler ID nicht gefunden: 9\r"
          "Bitte informieren Sie den Autor."},
         false},
        {"no size in the query",
         "/~no-length",
         {},
         {"Die Datei kann nicht geladen werden:\r\rFehler beim Lesen der Zählerdatei: \r"
          "Die Dateigröße ist NULL"},
         false},
        // The server's file changed after the query: the download is not what was confirmed.
        {"size differs",
         "",
         [](UpdateFlow& f, UpdateRig& r) {
             // Replaces the server's setup while the result window is open, so the download is 5
             // bytes longer than the confirmed size; the flow ends with no message and the file is
             // left.
             r.result.onRun = [&f] { f.putSetup(setupBytes(20005)); };
         },
         {},
         true},
        {"signature refused",
         "",
         [](auto&, UpdateRig& r) { r.refusal = "Die Signatur der Setupdatei ist ungültig."; },
         {"Die Signatur der Setupdatei ist ungültig."},
         false},
        {"no signature check",
         "",
         [](auto&, UpdateRig& r) { r.ports.checkSetup = nullptr; },
         {std::string(kUncheckedSetupText)},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The server files are restored for every case, because earlier cases replace them.
        putSetup(setupBytes());
        server.putFile("dlct/data/counter.txt", kCounter);
        UpdateRig rig(host(c.prefix));
        if (c.arrange) c.arrange(*this, rig);
        rig.viewer.files->putFile(kSetupFile, "old");
        EXPECT_EQ(rig.run(), 0);
        EXPECT_EQ(rig.viewer.messages(), c.messages);
        EXPECT_EQ(rig.viewer.files->fileExists(kSetupFile), c.fileLeft);
    }
}

// Another process of the user overwrites or deletes the downloaded setup right after each
// read of it in the flow (the read that is checked, the compare before the start). The file
// is held open from the check until the setup has started, so every attempt fails: the bytes
// checked are the bytes kept and started, and the file is let go after the start.
TEST_F(UpdateFlow, NobodyChangesTheSetupBetweenItsCheckAndItsStart) {
    // Each combination of changing the file (overwrite or delete) and timing (after the first or
    // the second read of the setup) gets a fresh rig.
    for (const bool deleting : {false, true}) {
        for (int attackAfter = 1; attackAfter <= 2; ++attackAfter) {
            SCOPED_TRACE(std::string(deleting ? "delete" : "overwrite") + " after read " +
                         std::to_string(attackAfter));
            UpdateRig rig(host());
            int reads = 0;
            int attacks = 0;
            bool changed = false;
            rig.viewer.files->afterRead = [&](std::string_view path) {
                // Paths are compared upper-cased, so the setup is recognised whatever the case;
                // only the read numbered attackAfter triggers a change, and only once.
                if (upperAnsi(path) != upperAnsi(kSetupFile) || ++reads != attackAfter) return;
                ++attacks;
                changed = deleting ? rig.viewer.files->deleteFile(kSetupFile)
                                   : rig.viewer.files->writeFile(kSetupFile, "MZ other program");
            };
            // The run still succeeds: what was checked, and what the flow kept as checked, are the
            // served bytes and not the changed ones.
            ASSERT_EQ(rig.run(), 1);
            UpdateFlags& flags = rig.viewer.context->update;
            EXPECT_EQ(flags.checkedSetup, setupBytes());
            EXPECT_EQ(rig.checkedBytes, setupBytes());

            // handOffToSetup acts only when updateStarted is set, which the main loop does after a
            // download.
            flags.updateStarted = true;
            handOffToSetup(rig.viewer.context->updateContext());
            // The single change was tried and returned false, and the file still holds the checked
            // bytes, which is what gets started.
            EXPECT_EQ(attacks, 1);
            EXPECT_FALSE(changed);
            EXPECT_EQ(rig.viewer.files->file(kSetupFile), setupBytes());
            EXPECT_EQ(rig.viewer.shell->started,
                      (std::vector<FakeShell::StartedProcess>{
                          {kSetupFile, "AutoUpDate_from_MainInstance", ""}}));
            EXPECT_TRUE(rig.viewer.boxes->shown.empty());
            // Once the setup runs, the file is no longer held.
            EXPECT_FALSE(flags.heldSetup);
            // Deleting now succeeds, which shows that the hand-off released the file after the
            // start.
            EXPECT_TRUE(rig.viewer.files->deleteFile(kSetupFile));
        }
    }
}

// Reads a test data file whole and in binary, so the bytes match what was signed; a missing file
// gives an empty string.
std::string testFile(const std::string& name) {
    std::ifstream in(KARVELO_UPDATE_TESTDATA + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(UpdateFlow, TheBuildsKeyDecidesWhetherASetupIsTaken) {
    const std::string file = testFile("signed.txt");
    std::string tampered = file;
    // Flips one bit of the first byte, so the bytes no longer match their signature.
    tampered[0] ^= 0x20;
    struct Case {
        const char* name;
        std::string served;
        bool withSignature;
        int result;
        std::vector<std::string> messages;
    } cases[] = {
        {"signed by the maker", file, true, 1, {}},
        {"changed after signing", tampered, true, 0, {std::string(kNotSignedText)}},
        {"no signature", file, false, 0, {std::string(kSignatureMissingText)}},
    };
    // The verifier is built from the build's own signing key, so only the unchanged signed.txt
    // with signed.txt.sig passes.
    const auto verifier = makeSystemSignatureVerifier(updateSigningKey());
    ASSERT_TRUE(verifier);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putSetup(c.served);
        // Any signature left from the previous case is removed first, so the no-signature case
        // really finds none.
        std::filesystem::remove(server.root() + kSetupPath + std::string(".sig"));
        if (c.withSignature) {
            server.putFile(kSetupPath + std::string(".sig"), testFile("signed.txt.sig"));
        }
        UpdateRig rig(host());
        // Replaces the rig's recorded check with the real check, which fetches the signature over
        // the rig's HTTP context.
        rig.ports.checkSetup = [&rig, &verifier](std::string_view url, std::string_view setup) {
            return checkSetupBytes(rig.http, url, setup, *verifier);
        };
        EXPECT_EQ(rig.run(), c.result);
        EXPECT_EQ(rig.viewer.messages(), c.messages);
        // The setup stays on disk only when its signature holds.
        EXPECT_EQ(rig.viewer.files->fileExists(kSetupFile), c.result == 1);
    }
}

TEST_F(UpdateFlow, WithoutRightsNothingOpensAndTheScheduleStays) {
    UpdateRig rig(host());
    rig.viewer.store->denyWrites(kLocalMachine, record::kProgramKey);
    EXPECT_EQ(rig.run(), 0);
    EXPECT_FALSE(rig.search.isOpen);
    EXPECT_TRUE(rig.search.countdowns.empty());
    EXPECT_TRUE(rig.status.calls.empty());
    // Nothing was requested from the server, and the schedule keeps the clock's day written when
    // the viewer was set up.
    EXPECT_EQ(server.requests(), "");
    EXPECT_EQ(rig.viewer.schedule("NextDateForUpDate"), "28.12.2012");
}

// Options from the result window are stored whether or not the user confirms; nullopt keeps the
// options the window opened with. Interval 7 gives the clock's day plus 7, interval 0 gives the
// clock's day itself, and interval -1 gives the day before and switches the query off.
TEST_F(UpdateFlow, TheOptionsAreTakenOverOnEitherButton) {
    struct Case {
        bool confirm;
        bool switchBefore;
        std::optional<UpdateOptions> user;
        UpdateOptions initial;
        const char* interval;
        const char* date;
        bool switchAfter;
    } cases[] = {
        {false, false, UpdateOptions{true, 7}, {false, -1}, "7", "04.01.2013", true},
        {false, true, std::nullopt, {true, 21}, "21", "18.01.2013", true},
        {false, true, UpdateOptions{false, -1}, {true, 21}, "-1", "27.12.2012", false},
        {true, true, UpdateOptions{true, 0}, {true, 21}, "0", "28.12.2012", true},
    };
    for (const auto& c : cases) {
        UpdateRig rig(host());
        // The stored switch decides the window's starting options: on opens it with true and 21,
        // off opens it with false and -1.
        rig.viewer.context->writeOption(0, ViewerSettings::kUpdateScheduleFlag, c.switchBefore);
        rig.result.confirm = c.confirm;
        rig.result.userOptions = c.user;
        rig.run();
        EXPECT_EQ(rig.result.initial.autoQuery, c.initial.autoQuery);
        EXPECT_EQ(rig.result.initial.intervalDays, c.initial.intervalDays);
        EXPECT_EQ(rig.viewer.schedule("NextUpDate"), c.interval);
        EXPECT_EQ(rig.viewer.schedule("NextDateForUpDate"), c.date);
        EXPECT_EQ(rig.viewer.switchStored(), c.switchAfter);
    }
}

TEST_F(UpdateFlow, TheMainLoopEndsOnlyForADownloadedSetup) {
    struct Case {
        const char* name;
        bool automatic;
        int interval;  // -1: the automatic query is off
        bool confirm;
        bool searched;
        bool ends;
    } cases[] = {
        {"automatic query off", true, -1, true, false, false},
        {"automatic query due", true, 0, true, true, true},
        {"from the menu", false, -1, true, true, true},
        {"from the menu, not confirmed", false, -1, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateRig rig(host());
        // Interval -1 turns the automatic query off; 0 makes it due on the clock's day.
        writeSchedule(rig.viewer.context->registry, rig.viewer.clock->local, c.interval);
        rig.result.confirm = c.confirm;
        EXPECT_EQ(
            updateFromMainLoop(rig.viewer.context->updateContext(), rig.ports, 0x1234, c.automatic),
            c.ends);
        // An automatic call with the query off never searches, while a call from the menu always
        // searches.
        EXPECT_EQ(rig.search.countdowns.empty(), !c.searched);
        // updateStarted is set exactly when the main loop is to end, that is, only after a
        // confirmed download.
        EXPECT_EQ(rig.viewer.context->update.updateStarted, c.ends);
    }
}

TEST(UpdateHandOff, StartsTheSetupOnlyAfterADownloadAndWithRights) {
    using Started = FakeShell::StartedProcess;
    struct Case {
        const char* name;
        bool updateStarted;
        bool rights;
        bool startSucceeds;
        std::vector<Started> started;
        std::vector<std::string> captions;
        const char* fileNow = "checked";
        std::string_view text = {};  // of the one box, when there is one
    } cases[] = {
        {"no update", false, true, true, {}, {}},
        {"setup changed since its check",
         true,
         true,
         true,
         {},
         {"ABBRUCH!"},
         "changed",
         kSetupChangedText},
        {"setup started", true, true, true, {{kSetupFile, "AutoUpDate_from_MainInstance", ""}}, {}},
        {"setup missing",
         true,
         true,
         false,
         {{kSetupFile, "AutoUpDate_from_MainInstance", ""}},
         {"ABBRUCH!"},
         "checked",
         kHandOffFailedText},
        {"no rights",
         true,
         false,
         true,
         {{"C:\\Programme\\Karvelo\\karvelo.exe", "AutoRestart", ""}},
         {"ACHTUNG!"},
         "checked",
         kHandOffRightsText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Viewer viewer;
        viewer.context->update.updateStarted = c.updateStarted;
        // checkedSetup holds the bytes that were checked, and fileNow decides whether the file
        // still matches them; the file is held open as it would be after a check.
        viewer.context->update.checkedSetup = "checked";
        viewer.files->putFile(kSetupFile, c.fileNow);
        viewer.context->update.heldSetup = viewer.files->openForReading(kSetupFile);
        // A failed start is still recorded as an attempt and ends with the hand-off-failed box.
        viewer.shell->startSucceeds = c.startSucceeds;
        // Without rights the viewer restarts itself with AutoRestart instead of starting the
        // setup.
        if (!c.rights) viewer.store->denyWrites(kLocalMachine, record::kProgramKey);
        handOffToSetup(viewer.context->updateContext());
        EXPECT_EQ(viewer.shell->started, c.started);
        std::vector<std::string> captions;
        for (const auto& box : viewer.boxes->shown) {
            captions.push_back(box.caption);
            // Every box of the hand-off has the stop icon and stays on top.
            EXPECT_EQ(box.flags, mb::kIconStop | mb::kTopmost);
        }
        EXPECT_EQ(captions, c.captions);
        if (!c.text.empty()) {
            ASSERT_EQ(viewer.boxes->shown.size(), 1u);
            EXPECT_EQ(viewer.boxes->shown[0].text, c.text);
        }
    }
}

TEST(UpdateStartWords, AnswersTheUpdateWordsInTheirExactCase) {
    struct Case {
        std::vector<std::string> args;
        bool developmentBuild;
        int answer;
        bool restartOpens;
        bool goOn;
        const char* caption;  // nullptr: no box
        std::string text;
        std::uint32_t flags;
        bool changeLog;
        int restarts;
        std::uint32_t slept;
    } cases[] = {
        {{"StartFromUpDater_Succesfull"},
         false,
         mb::kIdYes,
         true,
         true,
         "INFORMATION",
         std::string(kUpdateSucceededText),
         mb::kIconInformation | mb::kYesNo | mb::kTopmost,
         true,
         0,
         0},
        {{"StartFromUpDater_Succesfull"},
         false,
         mb::kIdNo,
         true,
         true,
         "INFORMATION",
         std::string(kUpdateSucceededText),
         mb::kIconInformation | mb::kYesNo | mb::kTopmost,
         false,
         0,
         0},
        {{"StartFromUpDater_NotSucces"},
         false,
         mb::kIdOk,
         true,
         true,
         "INFORMATION",
         std::string(kUpdateNotDoneText),
         mb::kIconInformation | mb::kTopmost,
         false,
         0,
         0},
        {{"AutoRestart"}, false, 0, true, true, nullptr, "", 0, false, 1, 0},
        {{"AutoRestart"}, false, 0, false, true, nullptr, "", 0, false, 1, 4000},
        {{"AutoRestart"},
         true,
         mb::kIdOk,
         true,
         false,
         "Autostart",
         "Restart aus dem Compiler nicht möglich.",
         mb::kIconInformation | mb::kTopmost,
         false,
         0,
         0},
        {{"startfromupdater_succesfull"},
         false,
         mb::kIdYes,
         true,
         true,
         nullptr,
         "",
         0,
         false,
         0,
         0},
        {{"AUTORESTART"}, false, 0, true, true, nullptr, "", 0, false, 0, 0},
        {{"UnInstall"}, false, 0, true, true, nullptr, "", 0, false, 0, 0},
        {{}, false, 0, true, true, nullptr, "", 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "no argument" : c.args.front());
        Viewer viewer;
        viewer.context->values.developmentBuild = c.developmentBuild;
        // One scripted answer covers the single box a case can show.
        viewer.boxes->answers = {c.answer};
        viewer.files->putFile(kSetupFile, "old");
        ScriptedRestartWindow restart;
        restart.opens = c.restartOpens;

        EXPECT_EQ(handleStartWords(viewer.context->updateContext(), c.args, restart), c.goOn);
        // Whatever the words, the old setup in the temp folder is deleted.
        EXPECT_FALSE(viewer.files->fileExists(kSetupFile));
        if (c.caption) {
            ASSERT_EQ(viewer.boxes->shown.size(), 1u);
            EXPECT_EQ(viewer.boxes->shown[0].caption, c.caption);
            EXPECT_EQ(viewer.boxes->shown[0].text, c.text);
            EXPECT_EQ(viewer.boxes->shown[0].flags, c.flags);
        } else {
            EXPECT_TRUE(viewer.boxes->shown.empty());
        }
        EXPECT_EQ(viewer.context->update.showChangeLog, c.changeLog);
        EXPECT_EQ(restart.runs, c.restarts);
        // Only an AutoRestart whose restart window fails to open sleeps 4000 ms, and words in a
        // different case do nothing.
        EXPECT_EQ(viewer.shell->sleptMilliseconds(), c.slept);
    }
}

}  // namespace
}  // namespace karvelo
