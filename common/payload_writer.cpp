#include "common/payload_writer.hpp"

#include <algorithm>
#include <cstdint>

namespace karvelo {
namespace {

// The largest piece handed to the writer at once, so that a huge percent step still
// reaches the file layer in moderate writes.
constexpr std::size_t kMaxPiece = 65536;

}  // namespace

bool writePayload(FileSystem& files, std::string_view path, std::string_view bytes,
                  const WriteProgress& progress) {
    auto writer = files.createFile(path);
    if (!writer) return false;
    if (progress) progress(0);
    const std::size_t size = bytes.size();
    std::size_t written = 0;
    for (int percent = 1; percent <= 100; ++percent) {
        // The end of this percent's share; the division comes last so that no byte is lost
        // to rounding and the 100th step ends exactly at the last byte.
        const std::size_t end = static_cast<std::size_t>(
            std::uint64_t{size} * static_cast<std::uint64_t>(percent) / 100u);
        while (written < end) {
            const std::size_t n = std::min(kMaxPiece, end - written);
            if (!writer->write(bytes.substr(written, n))) return false;
            written += n;
        }
        if (percent == 100 && !writer->commit()) return false;
        if (progress) progress(percent);
    }
    return true;
}

}  // namespace karvelo
