// The CNG verifier under Wine, on the same table as the native one, and the check of a
// downloaded setup over Winsock, CNG and the Win32 file system.
#include <gtest/gtest.h>

#include "common/file_system.hpp"
#include "common/testing/temp_folder.hpp"
#include "viewer/update/http_client.hpp"
#include "viewer/update/testing/loopback_server_win32.hpp"
#include "viewer/update/testing/signature_contract.hpp"

namespace karvelo {
namespace {

// Passes only if the shared contract checks hold for the verifier that this platform builds.
TEST(SignatureVerifier, KeepsTheContractWithCng) {
    testing::checkSignatureContract();
}

// The key the build carries is a key CNG takes.
TEST(SignatureVerifier, ImportsTheBuiltInKey) {
    EXPECT_NE(makeSystemSignatureVerifier(updateSigningKey()), nullptr);
}

std::string asText(const testing::Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Each case serves one canned HTTP answer from a loopback server and writes the setup file. It
// then expects checkDownloadedSetup to return no message for a genuine file, or the named text for
// a failure.
TEST(CheckDownloadedSetup, ChecksTheFileOnDiskWithTheServedSignature) {
    const std::string data = asText(testing::readTestBytes("signed.txt"));
    const std::string signature = asText(testing::readTestBytes("signed.txt.sig"));
    const auto verifier =
        makeSystemSignatureVerifier(testing::readTestBytes("signing_test_public.raw"));
    ASSERT_NE(verifier, nullptr);
    testing::TempFolder folder;
    const auto files = makeSystemFileSystem();
    const auto network = makeSystemNetwork();
    const auto clock = makeSystemClock();
    HttpContext context{*network, *files, *clock, folder.path(), nullptr, {}};
    const std::string path = folder.path() + "setup_karvelo.exe";
    // The Content-Length of 64 matches the 64-byte r || s signature, which is served as the whole
    // body.
    const std::string signed200 = "HTTP/1.1 200 OK\r\nContent-Length: 64\r\n\r\n" + signature;

    // "file changed" appends one space, so the served signature no longer matches. The 404 case
    // checks that a missing signature is reported with a different text from a bad one.
    struct Case {
        const char* name;
        std::string answer;
        std::string file;
        std::optional<std::string_view> message;
    } cases[] = {
        {"genuine", signed200, data, std::nullopt},
        {"file changed", signed200, data + " ", kNotSignedText},
        {"no signature on the server",
         "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found", data,
         kSignatureMissingText},
    };
    for (const auto& c : cases) {
        // A new server is made for each case, so each check sees only its own answer.
        testing::LoopbackServer server(c.answer);
        ASSERT_TRUE(files->writeFile(path, c.file)) << c.name;
        EXPECT_EQ(
            checkDownloadedSetup(context, server.url("/setup_karvelo.exe.sig"), path, *verifier),
            c.message)
            << c.name;
    }
}

}  // namespace
}  // namespace karvelo
