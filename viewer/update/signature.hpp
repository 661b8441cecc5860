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

// The public key of the maker's setup signatures that this build carries (65 bytes, chosen
// when the build is configured).
std::span<const std::uint8_t> updateSigningKey();

struct HttpContext;

// The abort texts of the check.
inline constexpr std::string_view kSignatureMissingText =
    "Die Signatur der Setupdatei fehlt oder ist nicht lesbar.\rDas UpDate wird nicht installiert.";
inline constexpr std::string_view kSetupUnreadableText =
    "Die heruntergeladene Setupdatei ist nicht lesbar.\rDas UpDate wird nicht installiert.";
inline constexpr std::string_view kNotSignedText =
    "Die Setupdatei ist nicht vom Hersteller signiert\rund wird nicht installiert.";
// A detached signature is 64 bytes; anything the server sends beyond this is not read.
inline constexpr std::size_t kMaxSignatureBytes = 4096;

// Fetches the detached signature from `signatureUrl` (without a window) and checks `setup`,
// the downloaded file's bytes as they were read once, with it. Nothing when they are genuine;
// otherwise the German text of the abort message. The caller deletes the file and starts
// nothing then; when they are genuine, only these bytes may be started.
std::optional<std::string> checkSetupBytes(HttpContext& context, std::string_view signatureUrl,
                                           std::string_view setup, SignatureVerifier& verifier);

// The same for the file at `filePath`, read once.
std::optional<std::string> checkDownloadedSetup(HttpContext& context, std::string_view signatureUrl,
                                                std::string_view filePath,
                                                SignatureVerifier& verifier);

class FileReader;
// The whole file behind `reader`, which must hold exactly `size` bytes (no more, no fewer);
// nothing on a read error or another size.
std::optional<std::string> readExactly(FileReader& reader, std::uint64_t size);

}  // namespace karvelo
