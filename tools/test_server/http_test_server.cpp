// A small HTTP server on 127.0.0.1 for the download client's tests. It serves the files of a
// folder (the setup program, its signature, the counter's data file) and answers the counter
// script, and misbehaves on demand.
//
// Usage: karvelo-test-server ROOT [LOG [SIGNING_KEY]]
//   Listens on a free port and prints it as the first line on stdout. Every request line is
//   appended to LOG. Ends when stdin is closed (the test that started it ends). With a
//   private P-256 key (PEM), a request for "NAME.sig" that names no file of its own is
//   answered with a fresh signature of NAME (raw r || s over SHA-256), as the release build
//   makes them; a .sig file that exists is served as it is (a wrong one, for instance).
//
// A path may start with "/~mode[,mode...]/" to misbehave for that request:
//   quiet         accept, read the request, never answer
//   quiet-get     answer HEAD, leave GET unanswered
//   header-only   GET: send the header, then close
//   stall         GET: send the header and half the body, then send nothing more
//   close-early   GET: send the header and half the body, then close
//   no-length     no Content-Length line
//   no-date       no Last-Modified line
//   lower         header names in lower case
//   two-lengths   a wrong Content-Length line first, the right one second
//   huge          Content-Length 4294967296
//   over-cap      Content-Length 67108865, one byte above the client's 64 MB
//   no-blank      no empty line after the header
//   slow          the body in small pieces with pauses (for cancelling a transfer)
//   get-404       answer HEAD as usual, GET with "404 Not Found" and the file as its body
//   surplus       GET: one megabyte more after the announced body
//   drip          GET: the whole answer one byte every 50 ms
//   drip-head     HEAD: the header one byte every 50 ms
//   pieces        the header one line at a time, 20 ms apart, then the body
// A missing file gets a 404 page with a Content-Length. "/dlct/count.php" is the counter
// script: it answers "OK".
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ecdsa.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::string root;
std::string logPath;
std::mutex logMutex;
EVP_PKEY* signingKey = nullptr;

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The detached signature of `data`: ECDSA P-256 over SHA-256, as the 64 bytes r || s.
std::string signatureOf(const std::string& data) {
    std::string result;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    std::size_t size = 0;
    if (context && EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, signingKey) == 1 &&
        EVP_DigestSign(context, nullptr, &size, reinterpret_cast<const unsigned char*>(data.data()),
                       data.size()) == 1) {
        std::string der(size, '\0');
        auto* out = reinterpret_cast<unsigned char*>(der.data());
        if (EVP_DigestSign(context, out, &size, reinterpret_cast<const unsigned char*>(data.data()),
                           data.size()) == 1) {
            const unsigned char* in = out;
            if (ECDSA_SIG* sig = d2i_ECDSA_SIG(nullptr, &in, static_cast<long>(size))) {
                result.assign(64, '\0');
                auto* raw = reinterpret_cast<unsigned char*>(result.data());
                BN_bn2binpad(ECDSA_SIG_get0_r(sig), raw, 32);
                BN_bn2binpad(ECDSA_SIG_get0_s(sig), raw + 32, 32);
                ECDSA_SIG_free(sig);
            }
        }
    }
    EVP_MD_CTX_free(context);
    return result;
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool sendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Waits until the client goes away (or two minutes pass), reading and dropping what it sends.
void holdUntilClosed(int fd) {
    char scrap[512];
    for (int i = 0; i < 1200; ++i) {
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, 100) > 0 && ::recv(fd, scrap, sizeof scrap, 0) <= 0) return;
    }
}

std::string httpDate(std::time_t t) {
    char text[64];
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &tm);
    return text;
}

std::string readRequest(int fd) {
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, 10000) <= 0) break;
        const ssize_t count = ::recv(fd, buffer, sizeof buffer, 0);
        if (count <= 0) break;
        request.append(buffer, static_cast<std::size_t>(count));
    }
    return request;
}

