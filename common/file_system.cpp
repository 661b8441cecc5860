#include "common/file_system.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace karvelo {
namespace {

// Fallbacks over the whole-file operations, for backends without their own chunked access.
class WholeFileReader final : public FileReader {
public:
    explicit WholeFileReader(std::string bytes) : bytes_(std::move(bytes)) {}
    std::optional<std::size_t> read(std::span<char> buffer) override {
        const std::size_t n = std::min(buffer.size(), bytes_.size() - position_);
        std::memcpy(buffer.data(), bytes_.data() + position_, n);
        position_ += n;
        return n;
    }

private:
    std::string bytes_;
    std::size_t position_ = 0;
};

class WholeFileWriter final : public FileWriter {
public:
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

std::optional<FileInfo> FileSystem::fileInfo(std::string_view path) {
    if (folderExists(path)) return FileInfo{false, 0};
    auto bytes = readFile(path);
    if (!bytes) return std::nullopt;
    return FileInfo{true, bytes->size()};
}

std::unique_ptr<FileReader> FileSystem::openForReading(std::string_view path) {
    auto bytes = readFile(path);
    if (!bytes) return nullptr;
    return std::make_unique<WholeFileReader>(std::move(*bytes));
}

std::unique_ptr<FileWriter> FileSystem::createFile(std::string_view path) {
    return std::make_unique<WholeFileWriter>(*this, std::string(path));
}

}  // namespace karvelo
