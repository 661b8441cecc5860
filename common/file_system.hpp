#pragma once
// The file system as the rules see it: files read and written byte for byte, whole or in
// chunks.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace karvelo {

// What the file system knows of a path without opening it.
struct FileInfo {
    bool regular = false;    // a plain file (not a folder, device, pipe or socket)
    std::uint64_t size = 0;  // bytes, for a regular file
};

// A file being read in chunks; closed when destroyed.
class FileReader {
  public:
    virtual ~FileReader() = default;
    // Reads up to `buffer.size()` bytes into `buffer`; 0 at the end of the file, nothing
    // (std::nullopt) on a read error.
    virtual std::optional<std::size_t> read(std::span<char> buffer) = 0;
};

// A file being written all or nothing: the bytes go to a temporary file in the target's
// folder, and only commit() puts it in the target's place (replacing an older file of that
// name). A writer destroyed without a successful commit removes its temporary file and
// leaves the target as it was.
class FileWriter {
  public:
    virtual ~FileWriter() = default;
    // False when not all bytes could be written; every later write and the commit fail then.
    virtual bool write(std::string_view bytes) = 0;
    // Flushes the bytes to the disk and replaces the target. False when anything failed.
    virtual bool commit() = 0;
};

// Hands out bytes held in memory, as a file being read: the reader of backends that hold a
// file whole.
class BytesFileReader final : public FileReader {
  public:
    explicit BytesFileReader(std::string bytes) : bytes_(std::move(bytes)) {}
    std::optional<std::size_t> read(std::span<char> buffer) override;

  private:
    std::string bytes_;
    std::size_t position_ = 0;
};

// The whole content of a file, held for reading until the holder is destroyed. The bytes
// never change while they are held: a backend that maps the file instead of copying it
// keeps others from writing to it meanwhile.
class HeldFile {
  public:
    virtual ~HeldFile() = default;
    virtual std::string_view bytes() const = 0;
};

// Bytes held in memory.
class HeldBytes final : public HeldFile {
  public:
    explicit HeldBytes(std::string bytes) : bytes_(std::move(bytes)) {}
    std::string_view bytes() const override { return bytes_; }

  private:
    std::string bytes_;
};

// A backend gives either the whole-file or the chunked operation of each pair (readFile or
// openForReading, writeFile or createFile); the base makes the other from it.
class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // The whole content of the file, or nothing when it cannot be opened for reading or a
    // read fails part-way.
    virtual std::optional<std::string> readFile(std::string_view path);

    // Creates the file (replacing an existing one) and writes `bytes` into it, all or
    // nothing as a FileWriter does. False when the file cannot be created, not all bytes
    // could be written or the older file cannot be replaced (read-only, in use); the older
    // file then stays as it was and no partial file is left.
    virtual bool writeFile(std::string_view path, std::string_view bytes);

    // What stands at `path`: nothing when there is nothing (or it cannot be asked).
    virtual std::optional<FileInfo> fileInfo(std::string_view path);
    // The file opened for reading in chunks, or nullptr when it cannot be opened or is no
    // regular file (a folder, device or pipe is never opened, so it cannot block).
    virtual std::unique_ptr<FileReader> openForReading(std::string_view path);
    // The whole file held for reading (see HeldFile), or nullptr when it cannot be opened,
    // is no regular file (never opened then), is larger than `maxBytes` or a read fails.
    // The base reads it into memory through openForReading, in whatever pieces they come and
    // also when the file grew or shrank since fileInfo measured it. A backend may map a file
    // of a local disk instead: no copy, and no fresh memory to fill for a large log.
    virtual std::unique_ptr<HeldFile> holdFile(std::string_view path, std::uint64_t maxBytes);
    // A writer for `path` (see FileWriter), or nullptr when no file can be created there.
    virtual std::unique_ptr<FileWriter> createFile(std::string_view path);

    virtual bool fileExists(std::string_view path) = 0;
    virtual bool deleteFile(std::string_view path) = 0;

    // Folders; paths may end in a separator or not.
    virtual bool folderExists(std::string_view path) = 0;
    virtual bool createFolder(std::string_view path) = 0;
    // Removes an empty folder; false when it still holds anything or is missing.
    virtual bool removeFolder(std::string_view path) = 0;
    // Names of the files directly in the folder (no subfolders), in no particular order.
    virtual std::vector<std::string> filesIn(std::string_view folder) = 0;
    // Removes the folder with everything below it, read-only files included. True when
    // the folder is gone afterwards. Links (symbolic links, junctions) are removed
    // themselves, never what they point to. An empty or relative path or the root of a
    // drive is refused (false, nothing removed): it would name whatever the current folder
    // happens to be, or everything.
    virtual bool removeFolderTree(std::string_view path) = 0;

    // The full path as the system resolves it: "/" read as "\", doubled separators joined,
    // "." and ".." segments resolved; a trailing separator stays. The portable rule knows
    // drive paths only (nothing for anything else); the Win32 backend asks the system, which
    // also resolves a path relative to the current folder.
    virtual std::optional<std::string> fullPath(std::string_view path);
    // The system's text for the last failure of an operation of this file system (ANSI code
    // page, no line break at the end); empty when the backend does not tell.
    virtual std::string lastErrorText() { return {}; }
};

// The portable rule of FileSystem::fullPath for a drive path ("C:" followed by "\" or "/").
std::optional<std::string> resolveDrivePath(std::string_view path);

// The size in bytes of the plain file at `path`; nothing for a folder, device, pipe or
// missing path.
std::optional<std::uint64_t> fileSize(FileSystem& files, std::string_view path);

// The name of a writer's temporary file for `target`: "~" + file name + "." + `unique` in
// hexadecimal + ".tmp", in the target's folder (so that replacing it is a rename on the same
// drive).
std::string temporaryNameFor(std::string_view target, std::uint64_t unique);
// Removes the temporary files that writers for `target` left behind (a process killed
// while it wrote): the files named as temporaryNameFor names them, in any letter case.
// Other files are never touched. A writer of the same target running at this moment in
// another process loses its temporary file and fails; two writers of one target are a
// conflict in any case.
void removeStaleTemporaries(FileSystem& files, std::string_view target);
// A number for temporaryNameFor that another process or writer is unlikely to choose.
std::uint64_t randomTemporaryNumber();

// The real file system of the platform the program was built for.
std::unique_ptr<FileSystem> makeSystemFileSystem();

}  // namespace karvelo
