#pragma once
// The lines of a control's text file (alarm log or alarm-text file).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_system.hpp"

namespace karvelo {

// The positions of all line terminator bytes in data[from, to), at most kTerminatorWindow
// bytes, into `ends` (relative to `from`, in order); returns how many there are.
inline constexpr std::size_t kTerminatorWindow = 1024;
std::size_t findLineTerminators(const char* data, std::size_t from, std::size_t to,
                                std::uint32_t* ends);
// The positions of all line terminator bytes of `bytes` (at most 4 GB), in order, into
// `ends` (which is cleared first).
void findAllLineTerminators(std::string_view bytes, std::vector<std::uint32_t>& ends);

// The lines of a file, kept compactly: the file's bytes (as the file system holds them, in
// memory or mapped) plus one start offset per line, so that a file of many short lines
// costs little more memory than its own size. Copies share the bytes, which never change.
// A line never contains its terminator (CR LF, LF, lone CR or NUL).
class LineList {
  public:
    LineList() = default;
    // Splits `bytes` at CR LF, LF, a lone CR or NUL. A last line without terminator is a
    // line; a terminator at the very end adds no empty line; no bytes give one empty line.
    // A file of at least `parallelBytes` bytes is split on two threads.
    explicit LineList(std::string bytes, std::size_t parallelBytes = kParallelSplitBytes);
    // The same for the bytes of a held file, which the list keeps.
    explicit LineList(std::shared_ptr<const HeldFile> file,
                      std::size_t parallelBytes = kParallelSplitBytes);

    std::size_t size() const { return starts_.size(); }
    bool empty() const { return starts_.empty(); }
    // Inline: every reader of a log asks for each of its lines, millions of them.
    std::string_view operator[](std::size_t i) const {
        const std::size_t start = starts_[i];
        std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] : bytes_.size();
        // Every line but possibly the last ends in a terminator: drop it. A CR never occurs
        // inside a line, so "CR LF" at the end is always one two-byte terminator.
        if (end > start) {
            const char last = bytes_[end - 1];
            if (last == '\n' || last == '\r' || last == '\0') {
                --end;
                if (last == '\n' && end > start && bytes_[end - 1] == '\r') --end;
            }
        }
        return bytes_.substr(start, end - start);
    }
    // Line `i` for a reader that goes through many lines in order: the bytes a little
    // further on are asked for from memory meanwhile, so that a large file is not read at
    // the pace of one memory fetch after another (a third faster, measured).
    std::string_view inOrder(std::size_t i) const {
        const std::string_view line = (*this)[i];
        __builtin_prefetch(line.data() + kReadAhead);
        return line;
    }
    static constexpr std::size_t kReadAhead = 2048;
    // Where line `i` starts in the file's bytes.
    std::size_t offset(std::size_t i) const { return starts_[i]; }
    // Bytes of the file the lines came from, terminators included.
    std::size_t byteCount() const { return bytes_.size(); }
    // Bytes the lines take.
    std::size_t memoryBytes() const {
        return bytes_.size() + starts_.capacity() * sizeof starts_[0];
    }

    static constexpr std::size_t kParallelSplitBytes = std::size_t{4} << 20;
    // Largest file the list can hold (offsets are 32 bits wide).
    static constexpr std::size_t kMaxBytes = 0xFFFFFFFFu;

  private:
    std::shared_ptr<const HeldFile> file_;
    std::string_view bytes_;
    std::vector<std::uint32_t> starts_;
};

// Splits bytes that arrive in chunks into lines, with the rules of LineList: a line that
// runs across a chunk boundary is carried over, and a CR at the end of one chunk followed
// by an LF at the start of the next is one terminator. Memory beyond the chunks is one
// line's length.
class LineSplitter {
  public:
    // A line longer than `maxLine` is handed on cut to maxLine + 1 bytes, so that memory
    // stays bounded; whoever set the limit refuses such a line (it never uses it).
    explicit LineSplitter(std::size_t maxLine = std::string::npos) : maxLine_(maxLine) {}

    // Hands every line that `bytes` completes to `onLine(std::string_view)`; the view is
    // valid during the call.
    template <class OnLine>
    void feed(std::string_view bytes, OnLine&& onLine);
    // The same, with the positions of all terminator bytes of `bytes` given, in order (as
    // findAllLineTerminators finds them), for instance found on another thread.
    template <class OnLine>
    void feed(std::string_view bytes, std::span<const std::uint32_t> ends, OnLine&& onLine);

