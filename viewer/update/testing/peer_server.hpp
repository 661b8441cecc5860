#pragma once
// Real web servers as the client's peers, started by a test on a free port of 127.0.0.1 and
// ended with it: nginx with a private configuration in a temporary folder (no daemon,
// nothing outside that folder), and Python's http.server with a handler that only maps the
// absolute form of a request target ("GET http://host:port/path") to its path.
#include <sys/types.h>

#include <optional>
#include <string>

#include "common/testing/temp_folder.hpp"

namespace karvelo::testing {

class PeerServer {
  public:
    enum class Kind { nginx, python };
    static const char* name(Kind kind) { return kind == Kind::nginx ? "nginx" : "python"; }
    // The server's program, or nothing when it is not installed.
    static std::optional<std::string> findProgram(Kind kind);

    // Starts `program` serving the files of root(); throws when it does not answer.
    PeerServer(Kind kind, const std::string& program);
    ~PeerServer();
    PeerServer(const PeerServer&) = delete;
    PeerServer& operator=(const PeerServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" + path (path starts with '/').
    std::string url(const std::string& path) const;
    // The folder whose files are served, ending in '/'.
    std::string root() const { return prefix_.path() + "html/"; }
    // The request lines the server logged so far, one a line.
    std::string requests() const;

  private:
    bool start(const std::string& program);

    Kind kind_;
    TempFolder prefix_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace karvelo::testing
