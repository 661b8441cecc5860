#pragma once
// Work on a large input split in two halves, one of them on a thread of its own: the
// laptop a technician carries has two cores, and reading a large log keeps both busy.
#include <exception>
#include <system_error>
#include <thread>
#include <utility>

namespace karvelo {

// Runs `later()` on a thread of its own while `earlier()` runs here, and returns once both
// are done; without a thread to be had, runs both here, one after the other. What either
// throws comes out of here (earlier's first) once both have ended, so nothing of theirs is
// still running. The two must share nothing that either changes.
template <class Earlier, class Later>
void inTwoHalves(Earlier&& earlier, Later&& later) {
    std::exception_ptr laterFailure;
    const auto runLater = [&] {
        try {
            later();
        } catch (...) {
            laterFailure = std::current_exception();
        }
    };
    std::thread worker;
    try {
        worker = std::thread(runLater);
    } catch (const std::system_error&) {
        // no thread: both halves here
    }
    try {
        earlier();
    } catch (...) {
        if (worker.joinable()) worker.join();
        throw;
    }
    if (worker.joinable()) {
        worker.join();
    } else {
        runLater();
    }
    if (laterFailure) std::rethrow_exception(laterFailure);
}

}  // namespace karvelo
