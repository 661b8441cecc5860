#include "tools/read_ahead.hpp"

#include <span>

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

std::optional<std::string_view> ReadAhead::next() {
    std::unique_lock lock(mutex_);
    if (!current_.empty()) spare_.push_back(std::move(current_));
    current_.clear();
    changed_.notify_all();
    changed_.wait(lock, [&] { return !waiting_.empty() || ended_; });
    if (!waiting_.empty()) {
        current_ = std::move(waiting_.front());
        waiting_.pop_front();
        changed_.notify_all();
        return std::string_view(current_);
    }
    if (thrown_) std::rethrow_exception(thrown_);
    if (failed_) return std::nullopt;
    return std::string_view();
}

void ReadAhead::run() {
    std::unique_lock lock(mutex_);
    while (!ended_) {
        changed_.wait(lock, [&] { return stopping_ || waiting_.size() < kMaxWaiting; });
        if (stopping_) return;
        std::string chunk;
        if (!spare_.empty()) {
            chunk = std::move(spare_.back());
            spare_.pop_back();
        }
        lock.unlock();
        std::optional<std::size_t> n;
        std::exception_ptr thrown;
        try {
            chunk.resize(chunkSize_);
            n = reader_.read(std::span<char>(chunk.data(), chunk.size()));
            if (n) chunk.resize(*n);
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
