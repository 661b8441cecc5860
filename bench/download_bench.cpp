// The download client beside curl: both fetch the same 20 MB file from the loopback test
// server in the same run, taking turns so that both meet the same load, each the best of
// several runs. The client runs in its windowless mode (header request, transfer, saving)
// and writes through the real file system, which flushes the file to the disk before it puts
// it in place; curl only writes. The client's fetch into memory shows the transfer alone.
//
//   download_bench [MEGABYTES]   (default 20)
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "common/testing/temp_folder.hpp"
#include "viewer/update/http_client.hpp"
#include "viewer/update/testing/test_server.hpp"

extern char** environ;

namespace {

constexpr int kRuns = 9;

double secondsOf(const std::function<bool()>& run) {
    const auto start = std::chrono::steady_clock::now();
    if (!run()) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool runCurl(const std::string& url, const std::string& out) {
    char* argv[] = {const_cast<char*>("curl"),
                    const_cast<char*>("-s"),
                    const_cast<char*>("-f"),
                    const_cast<char*>("-o"),
                    const_cast<char*>(out.c_str()),
                    const_cast<char*>(url.c_str()),
                    nullptr};
    pid_t pid = -1;
    int status = 0;
    return ::posix_spawnp(&pid, "curl", nullptr, nullptr, argv, environ) == 0 &&
           ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace karvelo;
    const long megabytes = argc > 1 ? std::atol(argv[1]) : 20;
    std::string file(static_cast<std::size_t>(megabytes) * 1024 * 1024, '\0');
    for (std::size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<char>((i * 131 + i / 8191) & 0xFF);

    testing::TestServer server(KARVELO_TEST_SERVER);
    server.putFile("big.bin", file);
    const std::string url = server.url("/big.bin");
    testing::TempFolder work;

    const auto network = makeSystemNetwork();
    const auto clock = makeSystemClock();
    const auto disk = makeSystemFileSystem();
    DownloadRequest request;
    request.url = url;
    request.fileName = kCounterFileName;  // the windowless mode
    HttpContext context{*network, *disk, *clock, work.path(), nullptr, {}};
    const auto download = [&] {
        return downloadFile(context, request).empty() &&
               fileSize(*disk, work.path() + std::string(kCounterFileName)) == file.size();
    };
    const auto transfer = [&] {
        const auto body = fetchIntoMemory(context, url, file.size());
        return body && body->size() == file.size();
    };
    const std::string curlOut = work.path() + "curl.bin";
    double ours = 1e9, oursTransfer = 1e9, curl = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        const double a = secondsOf(download), b = secondsOf(transfer),
                     c = secondsOf([&] { return runCurl(url, curlOut); });
        if (a < 0 || b < 0 || c < 0) {
            std::fprintf(stderr, "a download failed\n");
            return 1;
        }
        ours = std::min(ours, a);
        oursTransfer = std::min(oursTransfer, b);
        curl = std::min(curl, c);
    }
    const double mb = static_cast<double>(file.size()) / (1024.0 * 1024.0);
    std::printf("download of %.0f MB from the loopback test server, best of %d runs\n", mb, kRuns);
    std::printf("  client, saved to disk:    %8.1f MB/s  (%6.1f ms)\n", mb / ours, ours * 1000);
    std::printf("  client, transfer only:    %8.1f MB/s  (%6.1f ms)\n", mb / oursTransfer,
                oursTransfer * 1000);
    std::printf("  curl -o FILE:             %8.1f MB/s  (%6.1f ms)\n", mb / curl, curl * 1000);
    std::printf(
        "  ratio client/curl: %.0f %% (download saved to disk; target >= 50 %%), %.0f %% "
        "(transfer only)\n",
        100.0 * curl / ours, 100.0 * curl / oursTransfer);
    return 0;
}
