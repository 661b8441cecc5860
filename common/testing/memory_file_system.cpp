/*
 * An in-memory file system with Windows path rules, kept in sorted maps and sets keyed by
 * upper-cased paths with '\' separators. A writer collects bytes in a temporary entry beside its
 * target and moves them onto the target key only on commit. Readers and held files put their key
 * into a shared multiset for as long as they live, and deleteFile, commit and removeFolderTree
 * leave such files alone. The failure-injection sets and the write limit make calls fail the way a
 * real disk would, and record the matching text in lastError_.
 */
#include "common/testing/memory_file_system.hpp"

#include <algorithm>
#include <cstring>

#include "common/text.hpp"

namespace karvelo::testing {

// Writes into a temporary file beside the target, visible like the real one, and renames
// it into place on commit.
class MemoryFileWriter final : public FileWriter {
  public:
    MemoryFileWriter(MemoryFileSystem& files, std::string_view target)
        : files_(files),
          target_(target),
          temporary_(temporaryNameFor(target, ++files.temporaries_)),
          temporaryKey_(MemoryFileSystem::key(temporary_)) {
        // operator[] creates the empty temporary entry right away, so filesIn lists it during the
        // write. If removeFolderTree erases the entry, later writes and the commit fail.
        files_.files_[temporaryKey_];
        files_.names_[temporaryKey_] = std::string(fileNamePart(temporary_));
    }
    // Also runs after a successful commit; erasing keys that are already gone does nothing.
    ~MemoryFileWriter() override { discard(); }

    bool write(std::string_view bytes) override {
        const auto file = files_.files_.find(temporaryKey_);
        if (failed_ || file == files_.files_.end()) return fail();
        std::string& content = file->second;
        // The content grows only up to the limit. Example: with a limit of 4096, 4000 bytes
        // already written and 200 more given, 96 are appended and the write fails. std::min keeps
        // the subtraction from wrapping.
        if (files_.writeLimit_ && content.size() + bytes.size() > *files_.writeLimit_) {
            content.append(bytes.substr(
                0, *files_.writeLimit_ - std::min(content.size(), *files_.writeLimit_)));
            files_.lastError_ = MemoryFileSystem::kDiskFullText;
            return fail();
        }
        content.append(bytes);
        return true;
    }

    bool commit() override {
        const std::string k = MemoryFileSystem::key(target_);
        const auto file = files_.files_.find(temporaryKey_);
        // Refused when a write failed, the temporary is gone, or the target is read-only, held, a
        // folder or a device. The disk-full text from a failed write is kept rather than
        // overwritten.
        if (failed_ || file == files_.files_.end() || files_.readOnly_.count(k) || files_.held(k) ||
            files_.folders_.count(k + '\\') || files_.devices_.count(k)) {
            if (!failed_) {
                files_.lastError_ = files_.held(k) ? MemoryFileSystem::kInUseText
                                                   : MemoryFileSystem::kAccessDeniedText;
            }
            fail();
            discard();
            return false;
        }
        // Moving the bytes replaces the old content in one step. names_ takes the target's
        // spelling as given, so a rewrite in other letter case renames the listed file.
        files_.files_[k] = std::move(file->second);
        files_.names_[k] = std::string(fileNamePart(target_));
        discard();
        return true;
    }

  private:
    // failed_ is never reset, so every later write and commit of this writer fails too.
    bool fail() {
        failed_ = true;
        return false;
    }
    void discard() {
        files_.files_.erase(temporaryKey_);
        files_.names_.erase(temporaryKey_);
    }

    MemoryFileSystem& files_;
    std::string target_, temporary_, temporaryKey_;
    bool failed_ = false;
};

namespace {

class MemoryFileReader final : public FileReader {
  public:
    MemoryFileReader(std::string bytes, std::shared_ptr<std::multiset<std::string>> openReaders,
                     std::string key)
        : bytes_(std::move(bytes)), openReaders_(std::move(openReaders)), key_(std::move(key)) {
        openReaders_->insert(key_);
    }
    // A multiset erase(find) removes only one entry, so two readers of one file keep it held until
    // both are gone.
    ~MemoryFileReader() override { openReaders_->erase(openReaders_->find(key_)); }
    // The bytes were copied when the reader was opened, so later changes to the file are not seen.
    // At the end every call returns 0.
    std::optional<std::size_t> read(std::span<char> buffer) override {
        const std::size_t n = std::min(buffer.size(), bytes_.size() - position_);
        std::memcpy(buffer.data(), bytes_.data() + position_, n);
        position_ += n;
        return n;
    }

