// The Winsock adapter and the client on it, against a loopback server run by the test.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "common/testing/memory_file_system.hpp"
#include "viewer/update/http_client.hpp"
#include "viewer/update/testing/loopback_server_win32.hpp"

namespace karvelo {
namespace {

using testing::LoopbackServer;

std::string fileBytes() {
    std::string bytes;
    for (int i = 0; i < 30000; ++i) bytes += static_cast<char>(i * 13);
    return bytes;
}

TEST(WinsockNetwork, DownloadsFromALoopbackServer) {
    const std::string body = fileBytes();
    LoopbackServer server(
        "HTTP/1.1 200 OK\r\nLast-Modified: Thu, 27 Dec 2012 10:11:12 GMT\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body);
    auto network = makeSystemNetwork();
    auto clock = makeSystemClock();
    testing::MemoryFileSystem files;
    files.addFolder("C:\\Temp\\");
    HttpContext context{*network, files, *clock, "C:\\Temp\\", nullptr, {}};

    const std::string header = fetchHeader(context, server.url("/setup_karvelo.exe"), 5000);
    EXPECT_EQ(header.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);

    DownloadRequest request;
    request.url = server.url("/dlct.txt");
    request.fileName = "dlctfile.txt";
    EXPECT_EQ(downloadFile(context, request), "");
    EXPECT_EQ(files.file("C:\\Temp\\dlctfile.txt"), body);
}

TEST(WinsockNetwork, StopWakesAWaitingReceiveAndTimeOutsAreKept) {
    LoopbackServer silent("");
    auto network = makeSystemNetwork();
    auto connection =
        network->connect("127.0.0.1", static_cast<std::uint16_t>(silent.port()), 2000);
    ASSERT_TRUE(connection);
    EXPECT_EQ(connection->send("GET / HTTP/1.0\r\n\r\n"), 18);
    EXPECT_EQ(connection->waitReadable(200), Readable::timeout);

    const auto start = std::chrono::steady_clock::now();
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        connection->stop();
    });
    char buffer[64];
    EXPECT_LE(connection->receive(buffer), 0);
    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(connection->waitReadable(100), Readable::failed);
}

TEST(WinsockNetwork, HeaderWorkerPastItsLimitIsStopped) {
    LoopbackServer silent("");
    auto network = makeSystemNetwork();
    auto clock = makeSystemClock();
    testing::MemoryFileSystem files;
    HttpContext context{*network, files, *clock, "C:\\Temp\\", nullptr, {}};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(fetchHeader(context, silent.url("/setup_karvelo.exe"), 600), "");
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(600));
    EXPECT_LT(took, std::chrono::milliseconds(2000));
}

TEST(WinsockNetwork, RefusedConnectionAndUnknownHostFail) {
    auto network = makeSystemNetwork();
    int port = 0;
    {
        LoopbackServer gone("x");
        port = gone.port();
    }
    EXPECT_FALSE(network->connect("127.0.0.1", static_cast<std::uint16_t>(port), 2000));
    EXPECT_FALSE(network->connect("", 80, 2000));
}

}  // namespace
}  // namespace karvelo
