/*
 * Reads the test key, a second key, a signed text and its signature from the test data folder.
 * Each case goes through makeSystemSignatureVerifier and verify, and only the untouched signature
 * under the matching key may pass. Changed data, damaged or resized signatures and the other key
 * must fail, and malformed keys must yield no verifier.
 */
#pragma once
// One table of signature cases, run against the platform's verifier natively (libcrypto) and
// under Wine (CNG). The fixtures in testdata/ were made with scripts/sign-setup.sh and the
// test key.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "viewer/update/signature.hpp"

namespace karvelo::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes readTestBytes(const std::string& name) {
    std::ifstream in(std::string(KARVELO_TESTDATA) + name, std::ios::binary);
    // A missing file is recorded as a failure and yields empty bytes; for the key and signature,
    // the size assertions below then stop the check.
    EXPECT_TRUE(in.is_open()) << name;
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline Bytes flipped(Bytes bytes, std::size_t at) {
    // at() throws for an index past the end; XOR with 1 changes only the lowest bit.
    bytes.at(at) ^= 0x01;
    return bytes;
}

inline void checkSignatureContract() {
    const Bytes key = readTestBytes("signing_test_public.raw");
    const Bytes otherKey = readTestBytes("signing_other_public.raw");
    const Bytes data = readTestBytes("signed.txt");
    const Bytes signature = readTestBytes("signed.txt.sig");
    ASSERT_EQ(key.size(), 65u);
    // The 64 bytes are r followed by s, 32 each, so index 5 lies in r and index 40 in s below.
    ASSERT_EQ(signature.size(), 64u);

    struct Case {
        const char* name;
        // Held by reference; key and otherKey outlive the table.
        const Bytes& key;
        Bytes data;
        Bytes signature;
        bool valid;
    } cases[] = {
        {"good signature", key, data, signature, true},
        {"flipped byte in the data", key, flipped(data, 10), signature, false},
        {"byte added to the data", key,
         [&] {
             Bytes d = data;
             d.push_back(0);
             return d;
         }(),
         signature, false},
        {"flipped byte in r", key, data, flipped(signature, 5), false},
        {"flipped byte in s", key, data, flipped(signature, 40), false},
        {"r and s swapped", key, data,
         [&] {
             Bytes s(signature.begin() + 32, signature.end());
             s.insert(s.end(), signature.begin(), signature.begin() + 32);
             return s;
         }(),
         false},
        {"signature one byte short", key, data, Bytes(signature.begin(), signature.end() - 1),
         false},
        {"signature one byte long", key, data,
         [&] {
             Bytes s = signature;
             s.push_back(0);
             return s;
         }(),
         false},
        {"empty signature", key, data, {}, false},
        {"all-zero signature", key, data, Bytes(64, 0), false},
        {"empty data", key, {}, signature, false},
        {"other key", otherKey, data, signature, false},
    };
    for (const auto& c : cases) {
        auto verifier = makeSystemSignatureVerifier(c.key);
        // Every case key is meant to import, so a null verifier stops the whole check at that
        // case.
        ASSERT_NE(verifier, nullptr) << c.name;
        EXPECT_EQ(verifier->verify(c.data, c.signature), c.valid) << c.name;
    }

    // Keys that are no uncompressed P-256 point are not imported at all.
    const Bytes compressedMark = [&] {
        Bytes k = key;
        k[0] = 0x02;
        return k;
    }();
    // Each of these must be refused at import, whatever its length.
    const Bytes keyCases[] = {{}, Bytes(key.begin(), key.end() - 1), compressedMark, Bytes(65, 0)};
    for (const auto& k : keyCases)
        EXPECT_EQ(makeSystemSignatureVerifier(k), nullptr) << "key of " << k.size() << " bytes";
    // A point off the curve: libcrypto refuses it at import, Wine's CNG only when verifying.
    const Bytes offCurve = [&] {
        Bytes k = key;
        k[64] ^= 0x01;
        return k;
    }();
    // Only a verifier that was made is checked, since both outcomes at import are accepted here.
    if (auto verifier = makeSystemSignatureVerifier(offCurve)) {
        EXPECT_FALSE(verifier->verify(data, signature));
    }
}

}  // namespace karvelo::testing
