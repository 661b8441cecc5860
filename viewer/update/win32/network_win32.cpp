/*
 * Implements Network and Connection over Windows Sockets. A connect resolves the host, connects
 * non-blocking within a limit and hands back a blocking socket wrapped in a WinsockConnection.
 * That connection keeps the network's wait hook for its own waits. Every wait goes through
 * waitInSlices with a one-socket select for each slice. stop() from another thread sets a flag and
 * shuts the socket down, so a waiting receive returns.
 */
#include <winsock2.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>

#include "viewer/update/network.hpp"

namespace karvelo {
namespace {

// select() on one socket: 1 ready, 0 time-out, -1 error.
int selectOne(SOCKET s, bool forWriting, std::uint32_t limitMs) {
    fd_set ready, failed;
    FD_ZERO(&ready);
    FD_ZERO(&failed);
    FD_SET(s, &ready);
    FD_SET(s, &failed);
    // A limit of 1500 ms becomes 1 second and 500000 microseconds.
    timeval limit{static_cast<long>(limitMs / 1000), static_cast<long>(limitMs % 1000) * 1000};
    // Windows ignores the first argument. A socket in the failed set, as after a refused
    // non-blocking connect, counts as an error.
    const int count =
        ::select(0, forWriting ? nullptr : &ready, forWriting ? &ready : nullptr, &failed, &limit);
    if (count == SOCKET_ERROR || FD_ISSET(s, &failed)) return -1;
    return count > 0 ? 1 : 0;
}

class WinsockConnection final : public Connection {
  public:
    WinsockConnection(SOCKET s, std::shared_ptr<const WaitHook> hook)
        : socket_(s), hook_(std::move(hook)) {}
    ~WinsockConnection() override { ::closesocket(socket_); }

    int send(std::string_view bytes) override {
        if (stopped_) return -1;
        // Sends nothing and returns 0 when the socket cannot take data right now.
        if (selectOne(socket_, true, 0) == 0) return 0;
        const int sent = ::send(socket_, bytes.data(), static_cast<int>(bytes.size()), 0);
        if (sent != SOCKET_ERROR) return sent;
        return ::WSAGetLastError() == WSAEWOULDBLOCK ? 0 : -1;
    }

    Readable waitReadable(std::uint32_t limitMs) override {
        // In slices: a shutdown from another thread does not wake a waiting select under
        // every Windows Sockets implementation, the flag does.
        const int ready = waitInSlices(limitMs, *hook_, [this](std::uint32_t slice) {
            return stopped_ ? -1 : selectOne(socket_, false, slice);
        });
        if (ready == 0) return Readable::timeout;
        if (stopped_ || ready < 0) return Readable::failed;
        u_long waiting = 0;
        // A readable socket with no bytes waiting means the peer has closed the connection.
        if (::ioctlsocket(socket_, FIONREAD, &waiting) == 0 && waiting > 0) return Readable::data;
        return Readable::closed;
    }

    int receive(std::span<char> buffer) override {
        // recv only once something is there, so that stop() is never stuck behind it.
        if (waitReadable(kWaitForever) == Readable::failed) return -1;
        const int count = ::recv(socket_, buffer.data(), static_cast<int>(buffer.size()), 0);
        if (count == SOCKET_ERROR || stopped_) return -1;
        return count;
    }

    // shutdown wakes a thread waiting on the socket; closesocket waits for the destructor so
    // that the handle cannot be reused under the other thread.
    void stop() override {
        stopped_ = true;
        ::shutdown(socket_, SD_BOTH);
    }

  private:
    SOCKET socket_;
    std::shared_ptr<const WaitHook> hook_;
    // Atomic because stop() runs on a different thread from the waits that read it.
    std::atomic<bool> stopped_{false};
};

SOCKET connectWithin(const sockaddr_in& address, std::uint32_t limitMs, const WaitHook& hook) {
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return s;
    u_long nonBlocking = 1;
    ::ioctlsocket(s, FIONBIO, &nonBlocking);
    // A non-blocking connect reports WSAEWOULDBLOCK while it is in progress. The socket turning
    // writable within the limit means it has connected.
    if (::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == SOCKET_ERROR &&
        (::WSAGetLastError() != WSAEWOULDBLOCK ||
         waitInSlices(limitMs, hook,
                      [s](std::uint32_t slice) { return selectOne(s, true, slice); }) != 1)) {
        ::closesocket(s);
        return INVALID_SOCKET;
    }
    // Switched back to blocking so that send and recv act as plain blocking calls after their
    // waits.
    nonBlocking = 0;
    ::ioctlsocket(s, FIONBIO, &nonBlocking);
    return s;
}

class WinsockNetwork final : public Network {
  public:
    // Windows Sockets 1.1 is all the client needs.
    WinsockNetwork() {
        WSADATA data;
        started_ = ::WSAStartup(MAKEWORD(1, 1), &data) == 0;
    }
    ~WinsockNetwork() override {
        if (started_) ::WSACleanup();
    }
    bool started() const override { return started_; }

    std::unique_ptr<Connection> connect(std::string_view host, std::uint16_t port,
                                        std::uint32_t limitMs) override {
        if (!started_ || host.empty()) return nullptr;
        const std::string name(host);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = ::htons(port);
        // Dotted numbers are taken as they stand. Anything else gives INADDR_NONE and is resolved
        // by name, IPv4 only.
        address.sin_addr.s_addr = ::inet_addr(name.c_str());
        if (address.sin_addr.s_addr == INADDR_NONE) {
            const hostent* found = ::gethostbyname(name.c_str());
            if (!found || found->h_addrtype != AF_INET || !found->h_addr_list[0]) return nullptr;
            std::memcpy(&address.sin_addr, found->h_addr_list[0], sizeof address.sin_addr);
        }
        const SOCKET s = connectWithin(address, limitMs, *waitHook());
        // The connection holds its own reference to the hook it was made with.
        return s == INVALID_SOCKET ? nullptr : std::make_unique<WinsockConnection>(s, waitHook());
    }

  private:
    bool started_ = false;
};

}  // namespace

// Returned even when WSAStartup failed; started() reports that, and connect() then yields null.
std::unique_ptr<Network> makeSystemNetwork() {
    return std::make_unique<WinsockNetwork>();
}

}  // namespace karvelo
