#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "common/file_system.hpp"

namespace karvelo {
namespace {

std::string withoutTrailingSeparator(std::string_view path) {
    std::string p(path);
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// Closes a descriptor at the end of its scope unless released.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~Descriptor() { close(); }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // False when closing failed (for a written file: its data may not have reached the disk).
    bool close() {
        if (fd_ < 0) return true;
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

// Opens a regular file for reading; anything else is refused without blocking: a FIFO
// without a writer would hold open() forever, and O_NONBLOCK only matters for those.
Descriptor openRegular(const std::string& path) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return Descriptor();
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

class PosixFileReader final : public FileReader {
  public:
    explicit PosixFileReader(Descriptor fd) : fd_(std::move(fd)) {}
    std::optional<std::size_t> read(std::span<char> buffer) override {
        for (;;) {
            const ssize_t n = ::read(fd_.get(), buffer.data(), buffer.size());
            if (n >= 0) return static_cast<std::size_t>(n);
            if (errno != EINTR) return std::nullopt;
        }
    }

  private:
    Descriptor fd_;
};

// A file mapped for reading. Replacing the file (the writers rename a new file over it)
// leaves the mapped one as it was; a program that cuts the file short in place would make
// reading the cut part fail, which no program on the systems these tests run on does.
class MappedFile final : public HeldFile {
  public:
    MappedFile(void* address, std::size_t size) : address_(address), size_(size) {}
    ~MappedFile() override { ::munmap(address_, size_); }
    std::string_view bytes() const override { return {static_cast<const char*>(address_), size_}; }

  private:
    void* address_;
    std::size_t size_;
};

// Flushes a file being written to the disk on a thread of its own while the writing goes
// on. A disk with a write cache (a virtual machine's disk above all) takes time in
// proportion to what came since its last flush; flushed along the way, a large file leaves
// the final flush of the commit only its last stretch.
class FlushAhead {
  public:
    explicit FlushAhead(int fd) : fd_(fd) {}
    FlushAhead(const FlushAhead&) = delete;
    FlushAhead& operator=(const FlushAhead&) = delete;
    ~FlushAhead() { finish(); }

    // Flushes what has been written so far; while a flush runs, the next one follows it.
    // Without a thread to be had, nothing is flushed ahead: the commit's flush does it all.
    void request() {
        {
            const std::lock_guard lock(mutex_);
            if (stopping_) return;
            asked_ = true;
        }
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { run(); });
            } catch (const std::system_error&) {
                return;
            }
        }
        changed_.notify_one();
    }

    // Waits for the flush under way and ends the thread (a flush asked for and not yet
    // started is left to the caller's own). False when a flush failed: the error is
    // reported to one flush only, so a later fsync may not see it again.
    bool finish() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_one();
        if (thread_.joinable()) thread_.join();
        return !failed_;
    }

  private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return stopping_ || asked_; });
            if (stopping_) return;
            asked_ = false;
            lock.unlock();
            const bool flushed = ::fdatasync(fd_) == 0;
            lock.lock();
            if (!flushed) failed_ = true;
        }
    }

    int fd_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool asked_ = false;
    bool stopping_ = false;
    bool failed_ = false;
    std::thread thread_;
};

class PosixFileWriter final : public FileWriter {
  public:
    PosixFileWriter(std::string target, std::string temporary, Descriptor fd)
        : target_(std::move(target)),
          temporary_(std::move(temporary)),
          fd_(std::move(fd)),
          flusher_(fd_.get()) {}
    ~PosixFileWriter() override { discard(); }

    bool write(std::string_view bytes) override {
        while (!failed_ && !bytes.empty()) {
            const ssize_t n = ::write(fd_.get(), bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0)
                failed_ = true;  // a full disk, or a file size limit
            else {
                bytes.remove_prefix(static_cast<std::size_t>(n));
                written_ += static_cast<std::uint64_t>(n);
            }
        }
        if (!failed_) startWriteBack();
        return !failed_;
    }

    bool commit() override {
        if (failed_ || !fd_ || !replaceable()) return discard();
        // The bytes reach the disk before the name does, so that a crash leaves either the
        // older file or the complete new one.
        struct stat old {};
        if (::stat(target_.c_str(), &old) == 0) ::fchmod(fd_.get(), old.st_mode & 07777);
        if (!flusher_.finish() || ::fsync(fd_.get()) != 0 || !fd_.close()) return discard();
        if (::rename(temporary_.c_str(), target_.c_str()) != 0) return discard();
        temporary_.clear();
        syncFolder();
        return true;
    }

  private:
    // Has the system start writing what has come so far to the disk, without waiting for
    // it, every few megabytes, and flushes the disk every few tens of megabytes on the
    // flusher's thread: the flush of the commit then finds little left to do, instead of
    // the whole file of a large conversion. The first write-back and the first flush come
    // after the first megabytes already, so that the disk has work from the start.
    void startWriteBack() {
        constexpr std::uint64_t kMB = std::uint64_t{1} << 20;
        const std::uint64_t flushStep = flushed_ == 0 ? 4 * kMB : 16 * kMB;
        if (written_ - flushed_ >= flushStep) {
            flusher_.request();
            flushed_ = written_;
        }
#if defined(__linux__)
        const std::uint64_t writeBackStep = writtenBack_ == 0 ? kMB : 8 * kMB;
        if (written_ - writtenBack_ < writeBackStep) return;
        ::sync_file_range(fd_.get(), static_cast<off_t>(writtenBack_),
                          static_cast<off_t>(written_ - writtenBack_), SYNC_FILE_RANGE_WRITE);
        writtenBack_ = written_;
#endif
    }

