#include "viewer/core/log_lines.hpp"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/two_halves.hpp"

namespace karvelo {

namespace {

bool isTerminator(char c) {
    return c == '\n' || c == '\r' || c == '\0';
}

}  // namespace

LineList::LineList(std::string bytes, std::size_t parallelBytes)
    : LineList(std::make_shared<const HeldBytes>(std::move(bytes)), parallelBytes) {}

namespace {

// Calls `onTerminator(position)` for every line terminator byte (CR, LF or NUL) of
// data[0, size), in order.
template <class OnTerminator>
void forEachTerminator(const char* data, std::size_t size, OnTerminator&& onTerminator) {
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixty-four bytes at a time: one bit per byte, and every terminator of the block taken
    // from that mask, so that short lines cost no new scan each.
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), nul = _mm_setzero_si128();
    auto maskOf = [&](const char* p) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)),
                         _mm_cmpeq_epi8(bytes, nul));
        return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hits)));
    };
    for (; i + 64 <= size; i += 64) {
        // Asked for well ahead, as LineList::inOrder does.
        __builtin_prefetch(data + i + LineList::kReadAhead);
        std::uint64_t mask = maskOf(data + i) | maskOf(data + i + 16) << 16 |
                             maskOf(data + i + 32) << 32 | maskOf(data + i + 48) << 48;
        while (mask != 0) {
            onTerminator(i + static_cast<std::size_t>(__builtin_ctzll(mask)));
            mask &= mask - 1;
        }
    }
#endif
    for (; i < size; ++i) {
        if (isTerminator(data[i])) onTerminator(i);
    }
}

}  // namespace

std::size_t findLineTerminators(const char* data, std::size_t from, std::size_t to,
                                std::uint32_t* ends) {
    std::size_t count = 0;
    forEachTerminator(data + from, to - from,
                      [&](std::size_t at) { ends[count++] = static_cast<std::uint32_t>(at); });
    return count;
}

void findAllLineTerminators(std::string_view bytes, std::vector<std::uint32_t>& ends) {
    ends.clear();
    forEachTerminator(bytes.data(), bytes.size(),
                      [&](std::size_t at) { ends.push_back(static_cast<std::uint32_t>(at)); });
}

namespace {

// Appends to `starts` where the lines begin that follow the terminators in data[from, to),
// `from` being the start of a line: a terminator at the end of the data (`size`) starts none.
// The starts are written through a pointer into room made ahead rather than pushed back
// one by one, so that what the loop works with stays in registers.
void appendLineStarts(std::vector<std::uint32_t>& starts, const char* data, std::size_t from,
                      std::size_t to, std::size_t size) {
    constexpr std::size_t kRoomStep = 64 * 1024;
    std::size_t n = starts.size();
    std::uint32_t* out = nullptr;
    std::size_t room = 0;
    const auto makeRoom = [&] {
        // Within the capacity reserved, if any is left; beyond it, as push_back would.
        const std::size_t left = starts.capacity() - n;
        starts.resize(n + (left > 0 ? std::min(left, kRoomStep) : kRoomStep));
        out = starts.data();
        room = starts.size();
    };
    makeRoom();
    std::size_t next = from;  // where the line after the last terminator starts
    forEachTerminator(data + from, to - from, [&](std::size_t offset) {
        const std::size_t at = from + offset;
        if (at < next) return;  // the LF of a CR LF
        next = at + 1;
        if (data[at] == '\r' && next < size && data[next] == '\n') ++next;
        if (next < size) {
            if (n == room) makeRoom();
            out[n++] = static_cast<std::uint32_t>(next);
        }
    });
    starts.resize(n);
}

}  // namespace

LineList::LineList(std::shared_ptr<const HeldFile> file, std::size_t parallelBytes)
    : file_(std::move(file)), bytes_(file_ ? file_->bytes() : std::string_view()) {
    const char* data = bytes_.data();
    const std::size_t size = bytes_.size();
    starts_.reserve(size / 48 + 1);
    starts_.push_back(0);
    // A large file is cut after an LF near its middle, which always ends a line, and the
    // second part is split on a worker.
    std::size_t middle = size;
    if (size >= parallelBytes && size > 0) {
        const void* lf = std::memchr(data + size / 2, '\n', size - size / 2);
        if (lf) middle = static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1;
    }
    if (middle >= size) {
        appendLineStarts(starts_, data, 0, size, size);
        return;
    }
    std::vector<std::uint32_t> second;
    inTwoHalves([&] { appendLineStarts(starts_, data, 0, middle, size); },
                [&] {
                    second.reserve((size - middle) / 48 + 1);
                    appendLineStarts(second, data, middle, size, size);
                });
    starts_.insert(starts_.end(), second.begin(), second.end());
}

LogLines readLogLines(FileSystem& files, std::string_view path) {
    std::shared_ptr<const HeldFile> held = files.holdFile(path, LineList::kMaxBytes);
    if (!held) return {};
    return {true, LineList(std::move(held))};
}

}  // namespace karvelo
