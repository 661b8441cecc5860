#include "viewer/update/signature.hpp"

#include <vector>

#include "viewer/update/http_client.hpp"

namespace karvelo {
namespace {

// The whole file, when it is a plain file no larger than any download can be.
std::optional<std::vector<std::uint8_t>> readSetupFile(FileSystem& files, std::string_view path) {
    const auto size = fileSize(files, path);
    if (!size || *size > static_cast<std::uint64_t>(kMaxDownloadBytes)) return std::nullopt;
    auto reader = files.openForReading(path);
    if (!reader) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(*size));
    std::size_t filled = 0;
    for (;;) {
        char scrap[1];
        // Read up to the size found, then one byte more to see that the file did not grow.
        const std::span<char> room =
            filled < bytes.size() ? std::span<char>(reinterpret_cast<char*>(bytes.data()) + filled,
                                                    bytes.size() - filled)
                                  : std::span<char>(scrap);
        const auto count = reader->read(room);
        if (!count) return std::nullopt;
        if (*count == 0) break;
        if (filled == bytes.size()) return std::nullopt;
        filled += *count;
    }
    if (filled != bytes.size()) return std::nullopt;
    return bytes;
}

}  // namespace

std::optional<std::string> checkDownloadedSetup(HttpContext& context, std::string_view signatureUrl,
                                                std::string_view filePath,
                                                SignatureVerifier& verifier) {
    const auto signature = fetchIntoMemory(context, signatureUrl, kMaxSignatureBytes);
    if (!signature || signature->empty()) return std::string(kSignatureMissingText);
    const auto file = readSetupFile(context.files, filePath);
    if (!file) return std::string(kSetupUnreadableText);
    const auto* sig = reinterpret_cast<const std::uint8_t*>(signature->data());
    if (!verifier.verify(*file, std::span(sig, signature->size())))
        return std::string(kNotSignedText);
    return std::nullopt;
}

}  // namespace karvelo
