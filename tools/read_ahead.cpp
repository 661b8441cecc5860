#include "tools/read_ahead.hpp"

#include "viewer/core/log_lines.hpp"

namespace karvelo {

ReadAhead::ReadAhead(FileReader& reader, std::size_t chunkSize)
    : reader_(reader), chunkSize_(chunkSize), thread_([this] { run(); }) {}

ReadAhead::~ReadAhead() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

std::optional<ReadAhead::Chunk> ReadAhead::next() {
    std::unique_lock lock(mutex_);
    if (handedOut_) spare_.push_back(std::move(current_));
    handedOut_ = false;
    changed_.wait(lock, [&] { return !waiting_.empty() || ended_; });
    if (!waiting_.empty()) {
        current_ = std::move(waiting_.front());
        waiting_.pop_front();
        handedOut_ = true;
        // The reading thread waits only on a full queue, until it is down to kRefillAt;
        // only this thread takes from the queue, one chunk at a time, so the queue passes
        // through kRefillAt on its way down and the reading thread is woken there, once,
        // not for every chunk taken (each wake-up of a thread that has nothing to do yet
        // takes the processor from this one). The chunk handed out is this thread's alone,
        // so the lock is let go first.
        const bool refill = waiting_.size() == kRefillAt;
        lock.unlock();
        if (refill) changed_.notify_all();
        return Chunk{current_.bytes, current_.ends};
    }
    if (thrown_) std::rethrow_exception(thrown_);
    if (failed_) return std::nullopt;
    return Chunk{};
}

void ReadAhead::run() {
    std::unique_lock lock(mutex_);
    while (!ended_) {
        if (waiting_.size() >= kMaxWaiting)
            changed_.wait(lock, [&] { return stopping_ || waiting_.size() <= kRefillAt; });
        if (stopping_) return;
        Held chunk;
        if (!spare_.empty()) {
            chunk = std::move(spare_.back());
            spare_.pop_back();
        }
        lock.unlock();
        std::optional<std::size_t> n;
        std::exception_ptr thrown;
        try {
            chunk.bytes.resize(chunkSize_);
            n = reader_.read(std::span<char>(chunk.bytes.data(), chunk.bytes.size()));
            if (n) {
                chunk.bytes.resize(*n);
                findAllLineTerminators(chunk.bytes, chunk.ends);
            }
        } catch (...) {
            thrown = std::current_exception();
        }
        lock.lock();
        if (thrown || !n || *n == 0) {
            thrown_ = thrown;
            failed_ = !n;
            ended_ = true;
        } else {
            waiting_.push_back(std::move(chunk));
        }
        changed_.notify_all();
    }
}

}  // namespace karvelo
