#pragma once
// A file writer that writes on a thread of its own, so that the converter goes on with the
// next chunk while the last one is being written.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/file_system.hpp"

namespace karvelo {

// Writes through a wrapped writer on its own thread. write() takes a copy of the bytes and
// returns at once while fewer than a few chunks wait; a failed write of the wrapped writer
// makes the next write or the commit fail. commit() waits for every write and then commits
// the wrapped writer. Destroyed without a commit, it drops what still waits and destroys
// the wrapped writer, which leaves no file behind.
class BackgroundWriter final : public FileWriter {
  public:
    explicit BackgroundWriter(std::unique_ptr<FileWriter> writer);
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;
    ~BackgroundWriter() override;

    bool write(std::string_view bytes) override;
    // The same as write(bytes), but takes the bytes instead of copying them: `bytes` is
    // swapped with an empty string that has room from an earlier chunk.
    bool take(std::string& bytes);
    bool commit() override;

  private:
    // Enough chunks waiting to keep the disk busy while the converter works on.
    static constexpr std::size_t kMaxWaiting = 4;

    void run();
    // Waits for room; false when a write failed.
    bool waitForRoom(std::unique_lock<std::mutex>& lock);

    std::unique_ptr<FileWriter> writer_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> waiting_;
    std::vector<std::string> spare_;  // written chunks, kept to spare fresh memory
    bool busy_ = false;               // the thread is writing a chunk
    bool failed_ = false;
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once everything above is made
};

// `writer` wrapped in a BackgroundWriter; null for null.
std::unique_ptr<BackgroundWriter> writeInBackground(std::unique_ptr<FileWriter> writer);

}  // namespace karvelo
