#pragma once
// Reads a log ahead on a thread of its own, and finds its line ends there, so that the
// converter works on one chunk while the next is copied and looked through.
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/file_system.hpp"

namespace karvelo {

class ReadAhead {
  public:
    // Reads `reader` in chunks of `chunkSize` bytes; `reader` must outlive this object.
    ReadAhead(FileReader& reader, std::size_t chunkSize);
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;
    // Stops reading (a chunk being read is finished first).
    ~ReadAhead();

    // A chunk of the file and the positions of all its line terminator bytes.
    struct Chunk {
        std::string_view bytes;
        std::span<const std::uint32_t> ends;
    };
    // The next chunk of the file: empty at its end, nothing when a read failed. The views
    // are valid until the next call. What the reader threw is thrown here.
    std::optional<Chunk> next();

  private:
    // Chunks read but not yet taken.
    static constexpr std::size_t kMaxWaiting = 4;
    // A full queue is refilled once it is down to this many, several chunks in a row:
    // one wake-up of the reading thread for several chunks instead of one for each.
    static constexpr std::size_t kRefillAt = 1;

    struct Held {
        std::string bytes;
        std::vector<std::uint32_t> ends;
    };

    void run();

    FileReader& reader_;
    std::size_t chunkSize_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Held> waiting_;
    std::vector<Held> spare_;  // chunks taken before, for reuse
    Held current_;             // the chunk last handed out
    bool handedOut_ = false;
    bool ended_ = false;         // no chunk follows those waiting
    bool failed_ = false;        // a read failed after those waiting
    std::exception_ptr thrown_;  // what the reader threw after those waiting
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once everything above is made
};

}  // namespace karvelo
