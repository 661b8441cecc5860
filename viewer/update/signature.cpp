/*
 * Decides whether a downloaded setup may be started. The two public checks first fetch the
 * detached signature and then give the setup bytes and that signature to the verifier.
 * checkDownloadedSetup first reads the file whole through readExactly, so the bytes that are
 * verified are the ones the caller gets. A result of nothing means genuine. Every failure maps to
 * one of three abort texts from the header.
 */
#include "viewer/update/signature.hpp"

#include <span>

#include "viewer/update/http_client.hpp"

namespace karvelo {

std::optional<std::string> readExactly(FileReader& reader, std::uint64_t size) {
    // Sizes above the download limit are refused before the buffer is allocated.
    if (size > static_cast<std::uint64_t>(kMaxDownloadBytes)) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t filled = 0;
    for (;;) {
        char scrap[1];
        // Read up to the size expected, then one byte more to see that the file is no longer.
        const std::span<char> room =
            filled < bytes.size() ? std::span<char>(bytes.data() + filled, bytes.size() - filled)
                                  : std::span<char>(scrap);
        const auto count = reader.read(room);
        // An empty optional from read is a read error; a count of 0 is the end of the file. For a
        // size of 0 the first read already goes into scrap.
        if (!count) return std::nullopt;
        if (*count == 0) break;
        // Any byte that arrives once the buffer is full means the file is longer than `size`, so
        // it is refused.
        if (filled == bytes.size()) return std::nullopt;
        filled += *count;
    }
    // The end came before `size` bytes had been read.
    if (filled != bytes.size()) return std::nullopt;
    return bytes;
}

namespace {

// Nothing when `signature` (as fetched) is a valid signature of `setup`, else the abort text.
std::optional<std::string> verifySetup(const std::optional<std::string>& signature,
                                       std::string_view setup, SignatureVerifier& verifier) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(setup.data());
    // This dereferences `signature` unchecked; both callers return the missing text before calling
    // it with no value.
    const auto* sig = reinterpret_cast<const std::uint8_t*>(signature->data());
    if (!verifier.verify(std::span(data, setup.size()), std::span(sig, signature->size())))
        return std::string(kNotSignedText);
    return std::nullopt;
}

std::optional<std::string> fetchSignature(HttpContext& context, std::string_view signatureUrl) {
    auto signature = fetchIntoMemory(context, signatureUrl, kMaxSignatureBytes);
    // An empty body counts as a missing signature, not as a wrong one. The tests expect the
    // missing text for it.
    if (signature && signature->empty()) return std::nullopt;
    return signature;
}

}  // namespace

std::optional<std::string> checkSetupBytes(HttpContext& context, std::string_view signatureUrl,
                                           std::string_view setup, SignatureVerifier& verifier) {
    const auto signature = fetchSignature(context, signatureUrl);
    // The signature is fetched before the file is looked at, so with both absent the
    // missing-signature text wins.
    if (!signature) return std::string(kSignatureMissingText);
    return verifySetup(signature, setup, verifier);
}

std::optional<std::string> checkDownloadedSetup(HttpContext& context, std::string_view signatureUrl,
                                                std::string_view filePath,
                                                SignatureVerifier& verifier) {
    const auto signature = fetchSignature(context, signatureUrl);
    if (!signature) return std::string(kSignatureMissingText);
    const auto size = fileSize(context.files, filePath);
    // Without a size no reader is opened, and without a reader nothing is read; each gap ends in
    // kSetupUnreadableText.
    auto reader = size ? context.files.openForReading(filePath) : nullptr;
    const auto file = reader ? readExactly(*reader, *size) : std::nullopt;
    if (!file) return std::string(kSetupUnreadableText);
    return verifySetup(signature, *file, verifier);
}

}  // namespace karvelo
