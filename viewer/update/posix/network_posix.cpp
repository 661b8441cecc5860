/*
 * Implements Network and Connection on POSIX sockets. connect uses a dotted IPv4 address directly
 * or resolves the name, then connectWithin opens a non-blocking socket, waits for the connect in
 * slices so the wait hook runs, and switches the socket to blocking with Nagle's algorithm off.
 * PosixConnection owns the descriptor and runs its waits through waitInSlices with the network's
 * shared hook. stop, called from another thread, sets an atomic flag and shuts the socket down, so
 * blocked calls wake up and every later call fails.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "viewer/update/network.hpp"

namespace karvelo {
namespace {

// Answers -1 on a poll error, 0 on timeout, and otherwise the returned events. An interrupted poll
// is retried with the full limit again.
int pollFor(int fd, short events, std::uint32_t limitMs) {
    pollfd entry{fd, events, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, static_cast<int>(limitMs));
        if (ready >= 0 || errno != EINTR) return ready < 0 ? -1 : (ready == 0 ? 0 : entry.revents);
    }
}

class PosixConnection final : public Connection {
  public:
    PosixConnection(int fd, std::shared_ptr<const WaitHook> hook)
        : fd_(fd), hook_(std::move(hook)) {}
    ~PosixConnection() override { ::close(fd_); }

    int send(std::string_view bytes) override {
        if (stopped_) return -1;
        // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE; MSG_DONTWAIT makes this one send
        // non-blocking on the otherwise blocking socket.
        const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent >= 0) return static_cast<int>(sent);
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
    }

    Readable waitReadable(std::uint32_t limitMs) override {
        if (stopped_) return Readable::failed;
        // Answering -1 once stopped ends waitInSlices at the next slice rather than after the
        // whole limit.
        const int events = waitInSlices(limitMs, *hook_, [this](std::uint32_t slice) {
            return stopped_ ? -1 : pollFor(fd_, POLLIN, slice);
        });
        if (stopped_ || events < 0) return Readable::failed;
        if (events == 0) return Readable::timeout;
        int waiting = 0;
        // POLLIN with zero bytes waiting means the peer's end or an error, which is told apart by
        // POLLERR.
        if (::ioctl(fd_, FIONREAD, &waiting) == 0 && waiting > 0) return Readable::data;
        // Readable with nothing to read: the peer's end, or an error the read will report.
        return events & POLLERR ? Readable::failed : Readable::closed;
    }

    int receive(std::span<char> buffer) override {
        for (;;) {
            if (stopped_) return -1;
            const ssize_t count = ::recv(fd_, buffer.data(), buffer.size(), 0);
            // After stop, shutdown makes recv return 0; the flag is checked again so this reports
            // -1, not the peer's close.
            if (count >= 0) return stopped_ ? -1 : static_cast<int>(count);
            if (errno != EINTR) return -1;
        }
    }

    // shutdown wakes a thread blocked in recv or poll on the socket; the descriptor itself is
    // closed only by the destructor, so no other thread can find it reused.
    void stop() override {
        // Set before shutdown, so a thread woken by the shutdown already sees the flag.
        stopped_ = true;
        ::shutdown(fd_, SHUT_RDWR);
    }

  private:
    int fd_;
    std::shared_ptr<const WaitHook> hook_;
    std::atomic<bool> stopped_{false};
};

int connectWithin(const sockaddr* address, socklen_t length, std::uint32_t limitMs,
                  const WaitHook& hook) {
    // Non-blocking, so connect answers EINPROGRESS instead of blocking past the limit.
    const int fd = ::socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    if (::connect(fd, address, length) != 0) {
        // A result of 0 means the time ran out and -1 a poll error. Any positive set of events,
        // errors included, goes on to the SO_ERROR check.
        if (errno != EINPROGRESS || waitInSlices(limitMs, hook, [fd](std::uint32_t slice) {
                                        return pollFor(fd, POLLOUT, slice);
                                    }) <= 0) {
            ::close(fd);
            return -1;
        }
        int error = 0;
        socklen_t size = sizeof error;
        // SO_ERROR holds the outcome of the non-blocking connect; any non-zero value is a failed
        // connection.
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
            ::close(fd);
            return -1;
        }
    }
    // Blocking from here on: reads wait in poll or recv, sends are made non-blocking per call.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // TCP_NODELAY sends short requests at once instead of holding them back.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

class PosixNetwork final : public Network {
  public:
    std::unique_ptr<Connection> connect(std::string_view host, std::uint16_t port,
                                        std::uint32_t limitMs) override {
        const std::string name(host);
        if (name.empty()) return nullptr;
        // A dotted IPv4 address skips the resolver.
        sockaddr_in direct{};
        direct.sin_family = AF_INET;
        direct.sin_port = htons(port);
        if (::inet_pton(AF_INET, name.c_str(), &direct.sin_addr) == 1) {
            const int fd = connectWithin(reinterpret_cast<sockaddr*>(&direct), sizeof direct,
                                         limitMs, *waitHook());
            return fd < 0 ? nullptr : std::make_unique<PosixConnection>(fd, waitHook());
        }
        addrinfo hints{};
        // Only IPv4 addresses are asked for.
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (::getaddrinfo(name.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
            return nullptr;
        int fd = -1;
        // Tries the addresses in order until one connects, each with the full limitMs, so the
        // total wait can exceed it.
        for (addrinfo* a = found; a && fd < 0; a = a->ai_next)
            fd = connectWithin(a->ai_addr, a->ai_addrlen, limitMs, *waitHook());
        ::freeaddrinfo(found);
        return fd < 0 ? nullptr : std::make_unique<PosixConnection>(fd, waitHook());
    }
};

}  // namespace

std::unique_ptr<Network> makeSystemNetwork() {
    return std::make_unique<PosixNetwork>();
}

}  // namespace karvelo
