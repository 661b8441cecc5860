// The download client against the loopback test server (tools/test_server).
#include "viewer/update/http_client.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "common/testing/memory_file_system.hpp"
#include "viewer/update/http_text.hpp"
#include "viewer/update/testing/scripted_progress.hpp"
#include "viewer/update/testing/test_server.hpp"

namespace karvelo {
namespace {

using testing::ScriptedProgress;
using testing::TestServer;

// The temporary folder every context in this file uses; it ends in the path separator as
// HttpContext::tempFolder requires, so target() and the client can join a file name straight onto
// it.
constexpr const char* kTemp = "C:\\Users\\Tech\\AppData\\Local\\Temp\\";

// A setup file of several chunks that holds the header's end marker inside its bytes.
std::string setupBytes() {
    // Twenty thousand bytes fill several 4096-byte chunks (kChunkBytes): 4 × 4096 = 16384, leaving
    // 3616 bytes for a partial fifth chunk.
    std::string bytes;
    for (int i = 0; i < 20000; ++i) bytes += static_cast<char>((i * 7 + i / 256) & 0xFF);
    // Four bytes replace four, so the size stays 20000. The marker at offset 100 of the body
    // checks that the client splits the response at the header's own blank line and not at a copy
    // of it inside the file.
    bytes.replace(100, 4, "\r\n\r\n");
    return bytes;
}

// Hands out connections until its budget is used up.
class LimitedNetwork final : public Network {
  public:
    // The budget counts calls to connect, not successful connections.
    LimitedNetwork(Network& inner, int connects) : inner_(inner), left_(connects) {}
    std::unique_ptr<Connection> connect(std::string_view host, std::uint16_t port,
                                        std::uint32_t limitMs) override {
        // Post-decrement: with a budget of 1 the first call sees 1 and goes through to the inner
        // network, and every later call sees 0 or less and gets nullptr without reaching it.
        if (left_-- <= 0) return nullptr;
        return inner_.connect(host, port, limitMs);
    }

  private:
    Network& inner_;
    int left_;
};

// Each test gets a fresh server holding two files, an in-memory file system with only the
// temporary folder, the quick time limits and a scripted progress window.
class HttpClientTest : public ::testing::Test {
  protected:
    HttpClientTest() {
        server.putFile("setup_karvelo.exe", setupBytes());
        server.putFile("dlct.txt",
                       "3|17|01.12.2012|10:00\r\n9|42|27.12.2012|18:30:05\r\n12|1|x|y\r\n");
        files.addFolder(kTemp);
        // The quick limits keep the cases that wait for a timeout short; the deadline test below
        // counts on smallFetch being 2 s in them.
        context.limits = testing::kQuickLimits;
        context.fallbackPicture = "GIF89a";
        // The context is built with a null window in its member initialiser, so the window is
        // attached here; without it a windowed download has no window to open.
        context.progress = &progress;
    }

    // No counter addresses are set, so the counter is not consulted; the default file name gets a
    // window, while "dlctfile.txt" (kCounterFileName) downloads without one.
    DownloadRequest request(const std::string& path,
                            std::string fileName = "setup_karvelo.exe") const {
        DownloadRequest r;
        r.url = server.url(path);
        r.fileName = std::move(fileName);
        return r;
    }
    std::string target(const std::string& name = "setup_karvelo.exe") const { return kTemp + name; }

