#pragma once
// A memory file system whose file information and chunked reading a test can replace,
// to stand for what memory cannot hold: huge files, pipes, failing or odd readers.
#include <algorithm>
#include <functional>

#include "common/testing/memory_file_system.hpp"

namespace karvelo::testing {

class HookedFileSystem final : public FileSystem {
  public:
    MemoryFileSystem inner;
    // When set, they answer instead of `inner`.
    std::function<std::optional<FileInfo>(std::string_view)> onFileInfo;
    std::function<std::unique_ptr<FileReader>(std::string_view)> onOpenForReading;

    std::optional<FileInfo> fileInfo(std::string_view path) override {
        return onFileInfo ? onFileInfo(path) : inner.fileInfo(path);
    }
    std::unique_ptr<FileReader> openForReading(std::string_view path) override {
        return onOpenForReading ? onOpenForReading(path) : inner.openForReading(path);
    }
    std::unique_ptr<FileWriter> createFile(std::string_view path) override {
        return inner.createFile(path);
    }
    std::optional<std::string> readFile(std::string_view path) override {
        return inner.readFile(path);
    }
    bool writeFile(std::string_view path, std::string_view bytes) override {
        return inner.writeFile(path, bytes);
    }
    bool fileExists(std::string_view path) override { return inner.fileExists(path); }
    bool deleteFile(std::string_view path) override { return inner.deleteFile(path); }
    bool folderExists(std::string_view path) override { return inner.folderExists(path); }
    bool createFolder(std::string_view path) override { return inner.createFolder(path); }
    bool removeFolder(std::string_view path) override { return inner.removeFolder(path); }
    std::vector<std::string> filesIn(std::string_view folder) override {
        return inner.filesIn(folder);
    }
    bool removeFolderTree(std::string_view path) override { return inner.removeFolderTree(path); }
};

// Hands out the bytes at most `step` at a time, as a pipe or a slow disk may.
class TricklingReader final : public FileReader {
  public:
    TricklingReader(std::string bytes, std::size_t step) : bytes_(std::move(bytes)), step_(step) {}
    std::optional<std::size_t> read(std::span<char> buffer) override {
        const std::size_t n = std::min({buffer.size(), step_, bytes_.size() - at_});
        bytes_.copy(buffer.data(), n, at_);
        at_ += n;
        return n;
    }

  private:
    std::string bytes_;
    std::size_t step_;
    std::size_t at_ = 0;
};

}  // namespace karvelo::testing
