#include "viewer/core/log_lines.hpp"

#include <algorithm>
#include <cstring>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace karvelo {

namespace {

bool isTerminator(char c) {
    return c == '\n' || c == '\r' || c == '\0';
}

}  // namespace

#if defined(__SSE2__)

// Sixteen bytes at a time with SSE2, which every x86-64 processor has: this scan is the
// larger part of reading a log.
std::size_t findLineTerminator(const char* data, std::size_t from, std::size_t size) {
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), nul = _mm_setzero_si128();
    std::size_t i = from;
    for (; i + 16 <= size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)),
                         _mm_cmpeq_epi8(bytes, nul));
        const int mask = _mm_movemask_epi8(hits);
        if (mask != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
    for (; i < size; ++i) {
        if (isTerminator(data[i])) return i;
    }
    return size;
}

#else

// Eight bytes at a time: a word is looked at byte by byte only when one of its bytes is
// below 14, which the bytes of ordinary text never are.
std::size_t findLineTerminator(const char* data, std::size_t from, std::size_t size) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    std::size_t i = from;
    for (;;) {
        for (; i + 8 <= size; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, data + i, 8);
            // Sets a byte's high bit for every byte below 14 (and possibly for some
            // others, which the exact test below sorts out).
            if (((word - 14 * kOnes) & ~word & kHigh) != 0) break;
        }
        const std::size_t stop = i + 8 < size ? i + 8 : size;
        for (; i < stop; ++i) {
            if (isTerminator(data[i])) return i;
        }
        if (i >= size) return size;
    }
}

#endif

LineList::LineList(std::string bytes) : bytes_(std::move(bytes)) {
    const char* data = bytes_.data();
    const std::size_t size = bytes_.size();
    starts_.reserve(size / 48 + 1);
    std::size_t pos = 0;
    do {
        starts_.push_back(static_cast<std::uint32_t>(pos));
        const std::size_t end = findLineTerminator(data, pos, size);
        pos = end;
        if (pos < size)
            pos += (data[pos] == '\r' && pos + 1 < size && data[pos + 1] == '\n') ? 2 : 1;
    } while (pos < size);
}

std::string_view LineList::operator[](std::size_t i) const {
    const std::size_t start = starts_[i];
    std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] : bytes_.size();
    // Every line but possibly the last ends in a terminator: drop it. A CR never occurs
    // inside a line, so "CR LF" at the end is always one two-byte terminator.
    if (end > start) {
        const char last = bytes_[end - 1];
        if (last == '\n' || last == '\r' || last == '\0') {
            --end;
            if (last == '\n' && end > start && bytes_[end - 1] == '\r') --end;
        }
    }
    return std::string_view(bytes_).substr(start, end - start);
}

LogLines readLogLines(FileSystem& files, std::string_view path) {
    // Asked first, so that a pipe or device is never opened (it could block for ever) and
    // a file too large is refused without reading it.
    const auto info = files.fileInfo(path);
    if (!info || !info->regular || info->size > LineList::kMaxBytes) return {};
    auto reader = files.openForReading(path);
    if (!reader) return {};
    // Read straight into a buffer of the file's size; the one spare byte lets the end of
    // the file show without growing the buffer.
    constexpr std::size_t kMaxRead = 16u << 20;
    std::string bytes(static_cast<std::size_t>(info->size) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            // The file grew after it was measured.
            if (filled > LineList::kMaxBytes) return {};
            bytes.resize(
                std::min(std::max<std::size_t>(filled * 2, 1u << 16), LineList::kMaxBytes + 1));
        }
        const auto n = reader->read(
            std::span(bytes).subspan(filled, std::min(bytes.size() - filled, kMaxRead)));
        if (!n) return {};
        if (*n == 0) break;
        filled += *n;
    }
    if (filled > LineList::kMaxBytes) return {};
    bytes.resize(filled);
    return {true, LineList(std::move(bytes))};
}

}  // namespace karvelo