    TestServer server{KARVELO_TEST_SERVER};
    std::unique_ptr<Network> system = makeSystemNetwork();
    std::unique_ptr<Clock> clock = makeSystemClock();
    karvelo::testing::MemoryFileSystem files;
    ScriptedProgress progress;
    // The context refers to system, files and clock, so those members must be declared, and thus
    // initialised, before it, as they are here.
    HttpContext context{*system, files, *clock, kTemp, nullptr, {}};
};

TEST_F(HttpClientTest, DownloadsWithTheWindowAndReturnsTheSize) {
    EXPECT_EQ(downloadFile(context, request("/setup_karvelo.exe")), "20000");
    EXPECT_EQ(files.file(target()), setupBytes());
    // The window is told the host part of the address.
    EXPECT_EQ(progress.host, "127.0.0.1");
    EXPECT_EQ(progress.completionTotal, 20000);  // the header's bytes are counted, then capped
    EXPECT_GT(progress.lastTotal, 20000);
    // The window's calls in their order for a smooth transfer: no "disturbance", and it is closed
    // at the end.
    EXPECT_EQ(progress.calls, (std::vector<std::string>{"open", "start", "reset", "completion",
                                                        "install", "saving", "close"}));
    // A successful download leaves no fallback picture behind in the temporary folder, although
    // one is written for every windowed download.
    EXPECT_FALSE(files.fileExists(target("pc_fileload.gif")));
    // The header request and the download go to the port of the address.
    const std::string port = std::to_string(server.port());
    // The HEAD names only the path and asks over HTTP/1.1, while the GET names the whole address
    // with its port and asks over HTTP/1.0; requests() gives one request line per line.
    EXPECT_EQ(server.requests(), "HEAD /setup_karvelo.exe HTTP/1.1\nGET http://127.0.0.1:" + port +
                                     "/setup_karvelo.exe HTTP/1.0\n");
}

TEST_F(HttpClientTest, DownloadsWithoutWindowAsTheCounterFile) {
    // Without a window, success is the empty text rather than the size.
    EXPECT_EQ(downloadFile(context, request("/dlct.txt", "dlctfile.txt")), "");
    EXPECT_EQ(files.file(target("dlctfile.txt")),
              "3|17|01.12.2012|10:00\r\n9|42|27.12.2012|18:30:05\r\n12|1|x|y\r\n");
    // The counter file never touches the window, not even to open it.
    EXPECT_TRUE(progress.calls.empty());
    EXPECT_FALSE(files.fileExists(target("pc_fileload.gif")));
}

TEST_F(HttpClientTest, TakesHeadersAsServersWriteThem) {
    struct Case {
        const char* path;
        const char* result;
    } cases[] = {
        {"/~lower/setup_karvelo.exe", "20000"},
        {"/~no-date/setup_karvelo.exe", "20000"},
        // The second of two Content-Length lines counts.
        {"/~two-lengths/setup_karvelo.exe", "20000"},
        // The header line by line, a pause after each: the size is read from the whole header.
        {"/~pieces/setup_karvelo.exe", "20000"},
    };
    // Every case writes the same target, so each check sees that case's own download replacing the
    // last one.
    for (const auto& c : cases) {
        EXPECT_EQ(downloadFile(context, request(c.path)), c.result) << c.path;
        EXPECT_EQ(files.file(target()), setupBytes()) << c.path;
    }
}

// A server that sends more than it announced: the file is the announced bytes, and the
// response's buffer never grows past the reserve made for the announced size and a header,
// so a download's memory stays at about the file's size.
TEST_F(HttpClientTest, KeepsNoMoreThanTheAnnouncedSize) {
    std::int64_t largest = 0;
    // Allows every buffer but records the largest response buffer asked for. The check below then
    // shows that this largest ask was the announced size plus the header room: 20000 + 8192 =
    // 28192.
    context.grant = [&largest](BufferKind kind, std::int64_t bytes) {
        if (kind == BufferKind::response) largest = std::max(largest, bytes);
        return true;
    };
    EXPECT_EQ(downloadFile(context, request("/~surplus/setup_karvelo.exe")), "20000");
    EXPECT_EQ(files.file(target()), setupBytes());
    EXPECT_EQ(largest, 20000 + kMaxHeaderBytes);
    EXPECT_GT(progress.lastTotal, 1024 * 1024);  // the surplus was read, not kept
}

TEST_F(HttpClientTest, ReplacesAnOlderFileOfTheSameName) {
    // A shorter file already at the target must be replaced whole, not kept or appended to.
    files.putFile(target(), "old");
    EXPECT_EQ(downloadFile(context, request("/setup_karvelo.exe")), "20000");
    EXPECT_EQ(files.file(target()), setupBytes());
}

// One failing download: both counter addresses or neither, the server path, an optional change to
// the context or window before the download, the expected result, and whether the download goes
// through the one-connection network.
struct FailureCase {
    const char* name;
    std::string counterData;  // empty: no counter
    std::string counterScript;
    std::string path;
    std::function<void(HttpClientTest&, HttpContext&, ScriptedProgress&)> arrange;
    std::string result;
    bool oneConnect = false;
};

TEST_F(HttpClientTest, EveryFailureHasItsTextAndLeavesNoFile) {
    // One budget shared by the whole table; only the "no connection" case uses it, so its single
    // connection goes to that case's header request and the GET finds none.
    LimitedNetwork oneConnect(*system, 1);
    // Builds a grant that refuses one kind of buffer at any size and allows the other kinds.
    const auto refuse = [](BufferKind refused) {
        return [refused](BufferKind kind, std::int64_t) { return kind != refused; };
    };
    // A size that is refused must not even be asked for.
    const auto noBuffer = [](auto&, HttpContext& ctx, auto&) {
        // Any buffer request fails the test, so a Content-Length that is too large must be refused
        // before the grant is consulted at all.
        ctx.grant = [](BufferKind, std::int64_t bytes) {
            ADD_FAILURE() << "buffer of " << bytes << " bytes asked for";
            return false;
        };
    };
    // Counter cases give both counter addresses; every other case leaves them empty, so the loop
    // below sets none and the counter is skipped.
    const FailureCase cases[] = {
        {"counter file unreadable", "/dlct.txt", "/dlct/count.php?id=9", "/setup_karvelo.exe",
         [](auto&, auto& ctx, auto&) {
             // The cast holds because every case context is built on a MemoryFileSystem; the
             // counter's data file is made unreadable at its place in the temporary folder.
             static_cast<karvelo::testing::MemoryFileSystem&>(ctx.files).makeUnreadable(
                 kTemp + std::string("dlctfile.txt"));
         },
         "#False 1|Anfrage Counter fehlgeschlagen"},
        {"counter file without size",
         "/~no-length/dlct.txt",
         "/dlct/count.php?id=9",
         "/setup_karvelo.exe",
         {},
         "#False 2|Fehler beim Lesen der Zählerdatei: \rDie Dateigröße ist NULL"},
        {"counter id unknown",
         "/dlct.txt",
         "/dlct/count.php?id=77",
         "/setup_karvelo.exe",
         {},
         "#False 3|Zähler ID nicht gefunden: 77\rBitte informieren Sie den Autor."},
        {"no worker", "", "", "/setup_karvelo.exe",
         [](auto&, auto& ctx, auto&) {
             // A default-constructed std::thread is not joinable, which the client takes as a
             // worker that could not be started.
             ctx.startWorker = [](std::function<void()>) { return std::thread(); };
         },
         "#False 4|Zeitüberlauf beim Lesen des Headers."},
        {"no answer", "", "", "/~quiet/setup_karvelo.exe", {}, "#False 5|Der Header ist leer."},
        {"no size",
         "",
         "",
         "/~no-length/setup_karvelo.exe",
         {},
         "#False 6|Die Dateigröße ist NULL"},
        {"no window", "", "", "/setup_karvelo.exe", [](auto&, auto&, auto& p) { p.opens = false; },
         "#False 7|Downloadfenster nicht geöffnet."},
        {"closed before start", "", "", "/setup_karvelo.exe",
         [](auto&, auto&, auto& p) { p.startPressed = false; }, "#False 8|Abbruch durch Benutzer"},
        // The header request gets its connection, the download none.
        {"no connection",
         "",
         "",
         "/setup_karvelo.exe",
         {},
         "#False 9|Keine Netzwerkverbindung aufgebaut",
         true},
        {"size beyond 32 bits", "", "", "/~huge/setup_karvelo.exe", noBuffer,
         "#False 10|Speicher nicht adressiert"},
        {"size beyond 64 MB", "", "", "/~over-cap/setup_karvelo.exe", noBuffer,
         "#False 10|Speicher nicht adressiert"},
        {"no receive buffer", "", "", "/setup_karvelo.exe",
         [refuse](auto&, auto& ctx, auto&) { ctx.grant = refuse(BufferKind::response); },
         "#False 10|Speicher nicht adressiert"},
        {"no chunk buffer", "", "", "/setup_karvelo.exe",
         [refuse](auto&, auto& ctx, auto&) { ctx.grant = refuse(BufferKind::chunk); },
         "#False 11|Puffer nicht adressiert"},
        {"buffer cannot grow", "", "", "/setup_karvelo.exe",
         [](auto&, auto& ctx, auto&) {
             ctx.grant = [](BufferKind kind, std::int64_t bytes) {
                 // Grants every buffer that is not the response, the response reserve of exactly
                 // 20000 + kMaxHeaderBytes, and response sizes up to 8192; any other response size
                 // is refused and must surface as failure 12.
                 return kind != BufferKind::response || bytes == 20000 + kMaxHeaderBytes ||
                        bytes <= 8192;
             };
         },
         "#False 12|Datenblock nicht hinzugefügt"},
        {"closed during transfer", "", "", "/~slow/setup_karvelo.exe",
         [](auto&, auto&, auto& p) { p.closedAtEvent = 2; },
         "#False 13|Download / Update abgebrochen"},
        {"no data",
         "",
         "",
         "/~quiet-get/setup_karvelo.exe",
         {},
         "#False 14|Timeout beim Lesen vom Server"},
        {"no install", "", "", "/setup_karvelo.exe",
         [](auto&, auto&, auto& p) { p.installPressed = false; },
         "#False 15|Timeout oder Benutzerabbruch"},
        {"stopped while saving", "", "", "/setup_karvelo.exe",
         [](auto&, auto&, auto& p) { p.abortAtSaveStep = 2; }, "#False 16|Abbruch durch Benutzer"},
        {"cannot create", "", "", "/setup_karvelo.exe",
         [](auto&, auto& ctx, auto&) { ctx.tempFolder = "C:\\Missing\\"; },
         "#False 17|Datei konnte nicht gespeichert werden"},
        {"header only",
         "",
         "",
         "/~header-only/setup_karvelo.exe",
         {},
         "#False 18|Allgemeiner Fehler beim Download"},
        {"no blank line",
         "",
         "",
         "/~no-blank/setup_karvelo.exe",
         {},
         "#False 18|Allgemeiner Fehler beim Download"},
        {"closed early",
         "",
         "",
         "/~close-early/setup_karvelo.exe",
         {},
         "#False 18|Allgemeiner Fehler beim Download"},
        {"stalled",
         "",
         "",
         "/~stall/setup_karvelo.exe",
         {},
         "#False 18|Allgemeiner Fehler beim Download"},
        // An error page is no file, whatever its size: the status is read before anything
        // is saved.
        {"error page", "", "", "/missing.exe", {}, "#False 18|Allgemeiner Fehler beim Download"},
        {"error page to the GET only",
         "",
         "",
         "/~get-404/setup_karvelo.exe",
         {},
         "#False 18|Allgemeiner Fehler beim Download"},
    };
    // Each case gets its own file system and window, so a file or window state left by one case
    // cannot hide another's failure; only the network, clock and limits are shared.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        karvelo::testing::MemoryFileSystem caseFiles;
        caseFiles.addFolder(kTemp);
        ScriptedProgress caseProgress;
        // Both branches of the conditional must have the type Network& for the one-connection
        // network to be chosen without copying it.
        HttpContext caseContext{c.oneConnect ? static_cast<Network&>(oneConnect) : *system,
                                caseFiles,
                                *clock,
                                kTemp,
                                nullptr,
                                {}};
        caseContext.limits = context.limits;
        caseContext.fallbackPicture = "GIF89a";
        caseContext.progress = &caseProgress;
        // Runs after the context is complete, so a case can replace its grant, worker starter,
        // temporary folder or the window's script.
        if (c.arrange) c.arrange(*this, caseContext, caseProgress);
        DownloadRequest r = request(c.path);
        if (!c.counterData.empty()) {
            r.counterDataUrl = server.url(c.counterData);
            r.counterScriptUrl = server.url(c.counterScript);
        }
        EXPECT_EQ(downloadFile(caseContext, r), c.result);
        // The checks use the context's own folder, which the "cannot create" case changes; no
        // failure may leave the file or the fallback picture, and the window must end closed
        // whether or not it was opened.
        EXPECT_FALSE(caseFiles.fileExists(caseContext.tempFolder + "setup_karvelo.exe"));
        EXPECT_FALSE(caseFiles.fileExists(caseContext.tempFolder + "pc_fileload.gif"));
        EXPECT_FALSE(caseProgress.open);
    }
}

// A server that sends one byte every 50 ms: each fetch without a window ends at its own
// deadline (HttpLimits::smallFetch, 2 s here) with its result, long before the answer would
// be complete (the counter file alone would take over 15 s).
TEST_F(HttpClientTest, FetchesWithoutAWindowEndAtTheirDeadline) {
    // Every fetch returns text, so both kinds of fetch can be compared by the same loop.
    struct Case {
        const char* name;
        std::function<std::string()> fetch;
        std::string result;
    } cases[] = {
        {"counter file",
         [this] { return downloadFile(context, request("/~drip/dlct.txt", "dlctfile.txt")); },
         "#False 14|Timeout beim Lesen vom Server"},
        {"signature",
         [this] {
             // An empty optional reads as "nothing", so a fetch cut off at its deadline is told
             // apart from an empty body.
             return fetchIntoMemory(context, server.url("/~drip/dlct.txt"), 4096)
                 .value_or("nothing");
         },
         "nothing"},
        // The size query before a download, and the counter script's registration.
        {"header",
         [this] { return downloadFile(context, request("/~drip-head/dlct.txt", "dlctfile.txt")); },
         "#False 5|Der Header ist leer."},
        {"registration",
         [this] {
             // Uses the counter script's own limit, as the registration request does.
             return fetchHeader(context, server.url("/~drip-head/dlct/count.php"),
                                context.limits.counterScript);
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Measured on the steady clock, so a change of the wall clock cannot distort the duration.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(c.fetch(), c.result);
        const auto took = std::chrono::steady_clock::now() - start;
        // The deadline and one more pass of the loop; the whole answer needs over 15 s.
        EXPECT_LT(took, std::chrono::seconds(6));
        // A fetch cut off at its deadline leaves no counter file behind.
        EXPECT_FALSE(files.fileExists(target("dlctfile.txt")));
    }
}

// A window thread hands the network its message pump: it runs between the slices of every
// wait of that thread, also while the header query's worker waits for the server and while
// bytes only trickle in, so no server keeps the thread from its windows for long; never on
// the worker.
TEST_F(HttpClientTest, WaitHookRunsOftenAndOnItsOwnThreadOnly) {
    using Clock = std::chrono::steady_clock;
    // The test's own thread, on which the hook is set and the fetches run.
    const auto self = std::this_thread::get_id();
    int calls = 0, elsewhere = 0;
    Clock::time_point last;
    Clock::duration longestGap{};
    // The hook counts every call and those made on another thread, and keeps the longest gap
    // between two calls.
    system->setWaitHook([&] {
        if (std::this_thread::get_id() != self) ++elsewhere;
        ++calls;
        const auto now = Clock::now();
        // The first gap of a case is measured from the time set just before its fetch.
        longestGap = std::max(longestGap, now - last);
        last = now;
    });
    const struct {
        const char* name;
        std::function<void()> fetch;
    } cases[] = {
        {"dripping download",
         [this] {
             EXPECT_EQ(downloadFile(context, request("/~drip/dlct.txt", "dlctfile.txt")),
                       "#False 14|Timeout beim Lesen vom Server");
         }},
        {"quiet header",
         [this] {
             // An 800 ms limit on a server that gives no answer, so the whole call is one long
             // wait for the hook to break up.
             EXPECT_EQ(fetchHeader(context, server.url("/~quiet/setup_karvelo.exe"), 800), "");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The call count and gap are reset per case, while the count of calls from other threads
        // runs over both cases and is checked once at the end.
        calls = 0;
        longestGap = {};
        last = Clock::now();
        c.fetch();
        // More than five calls with no gap of 500 ms show the hook runs all through the wait, not
        // only at its start and end.
        EXPECT_GT(calls, 5);
        EXPECT_LT(longestGap, std::chrono::milliseconds(500));
    }
    EXPECT_EQ(elsewhere, 0);
}

TEST_F(HttpClientTest, StalledTransferShowsTheDisturbanceInTheWindow) {
    EXPECT_EQ(downloadFile(context, request("/~stall/setup_karvelo.exe")),
              "#False 18|Allgemeiner Fehler beim Download");
    // A stalled transfer reports "disturbance" to the window before the download fails with
    // failure 18.
    EXPECT_NE(std::find(progress.calls.begin(), progress.calls.end(), "disturbance"),
              progress.calls.end());
}

TEST_F(HttpClientTest, FetchHeaderGivesUpAtItsLimit) {
    // tickCount is unsigned 32-bit milliseconds, and unsigned subtraction wraps modulo 2^32, so
    // the difference below stays right across a wraparound.
    const std::uint32_t start = clock->tickCount();
    EXPECT_EQ(fetchHeader(context, server.url("/~quiet/setup_karvelo.exe"), 600), "");
    const std::uint32_t took = clock->tickCount() - start;
    // At least the 600 ms limit, but well short of twice it.
    EXPECT_GE(took, 600u);
    EXPECT_LT(took, 1200u);

    const std::string header = fetchHeader(context, server.url("/setup_karvelo.exe"), 5000);
    // rfind from position 0 tests a prefix: it returns 0 only when the header starts with this
    // status line.
    EXPECT_EQ(header.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    EXPECT_EQ(contentLengthOf(header), 20000);
    // A connection that fails gives the same empty text as a timeout.
    EXPECT_EQ(fetchHeader(context, "http://127.0.0.1:1/x", 5000), "");
}

TEST_F(HttpClientTest, AHeaderQueryIsPolledAndStoppedAtOnce) {
    HeaderQuery answered(context);
    ASSERT_TRUE(answered.start(server.url("/setup_karvelo.exe"), 5000));
    // Polls in 150 ms slices, as a window would between its messages, until the worker ends.
    while (!answered.wait(150)) {
    }
    EXPECT_EQ(answered.result().rfind("HTTP/1.1 200 OK\r\n", 0), 0u);

    HeaderQuery quiet(context);
    ASSERT_TRUE(quiet.start(server.url("/~quiet/setup_karvelo.exe"), 5000));
    // The quiet server has not answered within 300 ms, so the worker still runs.
    EXPECT_FALSE(quiet.wait(300));
    const std::uint32_t start = clock->tickCount();
    // Stopping closes the worker's connection, which ends its wait at once; the bound below is 500
    // ms.
    quiet.stop();
    EXPECT_TRUE(quiet.wait(1000));
    EXPECT_LT(clock->tickCount() - start, 500u);
    EXPECT_EQ(quiet.result(), "");

    // A worker that cannot be stopped while it connects does not hold up the one who stopped it.
    struct SlowNetwork final : Network {
        // Blocks for 2 s and then fails, a connection attempt that nothing can interrupt.
        std::unique_ptr<Connection> connect(std::string_view, std::uint16_t,
                                            std::uint32_t) override {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            return nullptr;
        }
    };
    // Static so that it outlives the worker, which keeps running after the query is destroyed; the
    // context's network must outlive the query's worker.
    static SlowNetwork slow;
    HttpContext slowContext{slow, files, *clock, kTemp, nullptr, {}};
    const std::uint32_t before = clock->tickCount();
    {
        // Leaving this block destroys the query, which waits only kStopWaitMs (500 ms) for the
        // worker, so the whole block ends long before the 2 s connect would.
        HeaderQuery connecting(slowContext);
        ASSERT_TRUE(connecting.start(server.url("/setup_karvelo.exe"), 5000));
        EXPECT_FALSE(connecting.wait(100));
    }
    EXPECT_LT(clock->tickCount() - before, 1500u);

    // An unjoinable thread again: start reports false, and wait reports an ended worker at once,
    // even with a zero wait.
    context.startWorker = [](std::function<void()>) { return std::thread(); };
    HeaderQuery unstarted(context);
    EXPECT_FALSE(unstarted.start(server.url("/setup_karvelo.exe"), 5000));
    EXPECT_TRUE(unstarted.wait(0));
}

TEST(HttpResult, TellsFailuresAndTheirMessages) {
    EXPECT_TRUE(isFailure("#False 9|Keine Netzwerkverbindung aufgebaut"));
    // The marker counts anywhere in the text, not only at its start.
    EXPECT_TRUE(isFailure("x#False"));
    EXPECT_FALSE(isFailure("20000"));
    EXPECT_EQ(failureMessage("#False 2|Fehler beim Lesen der Zählerdatei: \rDer Header ist leer."),
              "Fehler beim Lesen der Zählerdatei: \rDer Header ist leer.");
    // Only the second field is the message, so a third field is dropped.
    EXPECT_EQ(failureMessage("#False 1|a|b"), "a");
    // Without any "|" there is no second field, so the message is empty.
    EXPECT_EQ(failureMessage("#False"), "");
}

}  // namespace
}  // namespace karvelo
