/*
 * A test helper that runs a single-threaded loopback HTTP server with one canned reply. The
 * constructor binds to a port the system chooses, reads that port back and starts the accept loop
 * on its own thread. The destructor sets done_ and closes the listener, which ends both the
 * blocking accept and the silent wait, and then joins the thread. done_ and the connection count
 * are shared between the threads, so both are atomic.
 */
#pragma once
// A loopback HTTP server inside a test program under Wine, on Winsock.
#include <winsock2.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace karvelo::testing {

// Answers each connection on 127.0.0.1 with `answer` (after reading the request), one byte
// every `drip` when that is given, or holds it silently when `answer` is empty, until the
// test ends.
class LoopbackServer {
  public:
    explicit LoopbackServer(std::string answer,
                            std::chrono::milliseconds drip = std::chrono::milliseconds(0))
        : answer_(std::move(answer)), drip_(drip) {
        WSADATA data;
        ::WSAStartup(MAKEWORD(2, 2), &data);
        listener_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        // The port is left at 0, so bind picks a free port; getsockname reads it back below.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = ::inet_addr("127.0.0.1");
        int size = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(listener_, 8);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ::ntohs(address.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    ~LoopbackServer() {
        // done_ must be set before the listener is closed, so the loop stops instead of trying to
        // accept again.
        done_ = true;
        ::closesocket(listener_);
        thread_.join();
        ::WSACleanup();
    }
    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // This can be read from the test thread while the server thread counts up.
    int connections() const { return connections_; }

  private:
    void run() {
        while (!done_) {
            const SOCKET client = ::accept(listener_, nullptr, nullptr);
            // Once the destructor closes the listener, accept fails and the thread ends here.
            if (client == INVALID_SOCKET) return;
            ++connections_;
            std::string request;
            char buffer[1024];
            // The loop reads up to the blank line that ends the headers; any body is left unread.
            // If the peer closes early, the reply is still sent.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const int count = ::recv(client, buffer, sizeof buffer, 0);
                if (count <= 0) break;
                request.append(buffer, count);
            }
            if (!answer_.empty()) {
                std::string reply = answer_;
                // A HEAD request gets only the headers, up to and including the blank line.
                if (request.rfind("HEAD", 0) == 0)
                    reply = reply.substr(0, reply.find("\r\n\r\n") + 4);
                if (drip_.count() == 0) {
                    ::send(client, reply.data(), static_cast<int>(reply.size()), 0);
                } else {
                    // Dripping sends one byte per call with a pause between them. It stops when
                    // the test ends or a send fails.
                    for (std::size_t i = 0; i < reply.size() && !done_; ++i) {
                        if (::send(client, reply.data() + i, 1, 0) != 1) break;
                        std::this_thread::sleep_for(drip_);
                    }
                }
                ::shutdown(client, SD_SEND);
            } else {
                while (!done_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            ::closesocket(client);
        }
    }

    std::string answer_;
    std::chrono::milliseconds drip_;
    SOCKET listener_;
    int port_ = 0;
    // The server thread polls this flag in the accept loop, the drip loop and the silent wait.
    std::atomic<bool> done_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

}  // namespace karvelo::testing
