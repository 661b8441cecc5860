#pragma once
// TCP connections as the HTTP client uses them, with a POSIX and a Winsock adapter.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace karvelo {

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
};

// The platform's sockets (Windows Sockets 1.1 started for the object's life on Windows).
std::unique_ptr<Network> makeSystemNetwork();

}  // namespace karvelo
