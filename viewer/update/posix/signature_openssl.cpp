#include <openssl/ecdsa.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <algorithm>
#include <array>
#include <vector>

#include "viewer/update/signature.hpp"

namespace karvelo {
namespace {

struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct SigFree {
    void operator()(ECDSA_SIG* signature) const { ECDSA_SIG_free(signature); }
};

// The DER prefix of a SubjectPublicKeyInfo for an uncompressed P-256 point; with the 65 key
// bytes behind it openssl reads the key as it reads any public key file.
constexpr std::array<std::uint8_t, 26> kP256Prefix = {
    0x30, 0x59, 0x30, 0x13, 0x06, 0x07, 0x2a, 0x86, 0x48, 0xce, 0x3d, 0x02, 0x01,
    0x06, 0x08, 0x2a, 0x86, 0x48, 0xce, 0x3d, 0x03, 0x01, 0x07, 0x03, 0x42, 0x00};

class OpenSslVerifier final : public SignatureVerifier {
  public:
    explicit OpenSslVerifier(EVP_PKEY* key) : key_(key) {}

    bool verify(std::span<const std::uint8_t> data,
                std::span<const std::uint8_t> signature) override {
        if (signature.size() != 64) return false;
        // openssl checks the DER form; the raw r || s becomes one.
        std::unique_ptr<ECDSA_SIG, SigFree> sig(ECDSA_SIG_new());
        BIGNUM* r = BN_bin2bn(signature.data(), 32, nullptr);
        BIGNUM* s = BN_bin2bn(signature.data() + 32, 32, nullptr);
        if (!sig || !r || !s || ECDSA_SIG_set0(sig.get(), r, s) != 1) {
            BN_free(r);
            BN_free(s);
            return false;
        }
        const int derSize = i2d_ECDSA_SIG(sig.get(), nullptr);
        if (derSize <= 0) return false;
        std::vector<unsigned char> der(static_cast<std::size_t>(derSize));
        unsigned char* end = der.data();
        i2d_ECDSA_SIG(sig.get(), &end);

        std::unique_ptr<EVP_MD_CTX, MdCtxFree> context(EVP_MD_CTX_new());
        return context &&
               EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key_.get()) ==
                   1 &&
               EVP_DigestVerify(context.get(), der.data(), der.size(), data.data(), data.size()) ==
                   1;
    }

  private:
    std::unique_ptr<EVP_PKEY, PkeyFree> key_;
};

}  // namespace

std::unique_ptr<SignatureVerifier> makeSystemSignatureVerifier(
    std::span<const std::uint8_t> publicKey) {
    if (publicKey.size() != 65 || publicKey[0] != 0x04) return nullptr;
    std::vector<unsigned char> info(kP256Prefix.begin(), kP256Prefix.end());
    info.insert(info.end(), publicKey.begin(), publicKey.end());
    const unsigned char* at = info.data();
    // Reading the key checks that the point lies on the curve.
    EVP_PKEY* key = d2i_PUBKEY(nullptr, &at, static_cast<long>(info.size()));
    if (!key) return nullptr;
    return std::make_unique<OpenSslVerifier>(key);
}

}  // namespace karvelo
