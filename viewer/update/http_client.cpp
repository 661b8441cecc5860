#include "viewer/update/http_client.hpp"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>

#include "viewer/update/download_counter.hpp"
#include "viewer/update/http_text.hpp"

namespace karvelo {
namespace {

constexpr std::string_view kFailureMessages[] = {
    "Anfrage Counter fehlgeschlagen",
    "Fehler beim Lesen der Zählerdatei: \r",
    "Zähler ID nicht gefunden: ",
    "Zeitüberlauf beim Lesen des Headers.",
    "Der Header ist leer.",
    "Die Dateigröße ist NULL",
    "Downloadfenster nicht geöffnet.",
    "Abbruch durch Benutzer",
    "Keine Netzwerkverbindung aufgebaut",
    "Speicher nicht adressiert",
    "Puffer nicht adressiert",
    "Datenblock nicht hinzugefügt",
    "Download / Update abgebrochen",
    "Timeout beim Lesen vom Server",
    "Timeout oder Benutzerabbruch",
    "Abbruch durch Benutzer",
    "Datei konnte nicht gespeichert werden",
    "Allgemeiner Fehler beim Download",
};

}  // namespace

// What the header worker and the waiting caller share. The caller may stop the worker's
// connection while the worker still uses it, so the connection is published under the lock
// and withdrawn before it is closed.
struct HeaderQuery::Shared {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool stopped = false;
    Connection* connection = nullptr;
    std::string result;

