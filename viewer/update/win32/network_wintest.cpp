// The Winsock adapter and the client on it, against a loopback server run by the test.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "common/testing/memory_file_system.hpp"
#include "common/win32/window_helpers.hpp"
#include "viewer/update/http_client.hpp"
#include "viewer/update/testing/loopback_server_win32.hpp"

namespace karvelo {
namespace {

using testing::LoopbackServer;

// Builds a binary body of 30000 bytes. Because 13 is odd, i * 13 taken as a byte runs through all
// 256 values, zero, CR and LF included. For example, i = 20 gives 260, which becomes 4.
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
    // rfind from position 0 can only match at the start, so this checks that the header begins
    // with the status line.
    EXPECT_EQ(header.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);

    DownloadRequest request;
    request.url = server.url("/dlct.txt");
    request.fileName = "dlctfile.txt";
    // The empty text is the success answer, and the saved file must equal the body byte for byte.
    EXPECT_EQ(downloadFile(context, request), "");
    EXPECT_EQ(files.file("C:\\Temp\\dlctfile.txt"), body);
}

TEST(WinsockNetwork, StopWakesAWaitingReceiveAndTimeOutsAreKept) {
    LoopbackServer silent("");
    auto network = makeSystemNetwork();
    auto connection =
        network->connect("127.0.0.1", static_cast<std::uint16_t>(silent.port()), 2000);
    ASSERT_TRUE(connection);
    // The request is 18 bytes and is sent whole.
    EXPECT_EQ(connection->send("GET / HTTP/1.0\r\n\r\n"), 18);
    // The silent server never answers, so a short wait ends in a time-out, not a failure.
    EXPECT_EQ(connection->waitReadable(200), Readable::timeout);

    const auto start = std::chrono::steady_clock::now();
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        connection->stop();
    });
    char buffer[64];
    // receive waits without a limit, so only the stop from the other thread can end it; the 5
    // second bound below shows that it did.
    EXPECT_LE(connection->receive(buffer), 0);
    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // After stop(), every wait fails at once, even with time left.
    EXPECT_EQ(connection->waitReadable(100), Readable::failed);
}

TEST(WinsockNetwork, HeaderWorkerPastItsLimitIsStopped) {
    LoopbackServer silent("");
    auto network = makeSystemNetwork();
    auto clock = makeSystemClock();
    testing::MemoryFileSystem files;
    HttpContext context{*network, files, *clock, "C:\\Temp\\", nullptr, {}};
    const auto start = std::chrono::steady_clock::now();
    // The worker is stopped at its 600 ms limit and yields the empty header. The run must take at
    // least that long and well under 2 seconds.
    EXPECT_EQ(fetchHeader(context, silent.url("/setup_karvelo.exe"), 600), "");
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(600));
    EXPECT_LT(took, std::chrono::milliseconds(2000));
}

// A dripping server keeps a fetch on the window thread busy for seconds; with the message
// pump as the network's wait hook the thread's window answers WM_NULL throughout.
TEST(WinsockNetwork, WindowAnswersWhileItsThreadWaitsForADrippingServer) {
    LoopbackServer dripping("HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\n" + std::string(40, 'x'),
                            std::chrono::milliseconds(40));
    const HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(window);
    auto network = makeSystemNetwork();
    // Each network wait calls this pump, so the window's messages are handled during the download
    // on this same thread.
    network->setWaitHook([] { win32::pumpMessages(0); });
    auto clock = makeSystemClock();
    testing::MemoryFileSystem files;
    files.addFolder("C:\\Temp\\");
    HttpContext context{*network, files, *clock, "C:\\Temp\\", nullptr, {}};

    std::atomic<bool> fetching{true};
    std::atomic<bool> askerEnded{false};
    std::atomic<int> asked{0}, unanswered{0};
    std::thread asker([&] {
        // Sets askerEnded when the thread's function ends by any path; the pump below waits for
        // that flag.
        struct Ended {
            std::atomic<bool>& flag;
            ~Ended() { flag = true; }
        } ended{askerEnded};
        while (fetching) {
            DWORD_PTR result = 0;
            ++asked;
            // Each WM_NULL needs the window's thread to pump messages within 1000 ms, and while
            // downloadFile runs only the wait hook does so.
            if (!SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &result))
                ++unanswered;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    DownloadRequest request;
    request.url = dripping.url("/dlct.txt");
    request.fileName = "dlctfile.txt";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(downloadFile(context, request), "");
    const auto took = std::chrono::steady_clock::now() - start;
    fetching = false;
    // The last question may still wait for its answer.
    win32::pumpFor(5000, nullptr, [&] { return askerEnded.load(); });
    asker.join();
    // Over 2 seconds of fetching and more than 10 questions, every one answered, show that the
    // hook pumped throughout.
    EXPECT_GT(took, std::chrono::seconds(2));  // the server took its time
    EXPECT_GT(asked, 10);
    EXPECT_EQ(unanswered, 0);
    EXPECT_EQ(files.file("C:\\Temp\\dlctfile.txt"), std::string(40, 'x'));
    DestroyWindow(window);
}

TEST(WinsockNetwork, RefusedConnectionAndUnknownHostFail) {
    auto network = makeSystemNetwork();
    int port = 0;
    {
        // The server is gone after this scope, so its port refuses the connection.
        LoopbackServer gone("x");
        port = gone.port();
    }
    EXPECT_FALSE(network->connect("127.0.0.1", static_cast<std::uint16_t>(port), 2000));
    // An empty host fails before any socket is made.
    EXPECT_FALSE(network->connect("", 80, 2000));
}

}  // namespace
}  // namespace karvelo
