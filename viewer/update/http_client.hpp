#pragma once
// The viewer's HTTP client: the header request for a file and the download of a file into
// the user's temporary folder, on TCP connections of its own.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "common/clock.hpp"
#include "common/file_system.hpp"
#include "viewer/update/download_progress.hpp"
#include "viewer/update/network.hpp"

namespace karvelo {

// The file name that selects a download without any window (the counter's data file).
inline constexpr std::string_view kCounterFileName = "dlctfile.txt";
// The animated picture the progress window falls back to; written for every windowed download.
inline constexpr std::string_view kFallbackPictureName = "pc_fileload.gif";
// The largest file the client takes. A setup program is a few megabytes; a larger
// Content-Length is a broken or hostile answer and is refused before anything is allocated.
inline constexpr std::int64_t kMaxDownloadBytes = 64 * 1024 * 1024;
inline constexpr std::size_t kChunkBytes = 4096;
// Room a memory fetch gives the response header beside its body.
inline constexpr std::int64_t kMaxHeaderBytes = 8192;

// Time limits in milliseconds.
struct HttpLimits {
    std::uint32_t downloadHeader = 20000;  // header request of a download
    std::uint32_t counterScript = 10000;   // the counter's registration request
    std::uint32_t sendRetry = 30000;       // retrying a header request's send, every 50 ms
    std::uint32_t answer = 30000;          // a header request's wait for its answer
    std::uint32_t connect = 20000;         // connecting for a download
    std::uint32_t idle = 20000;            // a download without any data
    // The whole of a fetch without a window (the counter file, the signature), from its
    // start to its last byte: a server sending one byte now and then cannot hold the viewer.
    std::uint32_t smallFetch = 20000;
};

enum class BufferKind { response, chunk, body };

// Starts a worker thread; a thread that is not joinable means it could not be started.
using WorkerStarter = std::function<std::thread(std::function<void()>)>;
// Says whether a download may hold a buffer of that many bytes; the default allows what the
// cap allows (the response may hold the header and a little more than the file).
using BufferGrant = std::function<bool(BufferKind, std::int64_t bytes)>;

// Everything a download works with; one download at a time.
struct HttpContext {
    Network& network;
    FileSystem& files;
    Clock& clock;
    std::string tempFolder;                // ends in the path separator
    DownloadProgress* progress = nullptr;  // the window; none means it cannot be opened
    std::string fallbackPicture;           // bytes of kFallbackPictureName
    HttpLimits limits{};
    WorkerStarter startWorker{};  // empty: a std::thread
    BufferGrant grant{};          // empty: within kMaxDownloadBytes
};

struct DownloadRequest {
    std::string url;             // "http://" + host [+ ":" + port] + "/" + path
    std::string counterDataUrl;  // both counter addresses given: the counter is consulted
    std::string counterScriptUrl;
    std::string fileName;  // in the temporary folder; kCounterFileName: no window
    int fontSlot = 2;
    std::uintptr_t parentWindow = 0;
};

// A header request (HEAD) in a worker thread that the caller polls, so that a window can
// stay responsive while it waits. Stopping closes the worker's connection, which makes the
// worker end at once. The context's network must outlive the query's worker.
class HeaderQuery {
  public:
    explicit HeaderQuery(HttpContext& context);
    // Stops a worker that still runs and waits up to kStopWaitMs for it to end; a worker
    // still connecting then ends on its own later.
    ~HeaderQuery();
    static constexpr std::uint32_t kStopWaitMs = 500;
    HeaderQuery(const HeaderQuery&) = delete;
    HeaderQuery& operator=(const HeaderQuery&) = delete;

    // Starts the worker for `url`, its connection attempt bounded by `connectLimitMs`. False
    // when the worker could not be started.
    bool start(std::string_view url, std::uint32_t connectLimitMs);
    // Waits up to `ms` for the worker; true once it has ended (also when it never started).
    bool wait(std::uint32_t ms);
    void stop();
    // The header the worker left, at most 1023 bytes as received; empty on any failure and
    // after stop().
    std::string result();

    struct Shared;

  private:
    HttpContext& context_;
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

// The response header for a HEAD request of `url`, at most 1023 bytes as received; the
// empty text on any failure or when `limitMs` passed first.
std::string fetchHeader(HttpContext& context, std::string_view url, std::uint32_t limitMs);

// Downloads the file. Success: the Content-Length as text (with a window) or the empty
// text (without); failure: "#False <n>|<message>".
std::string downloadFile(HttpContext& context, const DownloadRequest& request);

// The body of `url`, fetched without any window straight into memory ("GET" as the download
// sends it, with the same time limits): only when the status line says 200 and the body fills
// the header's Content-Length of at most `maxBytes` (none reads as 0); nothing otherwise.
std::optional<std::string> fetchIntoMemory(HttpContext& context, std::string_view url,
                                           std::size_t maxBytes);

// A result text is a failure when it holds "#False" anywhere.
bool isFailure(std::string_view result);
// The message part of a failure: its second "|" field.
std::string failureMessage(std::string_view result);

// The failure texts, by number 1 to 18.
std::string failureText(int number);

namespace detail {
// The header request, telling apart a worker that could not be started (nothing).
std::optional<std::string> queryHeader(HttpContext& context, std::string_view url,
                                       std::uint32_t limitMs);
}  // namespace detail

}  // namespace karvelo
