// The CNG verifier under Wine, on the same table as the native one.
#include <gtest/gtest.h>

#include "viewer/update/testing/signature_contract.hpp"

namespace karvelo {
namespace {

TEST(SignatureVerifier, KeepsTheContractWithCng) {
    testing::checkSignatureContract();
}

// The key the build carries is a key CNG takes.
TEST(SignatureVerifier, ImportsTheBuiltInKey) {
    EXPECT_NE(makeSystemSignatureVerifier(updateSigningKey()), nullptr);
}

}  // namespace
}  // namespace karvelo
