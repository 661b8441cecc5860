// The client, unchanged, against real web servers no one here wrote, nginx and Python's
// http.server, on loopback serving the setup program, its signature, the counter's data
// file and the counter script.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <fstream>

#include "common/testing/memory_file_system.hpp"
#include "viewer/update/http_client.hpp"
#include "viewer/update/http_text.hpp"
#include "viewer/update/signature.hpp"
#include "viewer/update/testing/peer_server.hpp"
#include "viewer/update/testing/scripted_progress.hpp"
#include "viewer/update/testing/signature_contract.hpp"
#include "viewer/update/testing/test_server.hpp"

namespace karvelo {
namespace {

// Downloads are written into this folder of the in-memory file system. Names are appended
// directly, so the trailing backslash is needed.
constexpr const char* kTemp = "C:\\Users\\Tech\\AppData\\Local\\Temp\\";
// Two records separated by CR LF. The counter text expected in the window test is taken from the
// later record (count 42 and its date and time fields).
constexpr const char* kCounterData = "3|17|01.12.2012|10:00\r\n9|42|27.12.2012|18:30:05\r\n";
// Fri, 20 Nov 2026 10:15:30 GMT
constexpr std::int64_t kModified = 1795169730;

// Deterministic, so each call yields the same 300000 bytes for the comparisons below. The bytes
// start with "MZ".
std::string setupProgram() {
    std::string bytes = "MZ";
    for (int i = 0; i < 300000; ++i) bytes += static_cast<char>((i * 31 + i / 4096) & 0xFF);
    // Plants CR LF CR LF at offset 5000, so the body contains the sequence that ends a header. The
    // download must still arrive byte for byte.
    bytes.replace(5000, 4, "\r\n\r\n");
    return bytes;
}

using Peer = testing::PeerServer::Kind;

// Runs each test against nginx and Python's server. SetUp skips the test when the program cannot
// be found.
class PeerTest : public ::testing::TestWithParam<Peer> {
  protected:
    void SetUp() override {
        const auto program = testing::PeerServer::findProgram(GetParam());
        if (!program)
            GTEST_SKIP() << testing::PeerServer::name(GetParam())
                         << " is not installed (Debian packages nginx-light, python3)";
        server = std::make_unique<testing::PeerServer>(GetParam(), *program);
        put("setup_karvelo.exe", setupProgram());
        testing::signTestFile(server->root() + "setup_karvelo.exe");
        ::mkdir((server->root() + "dlct").c_str(), 0755);
        put("dlct/dlct.txt", kCounterData);
        put("dlct/count.php", "<?php // counts the download ?>\n");
        // Set after the file is written and signed, since writing sets the modification time
        // again. The server's Last-Modified then shows kModified.
        const utimbuf times{kModified, kModified};
        ::utime((server->root() + "setup_karvelo.exe").c_str(), &times);
        files.addFolder(kTemp);
    }

    void put(const std::string& name, const std::string& bytes) {
        std::ofstream(server->root() + name, std::ios::binary) << bytes;
    }

