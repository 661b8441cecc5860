#include "tools/background_writer.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace karvelo {
namespace {

class BackgroundWriter final : public FileWriter {
  public:
    explicit BackgroundWriter(std::unique_ptr<FileWriter> writer)
        : writer_(std::move(writer)), thread_([this] { run(); }) {}

    ~BackgroundWriter() override {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
            waiting_.clear();
        }
        changed_.notify_all();
        thread_.join();
    }

    bool write(std::string_view bytes) override {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return failed_ || waiting_.size() < kMaxWaiting; });
        if (failed_) return false;
        std::string chunk;
        if (!spare_.empty()) {
            chunk = std::move(spare_.back());
            spare_.pop_back();
        }
        lock.unlock();
        chunk.assign(bytes);
        lock.lock();
        waiting_.push_back(std::move(chunk));
        changed_.notify_all();
        return true;
    }

    bool commit() override {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return failed_ || (waiting_.empty() && !busy_); });
        if (failed_) return false;
        lock.unlock();
        // The thread waits for more and touches the wrapped writer no more.
        return writer_->commit();
    }

  private:
    // Enough chunks waiting to keep the disk busy while the converter works on.
    static constexpr std::size_t kMaxWaiting = 4;

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
            if (stopping_) return;
            std::string chunk = std::move(waiting_.front());
            waiting_.pop_front();
            busy_ = true;
            lock.unlock();
            const bool written = writer_->write(chunk);
            lock.lock();
            busy_ = false;
            if (!written) {
                failed_ = true;
                waiting_.clear();
            } else {
                chunk.clear();
                spare_.push_back(std::move(chunk));
            }
            changed_.notify_all();
        }
    }

    std::unique_ptr<FileWriter> writer_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> waiting_;
    std::vector<std::string> spare_;  // written chunks, kept to spare fresh memory
    bool busy_ = false;                // the thread is writing a chunk
    bool failed_ = false;
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once everything above is made
};

}  // namespace

std::unique_ptr<FileWriter> writeInBackground(std::unique_ptr<FileWriter> writer) {
    if (!writer) return nullptr;
    return std::make_unique<BackgroundWriter>(std::move(writer));
}

}  // namespace karvelo
