/*
 * Verifies update signatures with Windows CNG. A 65-byte uncompressed P-256 public key is repacked
 * into a CNG public-key blob and imported. The resulting verifier hashes the data with SHA-256 and
 * checks a 64-byte r || s signature against that digest. Every handle sits in a unique_ptr with a
 * matching deleter, so each early return releases what was opened. Any CNG failure becomes a null
 * verifier or a false result.
 */
#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "viewer/update/signature.hpp"

namespace karvelo {
namespace {

struct AlgorithmClose {
    void operator()(void* algorithm) const { BCryptCloseAlgorithmProvider(algorithm, 0); }
};
struct KeyDestroy {
    void operator()(void* key) const { BCryptDestroyKey(key); }
};
struct HashDestroy {
    void operator()(void* hash) const { BCryptDestroyHash(hash); }
};
using Algorithm = std::unique_ptr<void, AlgorithmClose>;
using Key = std::unique_ptr<void, KeyDestroy>;
using Hash = std::unique_ptr<void, HashDestroy>;

// NTSTATUS values with the top bit clear are success or informational codes, so any non-negative
// status counts as success.
bool succeeded(NTSTATUS status) {
    return status >= 0;
}

Algorithm openAlgorithm(const wchar_t* name) {
    BCRYPT_ALG_HANDLE handle = nullptr;
    if (!succeeded(BCryptOpenAlgorithmProvider(&handle, name, nullptr, 0))) return nullptr;
    return Algorithm(handle);
}

// Returns nothing if the provider, the hash object or any step fails. Empty data skips the loop
// and yields the digest of the empty input.
std::optional<std::array<std::uint8_t, 32>> sha256(std::span<const std::uint8_t> data) {
    Algorithm algorithm = openAlgorithm(BCRYPT_SHA256_ALGORITHM);
    if (!algorithm) return std::nullopt;
    BCRYPT_HASH_HANDLE handle = nullptr;
    if (!succeeded(BCryptCreateHash(algorithm.get(), &handle, nullptr, 0, nullptr, 0, 0)))
        return std::nullopt;
    Hash hash(handle);
    // BCryptHashData counts in ULONG; the file goes in in pieces.
    constexpr std::size_t kPiece = 1 << 20;
    for (std::size_t at = 0; at < data.size(); at += kPiece) {
        // Example: 2.5 MiB of data goes in as 1 MiB, 1 MiB and 0.5 MiB. The cast to ULONG cannot
        // truncate because no piece exceeds kPiece.
        const ULONG size = static_cast<ULONG>(std::min(kPiece, data.size() - at));
        if (!succeeded(BCryptHashData(hash.get(), const_cast<PUCHAR>(data.data() + at), size, 0)))
            return std::nullopt;
    }
    std::array<std::uint8_t, 32> digest{};
    if (!succeeded(BCryptFinishHash(hash.get(), digest.data(), digest.size(), 0)))
        return std::nullopt;
    return digest;
}

class CngVerifier final : public SignatureVerifier {
  public:
    // The provider is passed along with the key so that it stays open for as long as the key is
    // used.
    CngVerifier(Algorithm algorithm, Key key)
        : algorithm_(std::move(algorithm)), key_(std::move(key)) {}

    bool verify(std::span<const std::uint8_t> data,
                std::span<const std::uint8_t> signature) override {
        // CNG takes the signature as r || s, 32 bytes each.
        if (signature.size() != 64) return false;
        const auto digest = sha256(data);
        if (!digest) return false;
        std::array<std::uint8_t, 64> sig{};
        std::copy(signature.begin(), signature.end(), sig.begin());
        auto hash = *digest;
        // No padding info is passed because ECDSA takes none. Any non-success status, including a
        // signature that does not match, gives false.
        return succeeded(BCryptVerifySignature(key_.get(), nullptr, hash.data(), hash.size(),
                                               sig.data(), sig.size(), 0));
    }

  private:
    Algorithm algorithm_;  // outlives the key imported with it
    Key key_;
};

}  // namespace

std::unique_ptr<SignatureVerifier> makeSystemSignatureVerifier(
    std::span<const std::uint8_t> publicKey) {
    // Only the uncompressed point form is accepted: one 0x04 byte, then 32-byte X and 32-byte Y,
    // 65 bytes in all.
    if (publicKey.size() != 65 || publicKey[0] != 0x04) return nullptr;
    Algorithm algorithm = openAlgorithm(BCRYPT_ECDSA_P256_ALGORITHM);
    if (!algorithm) return nullptr;
    // BCRYPT_ECCPUBLIC_BLOB: the header, then X and Y without the 0x04 that marks the
    // uncompressed form.
    std::vector<std::uint8_t> blob(sizeof(BCRYPT_ECCKEY_BLOB) + 64);
    // The second field is the length of each coordinate in bytes, which is 32 for P-256.
    BCRYPT_ECCKEY_BLOB header{BCRYPT_ECDSA_PUBLIC_P256_MAGIC, 32};
    std::memcpy(blob.data(), &header, sizeof header);
    std::copy(publicKey.begin() + 1, publicKey.end(), blob.begin() + sizeof header);
    BCRYPT_KEY_HANDLE handle = nullptr;
    if (!succeeded(BCryptImportKeyPair(algorithm.get(), nullptr, BCRYPT_ECCPUBLIC_BLOB, &handle,
                                       blob.data(), static_cast<ULONG>(blob.size()), 0)))
        return nullptr;
    return std::make_unique<CngVerifier>(std::move(algorithm), Key(handle));
}

}  // namespace karvelo