    // End of the input: hands on a last line without terminator, or the one empty line of
    // an input without any bytes.
    template <class OnLine>
    void finish(OnLine&& onLine);

    // True while the line not yet ended is already longer than the limit: the reader can
    // refuse it without reading on to its end.
    bool holdsOverlongLine() const {
        return maxLine_ != std::string::npos && partial_.size() > maxLine_;
    }

  private:
    // Where the first line of `bytes` starts: after an LF that ends the last chunk's CR.
    std::size_t start(std::string_view bytes) {
        if (!skipLf_ || bytes.empty()) return 0;
        skipLf_ = false;
        return bytes[0] == '\n' ? 1 : 0;
    }
    // Hands on the lines that the terminators at base + ends[0, count) of `bytes` end,
    // from `pos` on; returns where the next line starts.
    template <class OnLine>
    std::size_t split(std::string_view bytes, std::size_t pos, std::size_t base,
                      const std::uint32_t* ends, std::size_t count, OnLine&& onLine);

    // Appends to the start of a line, never beyond maxLine + 1 bytes.
    void keep(const char* data, std::size_t size) {
        const std::size_t room = maxLine_ == std::string::npos
                                     ? size
                                     : maxLine_ + 1 - std::min(partial_.size(), maxLine_ + 1);
        partial_.append(data, std::min(size, room));
    }

    std::size_t maxLine_;
    std::string partial_;         // start of a line whose terminator has not come yet
    bool skipLf_ = false;         // the last chunk ended in CR: an LF next belongs to it
    bool sawTerminator_ = false;  // at least one line was handed on
};

template <class OnLine>
std::size_t LineSplitter::split(std::string_view bytes, std::size_t pos, std::size_t base,
                                const std::uint32_t* ends, std::size_t count, OnLine&& onLine) {
    const char* data = bytes.data();
    const std::size_t size = bytes.size();
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t end = base + ends[k];
        if (end < pos) continue;  // the LF of a CR LF
        const std::string_view piece(data + pos, end - pos);
        if (partial_.empty()) {
            onLine(piece);
        } else {
            keep(piece.data(), piece.size());
            onLine(std::string_view(partial_));
            partial_.clear();
        }
        sawTerminator_ = true;
        pos = end + 1;
        if (data[end] == '\r') {
            if (pos == size) {
                skipLf_ = true;
            } else if (data[pos] == '\n') {
                ++pos;
            }
        }
    }
    return pos;
}

template <class OnLine>
void LineSplitter::feed(std::string_view bytes, OnLine&& onLine) {
    std::size_t pos = start(bytes);
    // The terminators are found a window at a time, in one scan of it, rather than one scan
    // for every line.
    std::uint32_t ends[kTerminatorWindow];
    for (std::size_t window = pos; window < bytes.size(); window += kTerminatorWindow) {
        const std::size_t windowEnd = std::min(bytes.size(), window + kTerminatorWindow);
        const std::size_t count = findLineTerminators(bytes.data(), window, windowEnd, ends);
        pos = split(bytes, pos, window, ends, count, onLine);
    }
    if (pos < bytes.size()) keep(bytes.data() + pos, bytes.size() - pos);
}

template <class OnLine>
void LineSplitter::feed(std::string_view bytes, std::span<const std::uint32_t> ends,
                        OnLine&& onLine) {
    std::size_t pos = start(bytes);
    pos = split(bytes, pos, 0, ends.data(), ends.size(), onLine);
    if (pos < bytes.size()) keep(bytes.data() + pos, bytes.size() - pos);
}

template <class OnLine>
void LineSplitter::finish(OnLine&& onLine) {
    if (!partial_.empty() || !sawTerminator_) onLine(std::string_view(partial_));
    partial_.clear();
    skipLf_ = false;
    sawTerminator_ = true;
}

struct LogLines {
    bool opened = false;  // false when the file could not be opened; `lines` is then empty
    LineList lines;
};

// Reads the file `path` and splits it into lines. Anything but a regular file (a folder,
// a pipe, a device), and a file too large to hold, counts as one that cannot be opened;
// both are refused before a byte is read.
LogLines readLogLines(FileSystem& files, std::string_view path);

}  // namespace karvelo
