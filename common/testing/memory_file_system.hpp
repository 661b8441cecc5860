#pragma once
// An in-memory file system with Windows path rules (case-insensitive, '\' or '/').
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "common/file_system.hpp"

namespace karvelo::testing {

class MemoryFileSystem final : public FileSystem {
  public:
    // Adds the folder and every folder above it; "" is the current folder, which exists.
    void addFolder(std::string_view folder);
    // Adds the file and the folders above it.
    void putFile(std::string_view path, std::string_view bytes);
    std::optional<std::string> file(std::string_view path) const;

    // Something that is neither a file nor a folder (a device or pipe), with the folders
    // above it.
    void addDevice(std::string_view path);

    // Failure injection. An unreadable file exists but cannot be opened; a read-only file
    // resists deleteFile and being replaced (as on Windows) but not removeFolderTree; a
    // file in use resists all three, so a write to it fails when it would replace it;
    // every file stops growing (as on a full disk) after `bytes` bytes, so later writes
    // fail and leave the older file as it was.
    void makeUnreadable(std::string_view path);
    void makeReadOnly(std::string_view path);
    void markInUse(std::string_view path);
    void failWritesAfter(std::size_t bytes) { writeLimit_ = bytes; }
    // Called after every read of a file (readFile, and the opening of a reader, which takes
    // the file's bytes at once), with the path as given: a test can act as another process
    // between two reads.
    std::function<void(std::string_view path)> afterRead;

    std::optional<std::string> readFile(std::string_view path) override;
    std::optional<FileInfo> fileInfo(std::string_view path) override;
    std::unique_ptr<FileReader> openForReading(std::string_view path) override;
    std::unique_ptr<HeldFile> holdFile(std::string_view path, std::uint64_t maxBytes) override;
    std::unique_ptr<FileWriter> createFile(std::string_view path) override;
    bool fileExists(std::string_view path) override;
    bool deleteFile(std::string_view path) override;
    bool folderExists(std::string_view path) override;
    bool createFolder(std::string_view path) override;
    bool removeFolder(std::string_view path) override;
    std::vector<std::string> filesIn(std::string_view folder) override;
    bool removeFolderTree(std::string_view path) override;
    std::string lastErrorText() override { return lastError_; }

    // The texts lastErrorText gives, as the German system words them.
    static constexpr std::string_view kDiskFullText =
        "Auf dem Datenträger ist nicht genügend Speicherplatz vorhanden.";
    static constexpr std::string_view kInUseText =
        "Der Prozess kann nicht auf die Datei zugreifen, da sie von einem anderen Prozess "
        "verwendet wird.";
    static constexpr std::string_view kAccessDeniedText = "Zugriff verweigert";
    static constexpr std::string_view kNoPathText =
        "Das System kann den angegebenen Pfad nicht finden.";

  private:
    friend class MemoryFileWriter;

    static std::string key(std::string_view path);
    static std::string folderKey(std::string_view path);
    bool holdsAnything(const std::string& folder) const;

    std::map<std::string, std::string> files_;  // upper-cased path -> bytes
    std::map<std::string, std::string> names_;  // upper-cased path -> name as written
    std::set<std::string> folders_{""};         // upper-cased, ending in '\'
    std::set<std::string> unreadable_, readOnly_, inUse_, devices_;
    // Files with an open reader: as on Windows, a file open for reading cannot be written,
    // replaced or deleted until every reader is closed.
    std::shared_ptr<std::multiset<std::string>> openReaders_ =
        std::make_shared<std::multiset<std::string>>();
    bool held(const std::string& k) const { return inUse_.count(k) || openReaders_->count(k); }
    std::optional<std::size_t> writeLimit_;
    std::uint64_t temporaries_ = 0;  // makes the names of temporary files unique
    std::string lastError_;
};

}  // namespace karvelo::testing