    void stop() {
        std::lock_guard lock(mutex);
        stopped = true;
        result.clear();
        if (connection) connection->stop();
    }
    bool isStopped() {
        std::lock_guard lock(mutex);
        return stopped;
    }
};

namespace {

void sleepMs(std::uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string runHeaderRequest(HeaderQuery::Shared& query, Network& network, const UrlParts& url,
                             const HttpLimits& limits, std::uint32_t connectLimit) {
    auto connection = network.connect(url.host, url.port, connectLimit);
    if (!connection) return {};
    {
        std::lock_guard lock(query.mutex);
        if (query.stopped) return {};
        query.connection = connection.get();
    }
    struct Withdraw {
        HeaderQuery::Shared& query;
        ~Withdraw() {
            std::lock_guard lock(query.mutex);
            query.connection = nullptr;
        }
    } withdraw{query};

    const std::string request =
        "HEAD /" + url.path + " HTTP/1.1\r\nAccept: */*\r\nHost: " + url.host + "\r\n\r\n";
    std::string_view rest = request;
    for (std::uint32_t waited = 0; !rest.empty();) {
        const int sent = connection->send(rest);
        if (sent < 0 || query.isStopped()) return {};
        rest.remove_prefix(static_cast<std::size_t>(sent));
        if (rest.empty()) break;
        if (waited >= limits.sendRetry) return {};
        sleepMs(50);
        waited += 50;
    }
    // The header may come in several pieces (a server writing its status line and each field
    // on their own, a proxy between): read until the blank line that ends it, the server's
    // end of the connection, or the header's limit.
    std::string header;
    char buffer[1024];
    for (std::uint32_t waited = 0;;) {
        const Readable state = connection->waitReadable(100);
        if (state == Readable::failed || query.isStopped()) return {};
        if (state == Readable::timeout) {
            waited += 100;
            if (waited >= limits.answer) return {};
            continue;
        }
        const int count = connection->receive(buffer);
        if (count < 0 || query.isStopped()) return {};
        if (count == 0) break;  // the server's end: what came is the answer
        header.append(buffer, static_cast<std::size_t>(count));
        if (header.find("\r\n\r\n") != std::string::npos || header.size() >= kMaxHeaderBytes) break;
    }
    return header;
}

std::thread startThread(HttpContext& context, std::function<void()> work) {
    if (context.startWorker) return context.startWorker(std::move(work));
    try {
        return std::thread(std::move(work));
    } catch (const std::system_error&) {
        return {};
    }
}

bool granted(HttpContext& context, BufferKind kind, std::int64_t bytes) {
    if (context.grant) return context.grant(kind, bytes);
    return bytes <= kMaxDownloadBytes + static_cast<std::int64_t>(kChunkBytes) + kMaxHeaderBytes;
}

enum class ReceiveEnd { complete, refused, cancelled, idle };

// True when the response's first line is a status line "HTTP/x.y 200", with or without its
// reason phrase.
bool statusIsOk(std::string_view response) {
    const std::string_view status = response.substr(0, response.find("\r\n"));
    const auto code = status.find(' ');
    return status.rfind("HTTP/", 0) == 0 && code != std::string_view::npos &&
           status.substr(code + 1, 3) == "200" &&
           (status.size() == code + 4 || status[code + 4] == ' ');
}

// Sends "GET <url> HTTP/1.0" and reads the whole response into `response` (which the caller
// may have reserved) until the server closes the connection. `mayGrow` is asked before the
// response grows to a new total; bytes beyond `keepAtMost` are read but not kept, so that a
// server sending more than it announced cannot make the buffer grow past its reserve.
// `window`, when there is one, shows the progress and may cancel. The data phase's duration
// is left in `transferMs`.
ReceiveEnd receiveResponse(HttpContext& context, Connection& connection, std::string_view url,
                           DownloadProgress* window,
                           const std::function<bool(std::int64_t)>& mayGrow, std::string& response,
                           std::uint32_t& transferMs,
                           std::int64_t keepAtMost = std::numeric_limits<std::int64_t>::max(),
                           std::optional<std::uint32_t> deadline = std::nullopt) {
    Clock& clock = context.clock;
    // Past the deadline (a tick count) the fetch ends as one without data.
    const auto late = [&clock, deadline] {
        return deadline && static_cast<std::int32_t>(clock.tickCount() - *deadline) > 0;
    };
    const HttpLimits& limits = context.limits;
    const std::string request = "GET " + std::string(url) + " HTTP/1.0\r\n\r\n";
    std::string_view rest = request;
    while (!rest.empty()) {
        const int sent = connection.send(rest);
        if (sent < 0) break;  // the wait below then finds no answer
        rest.remove_prefix(static_cast<std::size_t>(sent));
        if (sent == 0) sleepMs(10);
    }
    std::uint32_t lastData = clock.tickCount();
    std::uint32_t idle = 0;
    bool answered = false;
    for (;;) {
        const Readable state = connection.waitReadable(100);
        if (state != Readable::timeout) {
            answered = true;
            break;
        }
        idle = clock.tickCount() - lastData;
        if (idle > limits.idle) break;
        if (late()) return ReceiveEnd::idle;
    }

    bool cancelled = false;
    std::int64_t received = 0;
    if (answered) {
        const std::uint32_t dataStart = clock.tickCount();
        if (window) window->resetAnimation();
        char chunk[kChunkBytes];
        // A chunk may take as long as the idle limit, counted from half a second before its
        // read starts.
        const std::uint32_t chunkLimit = limits.idle > 500 ? limits.idle - 500 : limits.idle;
        for (;;) {
            int count = 0;
            const std::uint32_t wait =
                deadline ? std::min<std::uint32_t>(
                               chunkLimit,
                               std::max<std::int32_t>(
                                   static_cast<std::int32_t>(*deadline - clock.tickCount()), 0) +
                                   1)
                         : chunkLimit;
            if (connection.waitReadable(wait) == Readable::timeout) {
                if (late()) {
                    connection.stop();
                    return ReceiveEnd::idle;
                }
                connection.stop();
                // Without a window nobody can acknowledge the disturbance: the step simply
                // read nothing.
                if (window) window->showDisturbance();
            } else {
                count = connection.receive(chunk);
            }
            if (window) {
                window->advanceAnimation();
                if (window->takeEventClosed()) cancelled = true;
            }
            if (count > 0) {
                lastData = clock.tickCount();
                const std::int64_t size = static_cast<std::int64_t>(response.size());
                const std::int64_t kept = std::clamp<std::int64_t>(keepAtMost - size, 0, count);
                if (kept > 0) {
                    if (!mayGrow(size + kept)) return ReceiveEnd::refused;
                    response.append(chunk, static_cast<std::size_t>(kept));
                }
                received += count;
                if (window) window->showTransferProgress(received);
            }
            idle = clock.tickCount() - lastData;
            transferMs = clock.tickCount() - dataStart;
            if (count <= 0 || cancelled) break;
            if (late()) {
                connection.stop();
                return ReceiveEnd::idle;
            }
        }
    }
    if (cancelled) return ReceiveEnd::cancelled;
    if (idle > limits.idle) return ReceiveEnd::idle;
    return ReceiveEnd::complete;
}

// One download's state. Whatever the exit, the destructor closes the window if it is open
// and removes the picture; the connection and the buffers go with the object.
class Download {
  public:
    Download(HttpContext& context, const DownloadRequest& request)
        : context_(context),
          request_(request),
          windowless_(request.fileName == kCounterFileName),
          target_(context.tempFolder + request.fileName),
          picture_(context.tempFolder + std::string(kFallbackPictureName)) {}

    ~Download() {
        if (windowOpen_) context_.progress->closeProgressWindow();
        // The window deletes the picture when it closes; this covers the exits before it opened.
        if (!windowless_) context_.files.deleteFile(picture_);
    }

    std::string run();

  private:
    std::optional<std::string> receive();
    std::string save(std::string_view body);

    HttpContext& context_;
    const DownloadRequest& request_;
    const bool windowless_;
    const std::string target_;
    const std::string picture_;
    DownloadProgress* window_ = nullptr;
    bool windowOpen_ = false;
    std::unique_ptr<Connection> connection_;
    std::int64_t contentLength_ = 0;
    std::int64_t reserved_ = 0;  // the response's buffer; nothing beyond it is kept
    std::uint32_t started_ = 0;  // tick count at the start of the file's own requests
    std::string response_;
    std::uint32_t transferMs_ = 0;
};

std::string Download::run() {
    context_.files.deleteFile(target_);
    if (!windowless_) context_.files.writeFile(picture_, context_.fallbackPicture);

    std::string counterText;
    if (!request_.counterDataUrl.empty() && !request_.counterScriptUrl.empty()) {
        counterText =
            readDownloadCounter(context_, request_.counterDataUrl, request_.counterScriptUrl);
        if (isFailure(counterText)) return counterText;
    }

    started_ = context_.clock.tickCount();
    const std::uint32_t headerLimit =
        windowless_ ? std::min(context_.limits.downloadHeader, context_.limits.smallFetch)
                    : context_.limits.downloadHeader;
    const auto header = detail::queryHeader(context_, request_.url, headerLimit);
    if (!header) return failureText(4);
    if (header->empty()) return failureText(5);
    contentLength_ = contentLengthOf(*header);
    if (contentLength_ < 1) return failureText(6);
    // Larger than the 32-bit counts of the transfer can hold, or than any setup file: refused
    // before a window opens or a byte is allocated.
    if (contentLength_ > kMaxDownloadBytes) return failureText(10);

    const UrlParts url = splitUrl(request_.url);
    if (!windowless_) {
        window_ = context_.progress;
        if (!window_ || !window_->openProgressWindow(request_.parentWindow, request_.fontSlot,
                                                     contentLength_, url.host, counterText)) {
            return failureText(7);
        }
        windowOpen_ = true;
        if (!window_->waitForStart()) return failureText(8);
    }

    // The port of the address serves the file as it served the header.
    connection_ = context_.network.connect(url.host, url.port, context_.limits.connect);
    if (!connection_) return failureText(9);
    // Reserved once with room for the header: a response that outgrew its buffer by the
    // header's few hundred bytes would be copied whole into one twice the size.
    reserved_ = contentLength_ + kMaxHeaderBytes;
    if (!granted(context_, BufferKind::response, reserved_)) return failureText(10);
    response_.reserve(static_cast<std::size_t>(reserved_));
    if (!granted(context_, BufferKind::chunk, kChunkBytes)) return failureText(11);

    if (auto failed = receive()) return *failed;
    // A redirect or an error page is no file, whatever its length: nothing is saved.
    if (!statusIsOk(response_)) return failureText(18);

    const auto headerEnd = response_.find("\r\n\r\n");
    // No blank line after the header, no body or less body than announced: nothing to save.
    if (headerEnd == std::string::npos) return failureText(18);
    const std::int64_t bodySize = static_cast<std::int64_t>(response_.size() - headerEnd - 4);
    if (bodySize < contentLength_ || !granted(context_, BufferKind::body, bodySize))
        return failureText(18);
    // The body is saved straight from the response: a copy would only hold the file twice.
    const std::string_view body = std::string_view(response_).substr(headerEnd + 4);

    if (window_) {
        window_->showCompletion(
            std::min<std::int64_t>(static_cast<std::int64_t>(response_.size()), contentLength_),
            std::max<std::uint32_t>(transferMs_, 1), contentLength_);
        if (!window_->waitForInstall()) return failureText(15);
    }
    return save(body);
}

std::optional<std::string> Download::receive() {
    const auto mayGrow = [this](std::int64_t total) {
        return granted(context_, BufferKind::response, total);
    };
    const ReceiveEnd end = receiveResponse(
        context_, *connection_, request_.url, window_, mayGrow, response_, transferMs_, reserved_,
        windowless_ ? std::optional<std::uint32_t>(started_ + context_.limits.smallFetch)
                    : std::nullopt);
    connection_.reset();
    switch (end) {
        case ReceiveEnd::complete:
            return std::nullopt;
        case ReceiveEnd::refused:
            return failureText(12);
        case ReceiveEnd::cancelled:
            return failureText(13);
        case ReceiveEnd::idle:
            return failureText(14);
    }
    return failureText(18);
}

std::string Download::save(std::string_view body) {
    auto writer = context_.files.createFile(target_);
    if (!writer) return failureText(17);
    if (window_) window_->showSaving(contentLength_);
    const std::string_view file = body.substr(0, static_cast<std::size_t>(contentLength_));
    // With a window the file goes out in chunks, so that its progress shows and "Abbruch" can
    // stop it; without one it goes out in one piece.
    const std::size_t block = window_ ? kChunkBytes : std::max<std::size_t>(file.size(), 1);
    bool stopped = false;
    bool written = true;
    for (std::size_t done = 0; done < file.size() && written && !stopped;) {
        const std::size_t piece = std::min(block, file.size() - done);
        written = writer->write(file.substr(done, piece));
        done += piece;
        if (window_ && window_->showSavingProgress(static_cast<std::int64_t>(done))) stopped = true;
    }
    if (stopped) {
        writer.reset();
        context_.files.deleteFile(target_);
        return failureText(16);
    }
    if (!written || !writer->commit()) return failureText(17);
    return windowless_ ? std::string() : std::to_string(contentLength_);
}

}  // namespace

std::string failureText(int number) {
    if (number < 1 || number > 18) return "#False";
    return "#False " + std::to_string(number) + "|" + std::string(kFailureMessages[number - 1]);
}

bool isFailure(std::string_view result) {
    return result.find("#False") != std::string_view::npos;
}

std::string failureMessage(std::string_view result) {
    const auto first = result.find('|');
    if (first == std::string_view::npos) return {};
    const auto second = result.find('|', first + 1);
    return std::string(
        result.substr(first + 1, second == std::string_view::npos ? second : second - first - 1));
}

HeaderQuery::HeaderQuery(HttpContext& context)
    : context_(context), shared_(std::make_shared<Shared>()) {}

HeaderQuery::~HeaderQuery() {
    if (!worker_.joinable()) return;
    stop();
    // A stopped worker ends at once, unless it is still resolving the host or connecting,
    // which nothing can cut short. The window that cancelled must not wait for that: such a
    // worker is left to end on its own, holding only the shared state and the network.
    if (wait(kStopWaitMs)) {
        worker_.join();
    } else {
        worker_.detach();
    }
}

bool HeaderQuery::start(std::string_view url, std::uint32_t connectLimitMs) {
    const UrlParts parts = splitUrl(url);
    Network& network = context_.network;
    const HttpLimits limits = context_.limits;
    std::shared_ptr<Shared> shared = shared_;
    worker_ = startThread(context_, [shared, &network, parts, limits, connectLimitMs] {
        std::string result = runHeaderRequest(*shared, network, parts, limits, connectLimitMs);
        std::lock_guard lock(shared->mutex);
        if (!shared->stopped) shared->result = std::move(result);
        shared->done = true;
        shared->finished.notify_all();
    });
    if (worker_.joinable()) return true;
    std::lock_guard lock(shared_->mutex);
    shared_->done = true;
    return false;
}

bool HeaderQuery::wait(std::uint32_t ms) {
    std::unique_lock lock(shared_->mutex);
    return shared_->finished.wait_for(lock, std::chrono::milliseconds(ms),
                                      [this] { return shared_->done; });
}

void HeaderQuery::stop() {
    shared_->stop();
}

std::string HeaderQuery::result() {
    std::lock_guard lock(shared_->mutex);
    return shared_->result;
}

namespace detail {

std::optional<std::string> queryHeader(HttpContext& context, std::string_view url,
                                       std::uint32_t limitMs) {
    HeaderQuery query(context);
    if (!query.start(url, limitMs)) return std::nullopt;
    const std::uint32_t start = context.clock.tickCount();
    for (;;) {
        const bool done = query.wait(kWaitSliceMs);
        context.network.whileWaiting();
        if (context.clock.tickCount() - start > limitMs) {
            // Past the limit the answer counts as none, even one that has just come.
            query.stop();
            return std::string();
        }
        if (done) return query.result();
    }
}

}  // namespace detail

std::string fetchHeader(HttpContext& context, std::string_view url, std::uint32_t limitMs) {
    return detail::queryHeader(context, url, limitMs).value_or(std::string());
}

std::optional<std::string> fetchIntoMemory(HttpContext& context, std::string_view url,
                                           std::size_t maxBytes) {
    const UrlParts parts = splitUrl(url);
    const std::uint32_t deadline = context.clock.tickCount() + context.limits.smallFetch;
    auto connection = context.network.connect(
        parts.host, parts.port, std::min(context.limits.connect, context.limits.smallFetch));
    if (!connection) return std::nullopt;
    // Room for the header as well; whatever the server sends beyond that is not read on.
    const std::int64_t cap = static_cast<std::int64_t>(maxBytes) + kMaxHeaderBytes;
    const auto mayGrow = [cap](std::int64_t total) { return total <= cap; };
    std::string response;
    response.reserve(static_cast<std::size_t>(cap));
    std::uint32_t transferMs = 0;
    if (receiveResponse(context, *connection, url, nullptr, mayGrow, response, transferMs,
                        std::numeric_limits<std::int64_t>::max(), deadline) != ReceiveEnd::complete)
        return std::nullopt;
    const auto headerEnd = response.find("\r\n\r\n");
    if (headerEnd == std::string::npos) return std::nullopt;
    const std::string_view header = std::string_view(response).substr(0, headerEnd + 2);
    if (!statusIsOk(header)) return std::nullopt;
    const std::int64_t length = contentLengthOf(header);
    const std::size_t bodySize = response.size() - headerEnd - 4;
    if (length < 0 || length > static_cast<std::int64_t>(maxBytes) ||
        static_cast<std::int64_t>(bodySize) < length)
        return std::nullopt;
    // The body moves to the front of the buffer it arrived in.
    response.erase(0, headerEnd + 4);
    response.resize(static_cast<std::size_t>(length));
    return response;
}

std::string downloadFile(HttpContext& context, const DownloadRequest& request) {
    Download download(context, request);
    return download.run();
}

}  // namespace karvelo
