/*
 * Implements the console output streams with a stream buffer that collects up to 64 KB of text and
 * hands it to its handle when the buffer is full, on sync and on destruction. The way of writing
 * is chosen once, at construction. A console handle gets the bytes converted from code page 1252
 * to UTF-16 and written with WriteConsoleW. Any other handle (file, pipe, null or invalid) gets
 * the bytes unchanged through WriteFile. standardOutput and standardError each build one such
 * buffer on first use and keep it, with its stream, until the process ends.
 */
#include <windows.h>

#include <string>

#include "tools/console_output.hpp"
#include "tools/win32/handle_stream.hpp"

namespace karvelo {
namespace {

constexpr UINT kAnsiCodePage = 1252;

class HandleStreamBuf final : public std::streambuf {
  public:
    explicit HandleStreamBuf(HANDLE handle) : handle_(handle) {
        DWORD mode = 0;
        // GetConsoleMode succeeds only on a console handle, so a redirected file or pipe gets
        // bytes; a null or invalid handle is never passed to it.
        const bool console =
            handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE && GetConsoleMode(handle_, &mode);
        wide_ = chooseConsoleWrite(console) == ConsoleWrite::Wide;
        setp(buffer_, buffer_ + sizeof buffer_);
    }
    // Flushes whatever is left, so text written without an explicit flush still reaches the
    // handle.
    ~HandleStreamBuf() override { sync(); }

  protected:
    // Runs when the buffer is full: it empties the buffer first, then stores c as the first byte
    // of the fresh buffer; eof only flushes.
    int_type overflow(int_type c) override {
        if (!flushBuffer()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return flushBuffer() ? 0 : -1; }

  private:
    bool flushBuffer() {
        const std::size_t n = static_cast<std::size_t>(pptr() - pbase());
        // The buffer is reset even when the write fails, so the failed bytes are dropped rather
        // than tried again.
        const bool ok = n == 0 || (wide_ ? writeWide(pbase(), n) : writeBytes(pbase(), n));
        setp(buffer_, buffer_ + sizeof buffer_);
        return ok;
    }

    bool writeBytes(const char* p, std::size_t n) {
        while (n > 0) {
            DWORD done = 0;
            // A write that reports zero bytes would loop forever, so making no progress counts as
            // failure.
            if (!WriteFile(handle_, p, static_cast<DWORD>(n), &done, nullptr) || done == 0)
                return false;
            p += done;
            n -= done;
        }
        return true;
    }

    // n is at most the buffer's size, so it fits an int.
    bool writeWide(const char* p, std::size_t n) {
        // The first call only measures the UTF-16 length; the second converts into a string of
        // exactly that size.
        const int count = MultiByteToWideChar(kAnsiCodePage, 0, p, static_cast<int>(n), nullptr, 0);
        if (count <= 0) return false;
        std::wstring wide(static_cast<std::size_t>(count), L'\0');
        MultiByteToWideChar(kAnsiCodePage, 0, p, static_cast<int>(n), wide.data(), count);
        const wchar_t* q = wide.data();
        DWORD left = static_cast<DWORD>(count);
        while (left > 0) {
            DWORD done = 0;
            if (!WriteConsoleW(handle_, q, left, &done, nullptr) || done == 0) return false;
            q += done;
            left -= done;
        }
        return true;
    }

    HANDLE handle_;
    bool wide_ = false;
    char buffer_[64 * 1024];
};

}  // namespace

std::unique_ptr<std::streambuf> makeHandleStreamBuf(HANDLE handle) {
    return std::make_unique<HandleStreamBuf>(handle);
}

std::ostream& standardOutput() {
    // Function-local statics are built on the first call. The buffer is constructed before the
    // stream, so the stream is destroyed first and never outlives its buffer.
    static const auto buffer = makeHandleStreamBuf(GetStdHandle(STD_OUTPUT_HANDLE));
    static std::ostream stream(buffer.get());
    return stream;
}

std::ostream& standardError() {
    static const auto buffer = makeHandleStreamBuf(GetStdHandle(STD_ERROR_HANDLE));
    static std::ostream stream(buffer.get());
    return stream;
}

}  // namespace karvelo
