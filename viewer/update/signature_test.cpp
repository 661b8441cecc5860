// Setup signatures: the verifier's contract, the signing script, and the check of a
// downloaded setup against the loopback test server.
#include "viewer/update/signature.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "common/testing/memory_file_system.hpp"
#include "common/testing/temp_folder.hpp"
#include "viewer/update/http_client.hpp"
#include "viewer/update/testing/scripted_progress.hpp"
#include "viewer/update/testing/signature_contract.hpp"
#include "viewer/update/testing/test_server.hpp"

namespace karvelo {
namespace {

using testing::Bytes;

TEST(SignatureVerifier, KeepsTheContractWithLibcrypto) {
    testing::checkSignatureContract();
}

// KARVELO_SIGN_SCRIPT is a string literal joined at compile time. The script's stderr is
// discarded, and the raw status from std::system is only ever compared with 0.
int runScript(const std::string& arguments) {
    return std::system(("bash " KARVELO_SIGN_SCRIPT " " + arguments + " 2>/dev/null").c_str());
}

// Opening the file truncates it, so each case overwrites the previous sig.der.
void writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file reads as empty Bytes.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes repeated(std::uint8_t byte, std::size_t count) {
    return Bytes(count, byte);
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// openssl writes DER integers as short as they can be, with a zero byte in front of a value
// whose top bit is set; the raw form always has 32 bytes each.
TEST(SigningScript, ConvertsDerIntegersToFixedWidth) {
    testing::TempFolder folder;
    const std::string der = folder.path() + "sig.der";
    const std::string raw = folder.path() + "sig.raw";
    // In the DER cases, a leading 0x00 sign byte is dropped and short integers are zero-padded on
    // the left to 32 bytes. 0x31 is not the SEQUENCE tag. 0x07 claims one byte more than follows.
    // 33 value bytes without a leading zero cannot fit 32.
    struct Case {
        const char* name;
        Bytes der;
        Bytes raw;  // empty: refused
    } cases[] = {
        {"both 32 bytes",
         join({{0x30, 0x44, 0x02, 0x20}, repeated(0x11, 32), {0x02, 0x20}, repeated(0x22, 32)}),
         join({repeated(0x11, 32), repeated(0x22, 32)})},
        {"sign byte before r, s short",
         join({{0x30, 0x44, 0x02, 0x21, 0x00},
               repeated(0x91, 32),
               {0x02, 0x1f},
               repeated(0x33, 31)}),
         join({repeated(0x91, 32), {0x00}, repeated(0x33, 31)})},
        {"r of one byte", join({{0x30, 0x25, 0x02, 0x01, 0x07, 0x02, 0x20}, repeated(0x44, 32)}),
         join({repeated(0x00, 31), {0x07}, repeated(0x44, 32)})},
        {"no sequence", join({{0x31, 0x06, 0x02, 0x01, 0x01, 0x02, 0x01, 0x01}}), {}},
        {"length disagrees", join({{0x30, 0x07, 0x02, 0x01, 0x01, 0x02, 0x01, 0x01}}), {}},
        {"integer of 33 value bytes",
         join({{0x30, 0x26, 0x02, 0x21}, repeated(0x12, 33), {0x02, 0x01, 0x01}}),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the output first means a success cannot be read from the previous case's file.
        std::remove(raw.c_str());
        writeBytes(der, c.der);
        const int status = runScript("der-to-raw " + der + " " + raw);
        // A refusal is checked only by a nonzero exit status.
        if (c.raw.empty()) {
            EXPECT_NE(status, 0);
            continue;
        }
        ASSERT_EQ(status, 0);
        EXPECT_EQ(readBytes(raw), c.raw);
        // And back: openssl must read the DER form the script makes.
        ASSERT_EQ(runScript("raw-to-der " + raw + " " + der), 0);
        // The round trip must give back exactly the same 64 raw bytes.
        ASSERT_EQ(runScript("der-to-raw " + der + " " + raw), 0);
        EXPECT_EQ(readBytes(raw), c.raw);
    }
}

// What the script signs, the verifier accepts; and the key the build carries is the one the
// build was configured with.
TEST(SigningScript, SignsWhatTheVerifierAccepts) {
    testing::TempFolder folder;
    const std::string key = folder.path() + "key.raw";
    // The configured public key is converted to raw bytes and must equal the 65 bytes the build
    // carries.
    ASSERT_EQ(runScript("raw-key " KARVELO_SIGNING_PUBLIC_KEY " " + key), 0);
    const Bytes builtIn(updateSigningKey().begin(), updateSigningKey().end());
    EXPECT_EQ(builtIn, readBytes(key));

    // This verifier is built from the test key pair in the test data, not from the built-in key.
    const auto verifier =
        makeSystemSignatureVerifier(testing::readTestBytes("signing_test_public.raw"));
    ASSERT_NE(verifier, nullptr);
    // The data sets are empty, two bytes and 100000 bytes, so signing does not depend on the
    // length.
    for (const Bytes& data : {Bytes{}, Bytes{'M', 'Z'}, repeated(0xA5, 100000)}) {
        const std::string file = folder.path() + "setup.exe";
        writeBytes(file, data);
        testing::signTestFile(file);
        const Bytes signature = readBytes(file + ".sig");
        // The script writes the raw r || s form, 32 bytes each, which is what the verifier's size
        // check expects.
        EXPECT_EQ(signature.size(), 64u);
        EXPECT_TRUE(verifier->verify(data, signature)) << data.size() << " bytes";
        // The script's own verify command must also accept the file next to its .sig.
        EXPECT_EQ(runScript("verify " KARVELO_SIGNING_PUBLIC_KEY " " + file), 0);
    }
}

// The folder exists only in each case's memory file system; nothing is written there on disk.
constexpr const char* kTemp = "C:\\Users\\Tech\\AppData\\Local\\Temp\\";

// The program is "MZ" plus a fixed pattern, 30002 bytes, so the size downloadFile reports can be
// compared.
std::string setupProgram() {
    std::string bytes = "MZ";
    for (int i = 0; i < 30000; ++i) bytes += static_cast<char>((i * 13) & 0xFF);
    return bytes;
}

TEST(CheckDownloadedSetup, StartsOnlyWhatTheMakerSigned) {
    testing::TestServer server{KARVELO_TEST_SERVER};
    const auto network = makeSystemNetwork();
    const auto clock = makeSystemClock();
    const auto verifier =
        makeSystemSignatureVerifier(testing::readTestBytes("signing_test_public.raw"));
    ASSERT_NE(verifier, nullptr);
    const std::string setup = setupProgram();
    // One bit flipped at offset 20000 keeps the length, so only the signature check can tell the
    // copies apart.
    const std::string tampered = [&] {
        std::string t = setup;
        t[20000] ^= 0x40;
        return t;
    }();

    // serve prepares the server for one case, message is the expected result, and signaturePath
    // lets a case request the signature through a differently prefixed path.
    struct Case {
        const char* name;
        std::function<void(const testing::TestServer&)> serve;
        std::optional<std::string_view> message;
        const char* signaturePath = "/setup_karvelo.exe.sig";
    } cases[] = {
        {"signed", [&](auto& s) { s.putSignedFile("setup_karvelo.exe", setup); }, std::nullopt},
        {"no signature", [&](auto& s) { s.putFile("setup_karvelo.exe", setup); },
         kSignatureMissingText},
        {"tampered file",
         [&](auto& s) {
             s.putSignedFile("setup_karvelo.exe", setup);
             // The served setup is replaced after signing, so the signature belongs to bytes that
             // are no longer downloaded.
             s.putFile("setup_karvelo.exe", tampered);
         },
         kNotSignedText},
        {"tampered signature",
         [&](auto& s) {
             s.putSignedFile("setup_karvelo.exe", setup);
             // The signature is read back from the server's folder and one bit is flipped. It
             // stays 64 bytes, so it passes the size check and fails only on the verification
             // itself.
             std::ifstream in(s.root() + "setup_karvelo.exe.sig", std::ios::binary);
             std::string sig(std::istreambuf_iterator<char>(in), {});
             sig[7] ^= 0x01;
             s.putFile("setup_karvelo.exe.sig", sig);
         },
         kNotSignedText},
        {"signature of another file",
         [&](auto& s) {
             // The signature is made for the tampered copy while the original is served.
             s.putSignedFile("setup_karvelo.exe", tampered);
             s.putFile("setup_karvelo.exe", setup);
         },
         kNotSignedText},
        {"oversized signature",
         [&](auto& s) {
             s.putFile("setup_karvelo.exe", setup);
             // One byte over the fetch limit must give the missing text, not the not-signed text.
             s.putFile("setup_karvelo.exe.sig", std::string(kMaxSignatureBytes + 1, 'x'));
         },
         kSignatureMissingText},
        {"empty signature",
         [&](auto& s) {
             s.putFile("setup_karvelo.exe", setup);
             // An empty body is a missing signature.
             s.putFile("setup_karvelo.exe.sig", "");
         },
         kSignatureMissingText},
        {"signature without a size", [&](auto& s) { s.putSignedFile("setup_karvelo.exe", setup); },
         kSignatureMissingText, "/~no-length/setup_karvelo.exe.sig"},
        {"signature server silent", [&](auto& s) { s.putSignedFile("setup_karvelo.exe", setup); },
         kSignatureMissingText, "/~quiet/setup_karvelo.exe.sig"},
        {"signature cut short", [&](auto& s) { s.putSignedFile("setup_karvelo.exe", setup); },
         kSignatureMissingText, "/~close-early/setup_karvelo.exe.sig"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a .sig left by an earlier case would still be served to a case that puts
        // none.
        std::remove((server.root() + "setup_karvelo.exe.sig").c_str());
        c.serve(server);
        // Each case starts with a fresh memory file system holding only the temp folder.
        testing::MemoryFileSystem files;
        files.addFolder(kTemp);
        testing::ScriptedProgress progress;
        HttpContext context{*network, files, *clock, kTemp, &progress, {}};
        // The lowered idle limit applies to every fetch made with this context, the signature
        // fetch included.
        context.limits.idle = 1000;
        DownloadRequest request;
        request.url = server.url("/setup_karvelo.exe");
        request.fileName = "setup_karvelo.exe";
        // The download must report the full size before the check runs, so every failure below
        // comes from the signature side.
        ASSERT_EQ(downloadFile(context, request), std::to_string(setup.size()));
        EXPECT_EQ(checkDownloadedSetup(context, server.url(c.signaturePath),
                                       kTemp + std::string("setup_karvelo.exe"), *verifier),
                  c.message);
    }
}

// Given the key, the test server signs what it serves; a .sig file of its own wins.
TEST(CheckDownloadedSetup, TestServerSignsOnRequest) {
    testing::TestServer server{KARVELO_TEST_SERVER, KARVELO_TEST_SIGNING_KEY};
    const std::string setup = setupProgram();
    server.putFile("setup_karvelo.exe", setup);
    const auto network = makeSystemNetwork();
    const auto clock = makeSystemClock();
    const auto verifier =
        makeSystemSignatureVerifier(testing::readTestBytes("signing_test_public.raw"));
    ASSERT_NE(verifier, nullptr);
    testing::MemoryFileSystem files;
    files.addFolder(kTemp);
    const std::string target = kTemp + std::string("setup_karvelo.exe");
    // The setup goes straight into the file system; only the signature comes from the server.
    files.putFile(target, setup);
    HttpContext context{*network, files, *clock, kTemp, nullptr, {}};
    const std::string url = server.url("/setup_karvelo.exe.sig");
    EXPECT_EQ(checkDownloadedSetup(context, url, target, *verifier), std::nullopt);
    // With no file behind the path there is nothing to sign, so the signature counts as missing.
    EXPECT_EQ(checkDownloadedSetup(context, server.url("/missing.exe.sig"), target, *verifier),
              kSignatureMissingText);
    // A .sig file of the right size but with wrong content must fail the verify.
    server.putFile("setup_karvelo.exe.sig", std::string(64, 'x'));
    EXPECT_EQ(checkDownloadedSetup(context, url, target, *verifier), kNotSignedText);
}

TEST(CheckDownloadedSetup, RefusesAFileItCannotRead) {
    testing::TestServer server{KARVELO_TEST_SERVER};
    server.putSignedFile("setup_karvelo.exe", setupProgram());
    const auto network = makeSystemNetwork();
    const auto clock = makeSystemClock();
    // None of these cases reaches the verifier, so the built-in key is enough.
    const auto verifier = makeSystemSignatureVerifier(updateSigningKey());
    ASSERT_NE(verifier, nullptr);
    const std::string target = kTemp + std::string("setup_karvelo.exe");
    const std::string url = server.url("/setup_karvelo.exe.sig");
    struct Case {
        const char* name;
        std::function<void(testing::MemoryFileSystem&)> arrange;
    } cases[] = {
        {"missing", [](auto&) {}},
        {"unreadable",
         [&](auto& files) {
             files.putFile(target, setupProgram());
             files.makeUnreadable(target);
         }},
        {"a folder", [&](auto& files) { files.addFolder(target); }},
    };
    for (const auto& c : cases) {
        testing::MemoryFileSystem files;
        files.addFolder(kTemp);
        c.arrange(files);
        // No progress object is given, so the fetch runs without a window.
        HttpContext context{*network, files, *clock, kTemp, nullptr, {}};
        EXPECT_EQ(checkDownloadedSetup(context, url, target, *verifier), kSetupUnreadableText)
            << c.name;
    }
}

}  // namespace
}  // namespace karvelo
