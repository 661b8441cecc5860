#pragma once
// The loopback HTTP test server (tools/test_server), started for a test and ended with it.
#include <sys/types.h>
#include <string>

#include "common/testing/temp_folder.hpp"
#include "viewer/update/http_client.hpp"

namespace karvelo::testing {

// Short limits for requests to the loopback server keep the time-outs quick; the rules are the
// same as with the program's limits.
inline constexpr HttpLimits kQuickLimits{.downloadHeader = 1500,
                                         .counterScript = 1500,
                                         .sendRetry = 500,
                                         .answer = 1500,
                                         .connect = 1000,
                                         .idle = 1000,
                                         .smallFetch = 2000};

// Writes `path` + ".sig" beside the file, signed with the test key by scripts/sign-setup.sh.
void signTestFile(const std::string& path);

class TestServer {
  public:
    // Starts the server on a free port of 127.0.0.1, serving the files of root(). With a
    // signing key it answers "NAME.sig" with a fresh signature of NAME when there is no such
    // file.
    explicit TestServer(const std::string& program, const std::string& signingKey = {});
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" + path (path starts with '/').
    std::string url(const std::string& path) const;
    // The folder whose files are served.
    const std::string& root() const { return files_.path(); }
    void putFile(const std::string& name, const std::string& bytes) const;
    // The file and its detached signature `name` + ".sig", made with the test key.
    void putSignedFile(const std::string& name, const std::string& bytes) const;
    // The request lines received so far, one a line.
    std::string requests() const;

  private:
    TempFolder files_;
    TempFolder work_;
    pid_t pid_ = -1;
    int input_ = -1;
    int port_ = 0;
};

}  // namespace karvelo::testing