  private:
    std::string bytes_;
    std::size_t position_ = 0;
    std::shared_ptr<std::multiset<std::string>> openReaders_;
    std::string key_;
};

// A file held as Windows holds a mapped one: nobody replaces or deletes it until the holder
// is gone.
class MemoryHeldFile final : public HeldFile {
  public:
    MemoryHeldFile(std::unique_ptr<HeldFile> read,
                   std::shared_ptr<std::multiset<std::string>> openReaders, std::string key)
        : read_(std::move(read)), openReaders_(std::move(openReaders)), key_(std::move(key)) {
        // This entry makes held() true for the key, which blocks deleteFile and commit until the
        // holder is destroyed.
        openReaders_->insert(key_);
    }
    ~MemoryHeldFile() override { openReaders_->erase(openReaders_->find(key_)); }
    std::string_view bytes() const override { return read_->bytes(); }

  private:
    std::unique_ptr<HeldFile> read_;
    std::shared_ptr<std::multiset<std::string>> openReaders_;
    std::string key_;
};

// "X:\..." or "\\server\...": anything else depends on the current folder or drive.
bool isAbsolute(const std::string& k) {
    // Example: "C:\X" counts as absolute, while "C:X" and "\X" do not.
    const bool drive = k.size() >= 3 && k[1] == ':' && k[2] == '\\' &&
                       ((k[0] >= 'A' && k[0] <= 'Z') || (k[0] >= 'a' && k[0] <= 'z'));
    return drive || k.starts_with("\\\\");
}

}  // namespace

// Example: "c:/a//b" becomes "C:\A\B". A separator is skipped only when k already holds more than
// one character, so the two leading separators of "\\server" both stay.
std::string MemoryFileSystem::key(std::string_view path) {
    std::string k;
    for (char c : upperAnsi(path)) {
        if (c == '/') c = '\\';
        // Windows reads a doubled separator inside a path as one (a UNC start stays).
        if (c == '\\' && k.size() > 1 && k.back() == '\\') continue;
        k += c;
    }
    return k;
}

// The empty key stays empty and stands for the current folder, which folders_ holds from the
// start.
std::string MemoryFileSystem::folderKey(std::string_view path) {
    std::string k = key(path);
    if (!k.empty() && k.back() != '\\') k += '\\';
    return k;
}

// Keys that share a prefix lie next to each other in sorted order, so checking the first key after
// the folder is enough. For subfolders, upper_bound skips the folder's own key.
bool MemoryFileSystem::holdsAnything(const std::string& folder) const {
    const auto file = files_.lower_bound(folder);
    if (file != files_.end() && file->first.starts_with(folder)) return true;
    const auto device = devices_.lower_bound(folder);
    if (device != devices_.end() && device->starts_with(folder)) return true;
    const auto sub = folders_.upper_bound(folder);
    return sub != folders_.end() && sub->starts_with(folder);
}

void MemoryFileSystem::addFolder(std::string_view folder) {
    const std::string k = folderKey(folder);
    // Inserts every prefix ending in '\'. Example: "C:\A\B" adds "C:\", "C:\A\" and "C:\A\B\".
    for (std::size_t at = k.find('\\'); at != std::string::npos; at = k.find('\\', at + 1)) {
        folders_.insert(k.substr(0, at + 1));
    }
}

void MemoryFileSystem::putFile(std::string_view path, std::string_view bytes) {
    addFolder(folderPart(path));
    files_[key(path)] = std::string(bytes);
    names_[key(path)] = std::string(fileNamePart(path));
}

std::optional<std::string> MemoryFileSystem::file(std::string_view path) const {
    const auto it = files_.find(key(path));
    if (it == files_.end()) return std::nullopt;
    return it->second;
}

void MemoryFileSystem::makeUnreadable(std::string_view path) {
    unreadable_.insert(key(path));
}
void MemoryFileSystem::makeReadOnly(std::string_view path) {
    readOnly_.insert(key(path));
}
void MemoryFileSystem::markInUse(std::string_view path) {
    inUse_.insert(key(path));
}

std::optional<std::string> MemoryFileSystem::readFile(std::string_view path) {
    if (unreadable_.count(key(path))) return std::nullopt;
    auto bytes = file(path);
    // The hook runs after the bytes were taken, so any change it makes shows only from the next
    // read on.
    if (afterRead) afterRead(path);
    return bytes;
}

void MemoryFileSystem::addDevice(std::string_view path) {
    addFolder(folderPart(path));
    devices_.insert(key(path));
}

std::optional<FileInfo> MemoryFileSystem::fileInfo(std::string_view path) {
    const std::string k = key(path);
    if (const auto it = files_.find(k); it != files_.end())
        return FileInfo{true, it->second.size()};
    // Folders and devices report regular as false with a size of 0.
    if (devices_.count(k) || folders_.count(folderKey(path))) return FileInfo{false, 0};
    return std::nullopt;
}

std::unique_ptr<FileReader> MemoryFileSystem::openForReading(std::string_view path) {
    if (unreadable_.count(key(path))) return nullptr;
    auto bytes = file(path);
    if (!bytes) return nullptr;
    auto reader = std::make_unique<MemoryFileReader>(std::move(*bytes), openReaders_, key(path));
    if (afterRead) afterRead(path);
    return reader;
}

std::unique_ptr<HeldFile> MemoryFileSystem::holdFile(std::string_view path,
                                                     std::uint64_t maxBytes) {
    auto read = FileSystem::holdFile(path, maxBytes);
    if (!read) return nullptr;
    // Wraps whatever FileSystem::holdFile returns, and registers the key so the file resists
    // replacing and deletion while held.
    return std::make_unique<MemoryHeldFile>(std::move(read), openReaders_, key(path));
}

std::unique_ptr<FileWriter> MemoryFileSystem::createFile(std::string_view path) {
    const std::string k = key(path);
    // Only the place is checked here: the parent folder must exist and the name must not be empty,
    // a folder or a device. A read-only or held target is refused at commit instead.
    if (!folders_.count(folderKey(folderPart(path))) || fileNamePart(k).empty() ||
        folders_.count(k + '\\') || devices_.count(k)) {
        lastError_ = kNoPathText;
        return nullptr;
    }
    return std::make_unique<MemoryFileWriter>(*this, path);
}

bool MemoryFileSystem::fileExists(std::string_view path) {
    return files_.count(key(path)) != 0;
}

bool MemoryFileSystem::deleteFile(std::string_view path) {
    const std::string k = key(path);
    // The function returns false when the file is read-only or held, or when nothing exists under
    // the key.
    if (readOnly_.count(k) || held(k)) {
        lastError_ = held(k) ? kInUseText : kAccessDeniedText;
        return false;
    }
    names_.erase(k);
    return files_.erase(k) != 0;
}

bool MemoryFileSystem::folderExists(std::string_view path) {
    return folders_.count(folderKey(path)) != 0;
}

bool MemoryFileSystem::createFolder(std::string_view path) {
    const std::string k = folderKey(path);
    // k.substr drops the trailing '\'. A file of the same name blocks the new folder, and the
    // parent folder must already exist.
    if (k.empty() || folders_.count(k) || files_.count(k.substr(0, k.size() - 1))) return false;
    if (!folders_.count(std::string(folderPart(k.substr(0, k.size() - 1))))) return false;
    folders_.insert(k);
    return true;
}

bool MemoryFileSystem::removeFolder(std::string_view path) {
    const std::string k = folderKey(path);
    // The empty key is refused, so the current folder is never removed; neither is a folder that
    // holds anything.
    if (k.empty() || !folders_.count(k) || holdsAnything(k)) return false;
    folders_.erase(k);
    return true;
}

std::vector<std::string> MemoryFileSystem::filesIn(std::string_view folder) {
    const std::string k = folderKey(folder);
    std::vector<std::string> names;
    for (auto it = files_.lower_bound(k); it != files_.end() && it->first.starts_with(k); ++it) {
        // A further '\' after the folder prefix means the key lies in a subfolder, so only direct
        // files are listed. names_ supplies each name's original spelling.
        if (it->first.find('\\', k.size()) == std::string::npos) names.push_back(names_[it->first]);
    }
    return names;
}

bool MemoryFileSystem::removeFolderTree(std::string_view path) {
    const std::string k = folderKey(path);
    // A drive root such as "C:\" has a key of length 3. Paths with "." or ".." segments are
    // refused as well.
    if (!isAbsolute(k) || k.size() == 3 || k.find("\\.\\") != std::string::npos ||
        k.find("\\..\\") != std::string::npos) {
        return false;
    }
    for (auto it = files_.lower_bound(k); it != files_.end() && it->first.starts_with(k);) {
        // Held files stay, and so do the folders above them, which makes the result false.
        if (held(it->first)) {
            ++it;
            continue;
        }
        readOnly_.erase(it->first);
        unreadable_.erase(it->first);
        names_.erase(it->first);
        it = files_.erase(it);
    }
    for (auto it = devices_.lower_bound(k); it != devices_.end() && it->starts_with(k);) {
        it = devices_.erase(it);
    }
    // Deepest folders first, as a real removal must go.
    for (auto it = folders_.end(); it != folders_.begin();) {
        --it;
        if (it->starts_with(k) && !holdsAnything(*it)) {
            // erase returns the next element, and the following --it steps to the element before
            // the erased one.
            it = folders_.erase(it);
        }
    }
    // True whenever the folder is gone afterwards, including when it never existed.
    return !folders_.count(k);
}

}  // namespace karvelo::testing
