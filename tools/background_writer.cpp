/*
 * Runs a wrapped file writer on one worker thread. write and take queue chunks under one mutex and
 * condition variable, run writes them in order, and commit waits until the queue is empty and no
 * chunk is being written before it commits. Written chunk buffers go to a spare list for reuse,
 * and one failed write makes every later call fail.
 */
#include "tools/background_writer.hpp"

namespace karvelo {

BackgroundWriter::BackgroundWriter(std::unique_ptr<FileWriter> writer)
    : writer_(std::move(writer)), thread_([this] { run(); }) {}

BackgroundWriter::~BackgroundWriter() {
    {
        const std::lock_guard lock(mutex_);
        // Clearing the queue under the lock makes run return at its next wait without writing what
        // still waits. join then waits only for a chunk already in flight.
        stopping_ = true;
        waiting_.clear();
    }
    changed_.notify_all();
    thread_.join();
}

bool BackgroundWriter::waitForRoom(std::unique_lock<std::mutex>& lock) {
    changed_.wait(lock, [&] { return failed_ || waiting_.size() < kMaxWaiting; });
    return !failed_;
}

bool BackgroundWriter::write(std::string_view bytes) {
    std::unique_lock lock(mutex_);
    if (!waitForRoom(lock)) return false;
    std::string chunk;
    if (!spare_.empty()) {
        chunk = std::move(spare_.back());
        spare_.pop_back();
    }
    // The copy is made outside the lock, so the thread can keep writing in the meantime.
    lock.unlock();
    chunk.assign(bytes);
    lock.lock();
    waiting_.push_back(std::move(chunk));
    changed_.notify_all();
    return true;
}

bool BackgroundWriter::take(std::string& bytes) {
    std::unique_lock lock(mutex_);
    if (!waitForRoom(lock)) return false;
    waiting_.push_back(std::move(bytes));
    bytes.clear();
    if (!spare_.empty()) {
        bytes.swap(spare_.back());
        spare_.pop_back();
    }
    changed_.notify_all();
    return true;
}

bool BackgroundWriter::commit() {
    std::unique_lock lock(mutex_);
    // busy_ counts too: an empty queue alone would let the commit start while the thread still
    // writes the last chunk.
    changed_.wait(lock, [&] { return failed_ || (waiting_.empty() && !busy_); });
    if (failed_) return false;
    lock.unlock();
    // The thread waits for more and touches the wrapped writer no more.
    return writer_->commit();
}

void BackgroundWriter::run() {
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
        // failed_ is never reset, so every later write, take and commit returns false.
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

std::unique_ptr<BackgroundWriter> writeInBackground(std::unique_ptr<FileWriter> writer) {
    if (!writer) return nullptr;
    return std::make_unique<BackgroundWriter>(std::move(writer));
}

}  // namespace karvelo