    // Declared before context, which holds references to network, files, clock and progress, so
    // each of them is constructed first.
    std::unique_ptr<testing::PeerServer> server;
    std::unique_ptr<Network> network = makeSystemNetwork();
    std::unique_ptr<Clock> clock = makeSystemClock();
    testing::MemoryFileSystem files;
    testing::ScriptedProgress progress;
    HttpContext context{*network, files, *clock, kTemp, &progress, {}};
};

TEST_P(PeerTest, AnswersTheHeaderRequest) {
    // 20000 is the time limit passed to the header request.
    const std::string header = fetchHeader(context, server->url("/setup_karvelo.exe"), 20000);
    const HeaderSummary summary = headerSummary(header);
    // nginx answers in HTTP/1.1, Python's server in HTTP/1.0 (and names itself in a
    // "Server: SimpleHTTP/0.6 Python/3..." line, which is no status line).
    EXPECT_EQ(summary.status.substr(summary.status.find(' ')), " 200 OK");
    // The protocol version differs between the servers, so only its "HTTP/1." prefix is checked.
    // The line above compares just the text after the first space.
    EXPECT_EQ(summary.status.rfind("HTTP/1.", 0), 0u);
    EXPECT_EQ(headerLineValue(summary.lastModified), "Fri, 20 Nov 2026 10:15:30 GMT");
    EXPECT_EQ(parseHttpDate(headerLineValue(summary.lastModified)), kModified);
    EXPECT_EQ(contentLengthOf(header), static_cast<std::int64_t>(setupProgram().size()));
    EXPECT_EQ(headerLineValue(summary.contentLength), std::to_string(setupProgram().size()));
    // A missing file: the status tells it, the page has a size.
    const std::string missing = fetchHeader(context, server->url("/setup_old.exe"), 20000);
    const std::string missingStatus = headerSummary(missing).status;
    // Four characters from the first space cover " 404", leaving out the reason phrase.
    EXPECT_EQ(missingStatus.substr(missingStatus.find(' '), 4), " 404");  // reasons differ
    // Even a missing file's answer carries a positive length for its error page.
    EXPECT_GT(contentLengthOf(missing), 0);
}

TEST_P(PeerTest, DownloadsWithoutWindow) {
    DownloadRequest request;
    request.url = server->url("/dlct/dlct.txt");
    request.fileName = kCounterFileName;
    // The counter and window fields are left empty here, and the result is the empty text, while
    // the window test below gets the size as text.
    EXPECT_EQ(downloadFile(context, request), "");
    EXPECT_EQ(files.file(kTemp + std::string(kCounterFileName)), kCounterData);
    // No progress call is made when the request has no counter addresses.
    EXPECT_TRUE(progress.calls.empty());
}

TEST_P(PeerTest, DownloadsWithWindowCounterAndSignature) {
    const std::string size = std::to_string(setupProgram().size());
    EXPECT_EQ(downloadFile(context, {.url = server->url("/setup_karvelo.exe"),
                                     .counterDataUrl = server->url("/dlct/dlct.txt"),
                                     .counterScriptUrl = server->url("/dlct/count.php?id=9"),
                                     .fileName = "setup_karvelo.exe"}),
              size);
    const std::string target = kTemp + std::string("setup_karvelo.exe");
    EXPECT_EQ(files.file(target), setupProgram());
    EXPECT_EQ(progress.counterText, "27.12.2012 - 18:30:05 Uhr / Anzahl der Downloads bisher: 42");
    EXPECT_EQ(progress.completionTotal, static_cast<std::int64_t>(setupProgram().size()));
    // The counter's data file was downloaded into the temp folder and is gone afterwards.
    EXPECT_FALSE(files.fileExists(kTemp + std::string(kCounterFileName)));

    const auto verifier =
        makeSystemSignatureVerifier(testing::readTestBytes("signing_test_public.raw"));
    ASSERT_NE(verifier, nullptr);
    // A matching signature gives no message; a .sig the server answers with 404 gives
    // kSignatureMissingText.
    EXPECT_EQ(
        checkDownloadedSetup(context, server->url("/setup_karvelo.exe.sig"), target, *verifier),
        std::nullopt);
    EXPECT_EQ(checkDownloadedSetup(context, server->url("/setup_old.exe.sig"), target, *verifier),
              kSignatureMissingText);

    // What the server saw: the counter's file and registration, then the setup's header request and
    // the HTTP/1.0 GET with the absolute address, then the signature.
    const std::string base = server->url("");
    // The expected order: each download is preceded by a HEAD in HTTP/1.1, the counter script only
    // gets a HEAD, and GETs use HTTP/1.0 with the absolute address. Signature files are fetched by
    // GET with no HEAD before them.
    EXPECT_EQ(server->requests(),
              "HEAD /dlct/dlct.txt HTTP/1.1\n"
              "GET " +
                  base +
                  "/dlct/dlct.txt HTTP/1.0\n"
                  "HEAD /dlct/count.php?id=9 HTTP/1.1\n"
                  "HEAD /setup_karvelo.exe HTTP/1.1\n"
                  "GET " +
                  base +
                  "/setup_karvelo.exe HTTP/1.0\n"
                  "GET " +
                  base +
                  "/setup_karvelo.exe.sig HTTP/1.0\n"
                  "GET " +
                  base + "/setup_old.exe.sig HTTP/1.0\n");
}

// Names each instance after its server, so failures show which peer answered.
INSTANTIATE_TEST_SUITE_P(Peers, PeerTest, ::testing::Values(Peer::nginx, Peer::python),
                         [](const auto& info) { return testing::PeerServer::name(info.param); });

}  // namespace
}  // namespace karvelo
