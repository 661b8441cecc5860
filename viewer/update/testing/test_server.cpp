/*
 * Runs the test server program as a child whose stdin and stdout are pipes. The constructor reads
 * the port from the child's first output line; the destructor closes its stdin, sends SIGTERM and
 * waits. Files are served from one temporary folder and requests are logged in another.
 * signTestFile runs the signing script to write detached signatures beside files.
 */
#include "viewer/update/testing/test_server.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace karvelo::testing {

void signTestFile(const std::string& path) {
    const std::string script = KARVELO_SIGN_SCRIPT;
    const std::string key = KARVELO_TEST_SIGNING_KEY;
    char bash[] = "bash";
    char sign[] = "sign";
    char* argv[] = {bash,
                    const_cast<char*>(script.c_str()),
                    sign,
                    const_cast<char*>(key.c_str()),
                    const_cast<char*>(path.c_str()),
                    nullptr};
    pid_t pid = -1;
    int status = 0;
    // posix_spawnp looks bash up on PATH. A spawn failure, a wait failure, death by signal or a
    // non-zero exit all throw.
    if (::posix_spawnp(&pid, "bash", nullptr, nullptr, argv, environ) != 0 ||
        ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("signing failed: " + path);
}

TestServer::TestServer(const std::string& program, const std::string& signingKey) {
    int in[2], out[2];
    // O_CLOEXEC keeps the pipe ends out of the child; the dup2 onto 0 and 1 hands it only those
    // two.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    ::posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const std::string log = work_.path() + "requests.log";
    std::string rootArg = files_.path();
    char* argv[] = {const_cast<char*>(program.c_str()), rootArg.data(),
                    const_cast<char*>(log.c_str()),
                    signingKey.empty() ? nullptr : const_cast<char*>(signingKey.c_str()), nullptr};
    const int spawned = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    // The write end of the child's stdin stays open for the server's life and is closed in the
    // destructor.
    input_ = in[1];
    std::string line;
    char c = 0;
    while (spawned == 0 && ::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    port_ = line.empty() ? 0 : std::stoi(line);
    if (spawned != 0 || port_ == 0)
        throw std::runtime_error("the test server did not start: " + program);
}

TestServer::~TestServer() {
    ::close(input_);
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

std::string TestServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void TestServer::putFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(files_.path() + name, std::ios::binary) << bytes;
}

void TestServer::putSignedFile(const std::string& name, const std::string& bytes) const {
    putFile(name, bytes);
    // Signing after the write makes the .sig match the bytes just stored.
    signTestFile(files_.path() + name);
}

std::string TestServer::requests() const {
    std::ifstream in(work_.path() + "requests.log", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace karvelo::testing