    // A file without any write permission stays as it is, as Windows keeps a read-only file.
    bool replaceable() const {
        struct stat st {};
        if (::lstat(target_.c_str(), &st) != 0) return errno == ENOENT;
        return !S_ISDIR(st.st_mode) && (st.st_mode & 0222) != 0;
    }

    void syncFolder() const {
        const std::size_t cut = target_.rfind('/');
        const std::string folder = cut == std::string::npos ? "."
                                   : cut == 0               ? "/"
                                                            : target_.substr(0, cut);
        const Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (fd) ::fsync(fd.get());
    }

    bool discard() {
        failed_ = true;
        flusher_.finish();  // before the descriptor it flushes is closed
        fd_.close();
        if (!temporary_.empty()) ::unlink(temporary_.c_str());
        temporary_.clear();
        return false;
    }

    std::string target_, temporary_;
    Descriptor fd_;
    bool failed_ = false;
    std::uint64_t written_ = 0;      // bytes written so far
    std::uint64_t writtenBack_ = 0;  // bytes the system was asked to write to the disk
    std::uint64_t flushed_ = 0;      // bytes the flusher was asked to flush
    FlushAhead flusher_;             // last: it ends before the members above go
};

class PosixFileSystem final : public FileSystem {
  public:
    std::optional<FileInfo> fileInfo(std::string_view path) override {
        struct stat st {};
        if (::stat(std::string(path).c_str(), &st) != 0) return std::nullopt;
        if (!S_ISREG(st.st_mode)) return FileInfo{false, 0};
        return FileInfo{true, static_cast<std::uint64_t>(st.st_size)};
    }

    std::unique_ptr<FileReader> openForReading(std::string_view path) override {
        Descriptor fd = openRegular(std::string(path));
        if (!fd) return nullptr;
        return std::make_unique<PosixFileReader>(std::move(fd));
    }

    std::unique_ptr<HeldFile> holdFile(std::string_view path, std::uint64_t maxBytes) override {
        const Descriptor fd = openRegular(std::string(path));
        struct stat st {};
        if (!fd || ::fstat(fd.get(), &st) != 0) return nullptr;
        const auto size = static_cast<std::uint64_t>(st.st_size);
        if (size > maxBytes) return nullptr;
        // An empty file cannot be mapped, and some (those of /proc) only tell their size by
        // being read.
        if (size == 0) return FileSystem::holdFile(path, maxBytes);
        void* address = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.get(), 0);
        if (address == MAP_FAILED) return FileSystem::holdFile(path, maxBytes);
        return std::make_unique<MappedFile>(address, static_cast<std::size_t>(size));
    }

    std::unique_ptr<FileWriter> createFile(std::string_view path) override {
        std::string target(path);
        if (target.empty() || target.back() == '/') return nullptr;
        // Writing to a symbolic link writes to the file it names and keeps the link.
        struct stat st {};
        char resolved[PATH_MAX];
        if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode) &&
            ::realpath(target.c_str(), resolved)) {
            target = resolved;
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string temporary = temporaryNameFor(target, randomTemporaryNumber());
            Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
            if (fd)
                return std::make_unique<PosixFileWriter>(target, std::move(temporary),
                                                         std::move(fd));
            if (errno != EEXIST) return nullptr;
        }
        return nullptr;
    }

    bool fileExists(std::string_view path) override {
        struct stat st {};
        return ::stat(std::string(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }

    bool deleteFile(std::string_view path) override {
        return ::unlink(std::string(path).c_str()) == 0;
    }

    bool folderExists(std::string_view path) override {
        struct stat st {};
        return ::stat(withoutTrailingSeparator(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }

    bool createFolder(std::string_view path) override {
        return ::mkdir(withoutTrailingSeparator(path).c_str(), 0755) == 0;
    }

    bool removeFolder(std::string_view path) override {
        return ::rmdir(withoutTrailingSeparator(path).c_str()) == 0;
    }

    std::vector<std::string> filesIn(std::string_view folder) override {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry :
             std::filesystem::directory_iterator(withoutTrailingSeparator(folder), ec)) {
            if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
        }
        return names;
    }

    bool removeFolderTree(std::string_view path) override {
        const std::string folder = withoutTrailingSeparator(path);
        if (!removable(folder)) return false;
        struct stat st {};
        if (::lstat(folder.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
            // A link in place of the folder: the link goes, what it points to stays.
            if (S_ISLNK(st.st_mode)) ::unlink(folder.c_str());
        } else {
            // remove_all removes symbolic links themselves and never descends through them.
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        }
        return !folderExists(path);
    }

  private:
    // Only an absolute path below the root, without "." or ".." steps that could lead
    // somewhere else than it reads.
    static bool removable(const std::string& folder) {
        if (folder.size() < 2 || folder[0] != '/') return false;
        for (const auto& step : std::filesystem::path(folder)) {
            if (step == "." || step == "..") return false;
        }
        return true;
    }
};

}  // namespace

std::unique_ptr<FileSystem> makeSystemFileSystem() {
    return std::make_unique<PosixFileSystem>();
}

}  // namespace karvelo
