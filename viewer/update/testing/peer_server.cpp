/*
 * Starts nginx or Python's http.server as a child process that serves a private temporary folder,
 * and ends it in the destructor. The constructor creates the html, logs and temp folders, then
 * calls start up to three times. Each try takes a fresh free port, writes the nginx configuration
 * or builds the Python command line, spawns the program and polls the port until it accepts a
 * connection. requests reads the access log back, cut down to bare request lines for nginx and
 * returned as written for Python.
 */
#include "viewer/update/testing/peer_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <span>
#include <stdexcept>
#include <thread>
#include <vector>

// Passed to posix_spawn so the server runs with the test's environment.
extern char** environ;

namespace karvelo::testing {
namespace {

// A port that was free a moment ago; the server may still lose it to another program, which the
// caller handles by trying again.
int freePort() {
    // Binding to port 0 (sin_port stays zero from the value-initialisation) lets the system pick a
    // free port, which getsockname reads back. Any failed step leaves the result at 0. Closing the
    // socket frees the port for the server.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0) ::close(fd);
    return port;
}

// True when something accepts a TCP connection on the loopback port; the connection is closed at
// once and only serves as a sign that the server listens.
bool answers(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected =
        fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) ::close(fd);
    return connected;
}

// Everything nginx writes stays under PREFIX; the files it serves are PREFIX/html.
constexpr std::string_view kConfiguration = R"(daemon off;
master_process off;
worker_processes 1;
error_log PREFIX/logs/error.log;
pid PREFIX/logs/nginx.pid;
events { worker_connections 64; }
http {
    access_log PREFIX/logs/access.log;
    client_body_temp_path PREFIX/temp/body;
    proxy_temp_path PREFIX/temp/proxy;
    fastcgi_temp_path PREFIX/temp/fastcgi;
    uwsgi_temp_path PREFIX/temp/uwsgi;
    scgi_temp_path PREFIX/temp/scgi;
    default_type application/octet-stream;
    server {
        listen 127.0.0.1:PORT;
        root PREFIX/html;
    }
}
)";

// Python's file server, with the request lines logged one a line and the absolute form of a
// request target mapped to its path (the only thing added to the standard handler).
constexpr const char* kPythonServer = R"(import http.server, sys, urllib.parse
root, port, log = sys.argv[1], int(sys.argv[2]), sys.argv[3]
class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=root, **kwargs)
    def parse_request(self):
        if not super().parse_request():
            return False
        if self.path.startswith('http://'):
            parts = urllib.parse.urlsplit(self.path)
            self.path = parts.path + ('?' + parts.query if parts.query else '')
        return True
    def log_request(self, code='-', size='-'):
        with open(log, 'a') as out:
            out.write(self.requestline + '\n')
    def log_message(self, *args):
        pass
http.server.ThreadingHTTPServer(('127.0.0.1', port), Handler).serve_forever()
)";

std::string configuration(std::string prefix, int port) {
    // The trailing '/' is dropped because the template writes PREFIX/logs: "/tmp/a/" gives
    // "/tmp/a/logs" rather than "/tmp/a//logs".
    if (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    std::string text(kConfiguration);
    for (const auto& [word, value] :
         {std::pair<std::string, std::string>{"PREFIX", prefix}, {"PORT", std::to_string(port)}}) {
        // The search resumes after the inserted value, so a value that itself contains the word is
        // not replaced again.
        for (auto at = text.find(word); at != std::string::npos;
             at = text.find(word, at + value.size()))
            text.replace(at, word.size(), value);
    }
    return text;
}

}  // namespace

// Returns the first path in the fixed list that the process may execute, checked in order; no
// match gives nothing.
std::optional<std::string> PeerServer::findProgram(Kind kind) {
    static constexpr const char* kNginx[] = {"/usr/sbin/nginx", "/usr/bin/nginx",
                                             "/usr/local/sbin/nginx"};
    static constexpr const char* kPython[] = {"/usr/bin/python3", "/usr/local/bin/python3"};
    for (const char* path : kind == Kind::nginx ? std::span<const char* const>(kNginx)
                                                : std::span<const char* const>(kPython)) {
        if (::access(path, X_OK) == 0) return std::string(path);
    }
    return std::nullopt;
}

PeerServer::PeerServer(Kind kind, const std::string& program) : kind_(kind) {
    // The configuration sends logs and temporary files into these folders, so they must exist
    // before the server starts; mkdir's result is not checked.
    for (const char* folder : {"html", "logs", "temp"})
        ::mkdir((prefix_.path() + folder).c_str(), 0755);
    // Each try takes a new port, so losing a port to another program between freePort and the
    // server's bind costs only one attempt.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (start(program)) return;
    }
    throw std::runtime_error(std::string(name(kind)) + " did not start; see " + prefix_.path() +
                             "logs/");
}

bool PeerServer::start(const std::string& program) {
    port_ = freePort();
    const std::string accessLog = prefix_.path() + "logs/access.log";
    const std::string errorLog = prefix_.path() + "logs/error.log";
    const std::string conf = prefix_.path() + "nginx.conf";
    const std::string port = std::to_string(port_);
    std::vector<std::string> args;
    if (kind_ == Kind::nginx) {
        // Rewritten on every try because the port in it changes.
        std::ofstream(conf) << configuration(prefix_.path(), port_);
        // -e: the log of the start itself goes there too, not to a system folder.
        args = {program, "-p", prefix_.path(), "-e", errorLog, "-c", conf};
    } else {
        args = {program, "-c", kPythonServer, root(), port, accessLog};
    }
    std::vector<char*> argv;
    // The pointers stay valid because args is neither resized nor destroyed before the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        pid_ = -1;
        return false;
    }
    // Up to 100 polls 50 ms apart, about five seconds in all.
    for (int i = 0; i < 100; ++i) {
        if (answers(port_)) return true;
        int status = 0;
        // A child that has ended is reaped here, so the check below finds no running process and
        // skips the kill.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) break;  // ended: port taken, or worse
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // waitpid returning 0 means the child still runs without answering; it is killed and reaped so
    // that no process outlives the failed try.
    if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
    return false;
}

// SIGTERM, then a blocking wait, so the server has ended and been reaped before the TempFolder
// member is destroyed.
PeerServer::~PeerServer() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

std::string PeerServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string PeerServer::requests() const {
    std::ifstream in(prefix_.path() + "logs/access.log", std::ios::binary);
    std::string log(std::istreambuf_iterator<char>(in), {});
    if (kind_ == Kind::python) return log;  // the request lines as they are
    // The combined format quotes the request line after the time: `... "GET /x HTTP/1.0" ...`.
    std::string lines;
    // For each nginx line this takes the text between the quote after the time's closing bracket
    // and the next quote: from `] "GET /a HTTP/1.1" 200` it takes "GET /a HTTP/1.1". The search
    // then goes on from that closing quote.
    for (std::size_t at = 0; (at = log.find("] \"", at)) != std::string::npos;) {
        at += 3;
        const auto end = log.find('"', at);
        if (end == std::string::npos) break;
        lines += log.substr(at, end - at) + "\n";
        at = end;
    }
    return lines;
}

}  // namespace karvelo::testing
