#pragma once
// Reads a file ahead on a thread of its own, so that the converter works on one chunk while
// the system copies the next.
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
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

    // The next chunk of the file: empty at its end, nothing when a read failed. The view
    // is valid until the next call. What the reader threw is thrown here.
    std::optional<std::string_view> next();

  private:
    // Chunks read but not yet taken.
    static constexpr std::size_t kMaxWaiting = 4;

    void run();

    FileReader& reader_;
    std::size_t chunkSize_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> waiting_;
    std::vector<std::string> spare_;  // chunks taken before, for reuse
    std::string current_;             // the chunk last handed out
    bool ended_ = false;              // no chunk follows those waiting
    bool failed_ = false;             // a read failed after those waiting
    std::exception_ptr thrown_;       // what the reader threw after those waiting
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once everything above is made
};

}  // namespace karvelo
