#pragma once
// A real web server as the client's peer: nginx, started by a test on a free port of
// 127.0.0.1 with a private configuration in a temporary folder (no daemon, nothing outside
// that folder), and ended with the test.
#include <sys/types.h>

#include <optional>
#include <string>

#include "common/testing/temp_folder.hpp"

namespace karvelo::testing {

class NginxServer {
  public:
    // The nginx program, or nothing when it is not installed.
    static std::optional<std::string> findProgram();

    // Starts `program` serving the files of root(); throws when it does not answer.
    explicit NginxServer(const std::string& program);
    ~NginxServer();
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" + path (path starts with '/').
    std::string url(const std::string& path) const;
    // The folder whose files are served, ending in '/'.
    std::string root() const { return prefix_.path() + "html/"; }
    // The request lines nginx logged so far, one a line.
    std::string requests() const;

  private:
    bool start(const std::string& program);

    TempFolder prefix_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace karvelo::testing
