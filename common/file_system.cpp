/*
 * Supplies the portable defaults of the file system. Each whole-file operation and its chunked
 * partner are built from each other, so a backend overrides at least one of readFile or
 * openForReading and one of writeFile or createFile. Beside them are helpers for a writer's
 * temporary files (naming, a random number, clearing leftovers) and the drive-path rule behind
 * fullPath. holdFile reads a whole file into memory within a byte limit, even when the file
 * changes size while it is read.
 */
#include "common/file_system.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <utility>

#include "common/text.hpp"

namespace karvelo {
namespace {

// The fallback over writeFile, for backends without their own chunked writing.
class WholeFileWriter final : public FileWriter {
  public:
    // Keeps every written byte in memory and hands them to writeFile only on commit, so write
    // never fails and nothing reaches the disk before commit.
    WholeFileWriter(FileSystem& files, std::string path) : files_(files), path_(std::move(path)) {}
    bool write(std::string_view bytes) override {
        bytes_.append(bytes);
        return true;
    }
    bool commit() override { return files_.writeFile(path_, bytes_); }

  private:
    FileSystem& files_;
    std::string path_;
    std::string bytes_;
};

}  // namespace

// Copies at most what is left after position_, so a read at the end returns 0; it never reports a
// read error.
std::optional<std::size_t> BytesFileReader::read(std::span<char> buffer) {
    const std::size_t n = std::min(buffer.size(), bytes_.size() - position_);
    std::memcpy(buffer.data(), bytes_.data() + position_, n);
    position_ += n;
    return n;
}

std::string temporaryNameFor(std::string_view target, std::uint64_t unique) {
    const std::size_t cut = target.find_last_of("\\/") + 1;  // 0 when there is no folder
    char number[17];
    // Seventeen chars hold up to 16 hexadecimal digits plus the terminator. For example,
    // C:\logs\a.txt with 31 gives C:\logs\~a.txt.1f.tmp.
    std::snprintf(number, sizeof number, "%llx", static_cast<unsigned long long>(unique));
    std::string name(target.substr(0, cut));
    name += '~';
    name += target.substr(cut);
    name += '.';
    name += number;
    name += ".tmp";
    return name;
}

void removeStaleTemporaries(FileSystem& files, std::string_view target) {
    const std::size_t cut = target.find_last_of("\\/") + 1;
    const std::string folder(target.substr(0, cut));
    // "~" + name + "." + 1 to 16 hexadecimal digits + ".tmp"
    std::string prefix = "~";
    prefix += target.substr(cut);
    prefix += '.';
    prefix = upperAnsi(prefix);
    // An empty folder part stands for the current folder, and the bare name is then deleted.
    for (const std::string& name : files.filesIn(folder.empty() ? std::string_view(".") : folder)) {
        const std::string upper = upperAnsi(name);
        // At least five characters must follow the prefix: one digit and ".TMP". The part between
        // is then checked as hexadecimal, so ~a.txt.old.tmp is kept.
        if (upper.size() < prefix.size() + 5 || !upper.starts_with(prefix) ||
            !upper.ends_with(".TMP")) {
            continue;
        }
        const std::string_view number =
            std::string_view(upper).substr(prefix.size(), upper.size() - prefix.size() - 4);
        if (number.empty() || number.size() > 16 ||
            number.find_first_not_of("0123456789ABCDEF") != std::string_view::npos) {
            continue;
        }
        files.deleteFile(folder + name);
    }
}

std::uint64_t randomTemporaryNumber() {
    // Seeded once per process; the counter keeps two writers of one process apart even
    // where the random device is weak.
    static const std::uint64_t seed = [] {
        std::random_device device;
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        return (std::uint64_t{device()} << 32 ^ device()) ^ static_cast<std::uint64_t>(ticks);
    }();
    static std::atomic<std::uint64_t> counter{0};
    // The counter gives each call a different input even under one seed. The mixing steps spread
    // it over all bits, and the mask keeps 32 of them, at most eight hexadecimal digits in a name.
    std::uint64_t x = seed + 0x9E3779B97F4A7C15ull * ++counter;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return (x ^ (x >> 31)) & 0xFFFFFFFFull;
}

std::optional<std::uint64_t> fileSize(FileSystem& files, std::string_view path) {
    const auto info = files.fileInfo(path);
    if (!info || !info->regular) return std::nullopt;
    return info->size;
}

std::optional<std::string> resolveDrivePath(std::string_view path) {
    const auto separator = [](char c) { return c == '\\' || c == '/'; };
    // Only a letter, a colon and a separator start a drive path; "C:x" or "\\server" give nothing.
    if (path.size() < 3 || path[1] != ':' || !separator(path[2])) return std::nullopt;
    const char drive = path[0];
    if (!((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z'))) return std::nullopt;
    std::vector<std::string_view> segments;
    std::size_t at = 3;
    while (at < path.size()) {
        std::size_t end = at;
        while (end < path.size() && !separator(path[end])) ++end;
        const std::string_view segment = path.substr(at, end - at);
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();  // the root's parent is the root
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        at = end + 1;
    }
    std::string out{drive, ':', '\\'};
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (i) out += '\\';
        out += segments[i];
    }
    if (!segments.empty() && separator(path.back())) out += '\\';
    return out;
}

std::optional<std::string> FileSystem::fullPath(std::string_view path) {
    return resolveDrivePath(path);
}

std::optional<FileInfo> FileSystem::fileInfo(std::string_view path) {
    // A folder answers as not regular with size 0; otherwise the size is learned by reading the
    // whole file.
    if (folderExists(path)) return FileInfo{false, 0};
    auto bytes = readFile(path);
    if (!bytes) return std::nullopt;
    return FileInfo{true, bytes->size()};
}

std::optional<std::string> FileSystem::readFile(std::string_view path) {
    const auto reader = openForReading(path);
    if (!reader) return std::nullopt;
    std::string data;
    // The measured size only reserves room. The loop reads until a 0-byte read whatever the size
    // said, and a failing read drops everything read so far.
    if (const auto info = fileInfo(path)) data.reserve(static_cast<std::size_t>(info->size));
    char chunk[65536];
    for (;;) {
        const auto n = reader->read(chunk);
        if (!n) return std::nullopt;
        if (*n == 0) return data;
        data.append(chunk, *n);
    }
}

bool FileSystem::writeFile(std::string_view path, std::string_view bytes) {
    const auto writer = createFile(path);
    // Commit runs only after all bytes were written; a null writer fails without either call.
    return writer && writer->write(bytes) && writer->commit();
}

std::unique_ptr<FileReader> FileSystem::openForReading(std::string_view path) {
    auto bytes = readFile(path);
    if (!bytes) return nullptr;
    return std::make_unique<BytesFileReader>(std::move(*bytes));
}

std::unique_ptr<HeldFile> FileSystem::holdFile(std::string_view path, std::uint64_t maxBytes) {
    // Asked first, so that a pipe or device is never opened (it could block for ever) and
    // a file too large is refused without reading it.
    const auto info = fileInfo(path);
    if (!info || !info->regular || info->size > maxBytes) return nullptr;
    auto reader = openForReading(path);
    if (!reader) return nullptr;
    // Read straight into a buffer of the file's size; the one spare byte lets the end of
    // the file show without growing the buffer.
    constexpr std::size_t kMaxRead = 16u << 20;
    const std::size_t limit = static_cast<std::size_t>(
        std::min<std::uint64_t>(maxBytes, std::numeric_limits<std::size_t>::max() - 1));
    // With a 10-byte file the buffer holds 11: ten bytes come in, then the read into the spare
    // byte returns 0 and ends the loop without growing.
    std::string bytes(static_cast<std::size_t>(info->size) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        // A full buffer means the file grew. The buffer doubles, to at least 64 KiB, but never
        // past limit + 1, so reading one byte over the limit is enough to refuse the file.
        if (filled == bytes.size()) {
            // The file grew after it was measured.
            if (filled > limit) return nullptr;
            bytes.resize(std::min(std::max<std::size_t>(filled * 2, 1u << 16), limit + 1));
        }
        const auto n = reader->read(
            std::span(bytes).subspan(filled, std::min(bytes.size() - filled, kMaxRead)));
        if (!n) return nullptr;
        if (*n == 0) break;
        filled += *n;
    }
    if (filled > limit) return nullptr;
    bytes.resize(filled);
    return std::make_unique<HeldBytes>(std::move(bytes));
}

std::unique_ptr<FileWriter> FileSystem::createFile(std::string_view path) {
    return std::make_unique<WholeFileWriter>(*this, std::string(path));
}

}  // namespace karvelo
