#pragma once
// TCP connections as the HTTP client uses them, with a POSIX and a Winsock adapter.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <thread>

namespace karvelo {

// Blocking waits (a connect, a wait for bytes) are cut into slices of at most this length;
// between two slices the network's wait hook runs.
inline constexpr std::uint32_t kWaitSliceMs = 50;
inline constexpr std::uint32_t kWaitForever = 0xFFFFFFFF;

// What runs between the slices of a wait: on the thread that set it, and there only, at most
// once a slice, also when each wait is short because bytes trickle in.
class WaitHook {
  public:
    void set(std::function<void()> run) {
        run_ = std::move(run);
        thread_ = std::this_thread::get_id();
    }
    void operator()() const {
        if (!run_ || std::this_thread::get_id() != thread_) return;
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ < std::chrono::milliseconds(kWaitSliceMs)) return;
        last_ = now;  // only ever touched on the one thread
        run_();
    }

  private:
    std::function<void()> run_;
    std::thread::id thread_;
    mutable std::chrono::steady_clock::time_point last_{};
};

// Waits up to `limitMs` (kWaitForever: no limit) by calling `wait` with slices of at most
// kWaitSliceMs, and `hook` before each slice. `wait` answers 0 for nothing yet, anything
// else ends the wait with that answer; 0 when the limit passed.
inline int waitInSlices(std::uint32_t limitMs, const WaitHook& hook,
                        const std::function<int(std::uint32_t sliceMs)>& wait) {
    for (std::uint32_t waited = 0;;) {
        hook();
        const std::uint32_t slice =
            limitMs == kWaitForever ? kWaitSliceMs : std::min(limitMs - waited, kWaitSliceMs);
        if (const int answer = wait(slice)) return answer;
        if (limitMs != kWaitForever) {
            waited += slice;
            if (waited >= limitMs) return 0;
        }
    }
}

// What a wait for incoming bytes found.
enum class Readable { data, closed, timeout, failed };

// One open TCP connection; closed when destroyed.
class Connection {
  public:
    virtual ~Connection() = default;
    // Sends as much of `bytes` as the connection takes without blocking; the count sent, or
    // -1 on an error (0 when the connection cannot take more just now).
    virtual int send(std::string_view bytes) = 0;
    // Waits up to `limitMs` for bytes to read (or for the peer's end of the connection).
    virtual Readable waitReadable(std::uint32_t limitMs) = 0;
    // Reads what is there, at most `buffer.size()` bytes, blocking until something comes:
    // the count read, 0 when the peer closed, -1 on an error or after stop().
    virtual int receive(std::span<char> buffer) = 0;
    // Safe to call from another thread: makes every waiting or later operation of the
    // connection return at once with a failure. The worker that uses it then ends soon.
    virtual void stop() = 0;
};

class Network {
  public:
    virtual ~Network() = default;
    // Connects to the host (an address in dotted form, else a name to resolve) within
    // `limitMs`; nullptr on failure or when the network could not be started.
    virtual std::unique_ptr<Connection> connect(std::string_view host, std::uint16_t port,
                                                std::uint32_t limitMs) = 0;
    // False when the platform's network layer could not be started: every connect fails.
    virtual bool started() const { return true; }

    // Runs `hook` between the slices of every blocking wait of this network and its
    // connections on the calling thread (a program's window thread passes its message pump,
    // so that its windows keep answering while it waits); waits on other threads are not
    // affected. Set before the network is used.
    void setWaitHook(std::function<void()> hook) { waitHook_->set(std::move(hook)); }
    // Runs the wait hook (when due, on its thread) for a caller that waits for this
    // network's work done on another thread.
    void whileWaiting() const { (*waitHook_)(); }

  protected:
    // Shared with the connections, which may outlive a call but not the network's use.
    std::shared_ptr<const WaitHook> waitHook() const { return waitHook_; }

  private:
    std::shared_ptr<WaitHook> waitHook_ = std::make_shared<WaitHook>();
};

// The platform's sockets (Windows Sockets 1.1 started for the object's life on Windows).
std::unique_ptr<Network> makeSystemNetwork();

}  // namespace karvelo