void serve(int fd) {
    const std::string request = readRequest(fd);
    const std::string firstLine = request.substr(0, request.find("\r\n"));
    if (!logPath.empty()) {
        std::lock_guard lock(logMutex);
        std::ofstream(logPath, std::ios::app) << firstLine << "\n";
    }
    std::istringstream words(firstLine);
    std::string method, target;
    words >> method >> target;
    const bool head = method == "HEAD";
    // The download sends the absolute address in its request line.
    if (const auto scheme = target.find("://"); scheme != std::string::npos) {
        const auto slash = target.find('/', scheme + 3);
        target = slash == std::string::npos ? "/" : target.substr(slash);
    }
    std::set<std::string> modes;
    if (target.rfind("/~", 0) == 0) {
        const auto end = target.find('/', 2);
        std::string list = target.substr(2, end == std::string::npos ? std::string::npos : end - 2);
        target = end == std::string::npos ? "/" : target.substr(end);
        std::istringstream names(list);
        for (std::string name; std::getline(names, name, ',');) modes.insert(name);
    }
    const auto has = [&modes](const char* name) { return modes.count(name) != 0; };
    if (has("quiet") || (has("quiet-get") && !head)) {
        holdUntilClosed(fd);
        return;
    }

    std::string status = has("get-404") && !head ? "404 Not Found" : "200 OK";
    std::string body;
    // A plain GET of a file streams it from the disk; the other answers need it in memory.
    std::string streamed;
    std::size_t size = 0;
    std::time_t modified = std::time(nullptr);
    const std::string path = target.substr(0, target.find('?'));
    const bool whole = !head && (has("header-only") || has("stall") || has("close-early") ||
                                 has("slow") || has("drip") || has("pieces"));
    const std::string signed_ = path.size() > 4 && path.ends_with(".sig")
                                    ? root + path.substr(0, path.size() - 4)
                                    : std::string();
    if (path == "/dlct/count.php") {
        body = "OK";
        size = body.size();
    } else if (signingKey && !signed_.empty() && path.find("..") == std::string::npos &&
               !isRegularFile(root + path) && isRegularFile(signed_)) {
        body = signatureOf(readWholeFile(signed_));
        size = body.size();
    } else {
        struct stat info {};
        const std::string file = root + path;
        if (path.find("..") == std::string::npos && ::stat(file.c_str(), &info) == 0 &&
            S_ISREG(info.st_mode)) {
            size = static_cast<std::size_t>(info.st_size);
            modified = info.st_mtime;
            if (whole) {
                std::ifstream in(file, std::ios::binary);
                body.resize(size);
                in.read(body.data(), static_cast<std::streamsize>(size));
                body.resize(static_cast<std::size_t>(in.gcount()));
            } else if (!head) {
                streamed = file;
            }
        } else {
            status = "404 Not Found";
            body =
                "<html><head><title>404 Not Found</title></head><body><h1>Not "
                "Found</h1></body></html>\n";
            size = body.size();
        }
    }

    const bool lower = has("lower");
    const auto line = [lower](std::string name, const std::string& value) {
        if (lower) {
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return name + ": " + value + "\r\n";
    };
    std::string header = "HTTP/1.1 " + status + "\r\n";
    header += line("Date", httpDate(std::time(nullptr)));
    header += line("Server", "karvelo-test-server");
    if (!has("no-date")) header += line("Last-Modified", httpDate(modified));
    if (has("two-lengths")) header += line("Content-Length", "1");
    if (has("huge")) {
        header += line("Content-Length", "4294967296");
    } else if (has("over-cap")) {
        header += line("Content-Length", "67108865");
    } else if (!has("no-length")) {
        header += line("Content-Length", std::to_string(size));
    }
    header += line("Content-Type", "application/octet-stream");
    header += line("Connection", "close");
    if (!has("no-blank")) header += "\r\n";

    if (has("pieces")) {
        for (std::size_t at = 0; at < header.size();) {
            const std::size_t end = std::min(header.find("\r\n", at) + 2, header.size());
            if (!sendAll(fd, std::string_view(header).substr(at, end - at))) return;
            at = end;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!head) sendAll(fd, body);
        return;
    }
    if ((has("drip") && !head) || (has("drip-head") && head)) {
        const std::string answer = head ? header : header + body;
        for (const char c : answer) {
            if (!sendAll(fd, std::string_view(&c, 1))) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return;
    }
    if (head || has("header-only")) {
        sendAll(fd, header);
        return;
    }
    if (has("stall") || has("close-early")) {
        sendAll(fd, header + body.substr(0, body.size() / 2));
        if (has("stall")) holdUntilClosed(fd);
        return;
    }
    if (has("slow")) {
        if (!sendAll(fd, header)) return;
        for (std::size_t at = 0; at < body.size(); at += 1024) {
            if (!sendAll(fd, std::string_view(body).substr(at, 1024))) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return;
    }
    if (!sendAll(fd, header)) return;
    if (streamed.empty()) {
        sendAll(fd, body);
    } else {
        std::ifstream in(streamed, std::ios::binary);
        std::string piece(65536, '\0');
        while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) ||
               in.gcount() > 0) {
            const auto count = static_cast<std::size_t>(in.gcount());
            if (!sendAll(fd, std::string_view(piece).substr(0, count))) return;
        }
    }
    if (has("surplus")) sendAll(fd, std::string(1024 * 1024, 'x'));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: karvelo-test-server ROOT [LOG [SIGNING_KEY]]\n";
        return 2;
    }
    root = argv[1];
    if (!root.empty() && root.back() == '/') root.pop_back();
    if (argc > 2) logPath = argv[2];
    if (argc > 3) {
        FILE* key = std::fopen(argv[3], "r");
        signingKey = key ? PEM_read_PrivateKey(key, nullptr, nullptr, nullptr) : nullptr;
        if (key) std::fclose(key);
        if (!signingKey) {
            std::cerr << "karvelo-test-server: cannot read the signing key " << argv[3] << "\n";
            return 1;
        }
    }

    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener, 64) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        std::perror("karvelo-test-server");
        return 1;
    }
    std::cout << ntohs(address.sin_port) << std::endl;

    // The test that started the server holds its stdin; when the test ends, so does the server.
    std::thread([] {
        char scrap[64];
        while (::read(0, scrap, sizeof scrap) > 0) {
        }
        std::_Exit(0);
    }).detach();

    for (;;) {
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::thread([fd] {
            serve(fd);
            ::shutdown(fd, SHUT_WR);
            ::close(fd);
        }).detach();
    }
}
