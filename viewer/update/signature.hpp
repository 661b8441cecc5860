#pragma once
// Signed updates: the setup program on the server has a detached signature beside it
// (ECDSA over P-256 with SHA-256). The viewer checks the downloaded file against the public
// key it carries before anything is handed over.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace karvelo {

class SignatureVerifier {
  public:
    virtual ~SignatureVerifier() = default;
    // True only when `signature` is a valid signature of `data` under the verifier's key.
    virtual bool verify(std::span<const std::uint8_t> data,
                        std::span<const std::uint8_t> signature) = 0;
};

// The platform's verifier for an uncompressed P-256 public key (0x04 || X || Y, 65 bytes);
// nothing when the key cannot be imported.
std::unique_ptr<SignatureVerifier> makeSystemSignatureVerifier(
    std::span<const std::uint8_t> publicKey);

struct HttpContext;

// Fetches the detached signature from `signatureUrl` (without a window) and checks the
// downloaded file at `filePath` with it. Nothing when the file is genuine; otherwise the
// German text of the abort message. The caller deletes the file and starts nothing then.
std::optional<std::string> checkDownloadedSetup(HttpContext& context,
                                                std::string_view signatureUrl,
                                                std::string_view filePath,
                                                SignatureVerifier& verifier);

}  // namespace karvelo
