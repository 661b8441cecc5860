#include <windows.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "common/file_system.hpp"
#include "common/win32/handles.hpp"

namespace karvelo {
namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

std::string withoutTrailingSeparator(std::string_view path) {
    std::string p(path);
    // "C:\" keeps its separator: without it, it would name the current folder of drive C.
    while (p.size() > 3 && isSeparator(p.back())) p.pop_back();
    return p;
}

std::string withSeparator(std::string_view folder) {
    std::string p(folder);
    if (!p.empty() && !isSeparator(p.back())) p += '\\';
    return p;
}

// A folder whose removal cannot reach beyond what its path reads: "X:\..." or
// "\\server\share\..." below the root, without "." or ".." steps. Anything else depends on
// the current folder or drive ("", "Karvelo", "C:Karvelo", "\Karvelo") or is a whole drive.
bool removable(std::string_view path) {
    const std::string p = withoutTrailingSeparator(path);
    const bool drive = p.size() > 3 && p[1] == ':' && isSeparator(p[2]) &&
                       ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
    const bool share =
        p.size() > 2 && isSeparator(p[0]) && isSeparator(p[1]) && p[2] != '.' && p[2] != '?';
    if (!drive && !share) return false;
    std::size_t start = 0;
    while (start <= p.size()) {
        std::size_t end = start;
        while (end < p.size() && !isSeparator(p[end])) ++end;
        const std::string_view step = std::string_view(p).substr(start, end - start);
        if (step == "." || step == "..") return false;
        start = end + 1;
    }
    return true;
}

// Calls `visit` for every entry of the folder except "." and "..".
template <typename Visit>
void forEachEntry(std::string_view folder, Visit visit) {
    WIN32_FIND_DATAA data{};
    const std::string pattern = withSeparator(folder) + "*";
    const HANDLE find = FindFirstFileA(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::string_view name = data.cFileName;
        if (name == "." || name == "..") continue;
        visit(data);
    } while (FindNextFileA(find, &data));
    FindClose(find);
}

// A link (symbolic link, junction, mount point) is removed as what it is itself: a folder
// link with RemoveDirectoryA, a file link with DeleteFileA. Neither touches its target.
void removeLink(const std::string& path, DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveDirectoryA(path.c_str());
    } else {
        DeleteFileA(path.c_str());
    }
}

void removeTree(const std::string& folder) {
    std::vector<std::pair<std::string, DWORD>> entries;
    forEachEntry(folder, [&](const WIN32_FIND_DATAA& entry) {
        entries.emplace_back(withSeparator(folder) + entry.cFileName, entry.dwFileAttributes);
    });
    for (const auto& [child, attributes] : entries) {
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            removeLink(child, attributes);
        } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            removeTree(child);
        } else {
            SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);  // read-only files too
            DeleteFileA(child.c_str());
        }
    }
    SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_NORMAL);  // a read-only folder too
    RemoveDirectoryA(folder.c_str());
}

class Win32FileReader final : public FileReader {
  public:
    explicit Win32FileReader(win32::FileHandle file) : file_(std::move(file)) {}
    std::optional<std::size_t> read(std::span<char> buffer) override {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 1u << 30));
        DWORD got = 0;
        if (!ReadFile(file_.get(), buffer.data(), want, &got, nullptr)) return std::nullopt;
        return got;
    }

  private:
    win32::FileHandle file_;
};

// A file mapped for reading. Its handle stays open, shared for reading only, until the view
// is gone: nobody writes to the file, cuts it short, replaces or deletes it meanwhile, so
// the bytes stay as they were read.
class MappedFile final : public HeldFile {
  public:
    MappedFile(win32::FileHandle file, const void* view, std::size_t size)
        : file_(std::move(file)), view_(view), size_(size) {}
    ~MappedFile() override { UnmapViewOfFile(view_); }
    std::string_view bytes() const override { return {static_cast<const char*>(view_), size_}; }

  private:
    win32::FileHandle file_;
    const void* view_;
    std::size_t size_;
};

// Whether `path` lies on a local fixed disk. A mapped file is read from its disk whenever a
// page is needed again; a stick pulled out or a network gone would then end the program,
// so files of any other drive are read into memory instead.
bool onFixedDisk(const std::string& path) {
    char volume[MAX_PATH + 1] = {};
    return GetVolumePathNameA(path.c_str(), volume, sizeof volume) &&
           GetDriveTypeA(volume) == DRIVE_FIXED;
}

// The system's message for an error code, without the line break it ends with.
std::string systemErrorText(DWORD code) {
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string out = length && text ? std::string(text, length) : std::string();
    if (text) LocalFree(text);
    while (!out.empty() && (out.back() == '\r' || out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    if (out.empty()) out = "Fehler " + std::to_string(code);
    return out;
}

class Win32FileWriter final : public FileWriter {
  public:
    // `error` receives the code of the failure that ends the writer.
    Win32FileWriter(std::string target, std::string temporary, win32::FileHandle file, DWORD& error)
        : target_(std::move(target)),
          temporary_(std::move(temporary)),
          file_(std::move(file)),
          error_(error) {}
    ~Win32FileWriter() override { discard(); }

    bool write(std::string_view bytes) override {
        while (!failed_ && !bytes.empty()) {
            const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
            DWORD put = 0;
            if (!WriteFile(file_.get(), bytes.data(), want, &put, nullptr) || put == 0) {
                error_ =
                    put == 0 && GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL : GetLastError();
                failed_ = true;  // a full disk, a quota
            } else {
                bytes.remove_prefix(put);
            }
        }
        return !failed_;
    }

    bool commit() override {
        if (failed_ || !file_) return discard();
        // The bytes reach the disk before the name does, so that a crash leaves either the
        // older file or the complete new one.
        if (!FlushFileBuffers(file_.get()) || !file_.close()) {
            error_ = GetLastError();
            return discard();
        }
        // MoveFileExA refuses a read-only target on Windows; asked here so that every
        // system keeps such a file.
        const DWORD old = GetFileAttributesA(target_.c_str());
        if (old != INVALID_FILE_ATTRIBUTES &&
            (old & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
            error_ = ERROR_ACCESS_DENIED;
            return discard();
        }
        if (!MoveFileExA(temporary_.c_str(), target_.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            error_ = GetLastError();
            return discard();  // the target is in use, or the rights are missing
        }
        temporary_.clear();
        return true;
    }

  private:
    bool discard() {
        failed_ = true;
        file_.close();
        if (!temporary_.empty()) DeleteFileA(temporary_.c_str());
        temporary_.clear();
        return false;
    }

    std::string target_, temporary_;
    win32::FileHandle file_;
    DWORD& error_;
    bool failed_ = false;
};

class Win32FileSystem final : public FileSystem {
  public:
    std::optional<FileInfo> fileInfo(std::string_view path) override {
        // Opened without any access: attributes can be asked this way of files, folders and
        // devices alike without reading from them.
        const win32::FileHandle file(CreateFileA(
            std::string(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!file) {
            const DWORD error = GetLastError();
            if (error == ERROR_PIPE_BUSY) return FileInfo{false, 0};  // a pipe, all instances taken
            WIN32_FILE_ATTRIBUTE_DATA data{};
            if (!GetFileAttributesExA(std::string(path).c_str(), GetFileExInfoStandard, &data)) {
                return std::nullopt;
            }
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return FileInfo{false, 0};
            return FileInfo{true, (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow};
        }
        BY_HANDLE_FILE_INFORMATION data{};
        if (GetFileType(file.get()) != FILE_TYPE_DISK ||
            !GetFileInformationByHandle(file.get(), &data) ||
            (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            return FileInfo{false, 0};
        }
        return FileInfo{true, (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow};
    }

    std::unique_ptr<FileReader> openForReading(std::string_view path) override {
        // A pipe or device is never opened for reading: a read from it could wait forever.
        const auto info = fileInfo(path);
        if (!info || !info->regular) return nullptr;
        win32::FileHandle file(
            CreateFileA(std::string(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (!file || GetFileType(file.get()) != FILE_TYPE_DISK) return nullptr;
        return std::make_unique<Win32FileReader>(std::move(file));
    }

    std::unique_ptr<HeldFile> holdFile(std::string_view path, std::uint64_t maxBytes) override {
        const std::string name(path);
        if (!onFixedDisk(name)) return FileSystem::holdFile(path, maxBytes);
        const auto info = fileInfo(path);
        if (!info || !info->regular) return nullptr;
        win32::FileHandle file(CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        LARGE_INTEGER size{};
        if (!file || GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileSizeEx(file.get(), &size))
            return nullptr;
        if (static_cast<std::uint64_t>(size.QuadPart) > maxBytes) return nullptr;
        // An empty file cannot be mapped.
        if (size.QuadPart == 0) return std::make_unique<HeldBytes>(std::string());
        const win32::KernelHandle mapping(
            CreateFileMappingA(file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
        const void* view = mapping ? MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0) : nullptr;
        if (!view) {
            file.close();
            return FileSystem::holdFile(path, maxBytes);
        }
        return std::make_unique<MappedFile>(std::move(file), view,
                                            static_cast<std::size_t>(size.QuadPart));
    }

    std::unique_ptr<FileWriter> createFile(std::string_view path) override {
        const std::string target(path);
        if (target.empty() || isSeparator(target.back()) || folderExists(target)) {
            lastError_ = ERROR_INVALID_NAME;
            return nullptr;
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string temporary = temporaryNameFor(target, randomTemporaryNumber());
            win32::FileHandle file(CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr,
                                               CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
            if (file)
                return std::make_unique<Win32FileWriter>(target, std::move(temporary),
                                                         std::move(file), lastError_);
            lastError_ = GetLastError();
            if (lastError_ != ERROR_FILE_EXISTS && lastError_ != ERROR_ALREADY_EXISTS)
                return nullptr;
        }
        return nullptr;
    }

    bool fileExists(std::string_view path) override {
        const DWORD attributes = GetFileAttributesA(std::string(path).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    }

    bool deleteFile(std::string_view path) override {
        return noted(DeleteFileA(std::string(path).c_str()));
    }

    bool folderExists(std::string_view path) override {
        const DWORD attributes = GetFileAttributesA(withoutTrailingSeparator(path).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    }

    bool createFolder(std::string_view path) override {
        return noted(CreateDirectoryA(withoutTrailingSeparator(path).c_str(), nullptr));
    }

    bool removeFolder(std::string_view path) override {
        return noted(RemoveDirectoryA(withoutTrailingSeparator(path).c_str()));
    }

    std::vector<std::string> filesIn(std::string_view folder) override {
        std::vector<std::string> names;
        forEachEntry(folder, [&](const WIN32_FIND_DATAA& entry) {
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                names.emplace_back(entry.cFileName);
        });
        return names;
    }

    bool removeFolderTree(std::string_view path) override {
        if (!removable(path)) return false;
        const std::string folder = withoutTrailingSeparator(path);
        const DWORD attributes = GetFileAttributesA(folder.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            return !folderExists(path);
        }
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            removeLink(folder, attributes);  // the folder itself is a link: only the link goes
        } else {
            removeTree(folder);
        }
        return !folderExists(path);
    }

    std::optional<std::string> fullPath(std::string_view path) override {
        const std::string in(path);
        char out[MAX_PATH * 4];
        const DWORD length = GetFullPathNameA(in.c_str(), sizeof out, out, nullptr);
        if (length == 0 || length >= sizeof out) {
            lastError_ = length ? ERROR_FILENAME_EXCED_RANGE : GetLastError();
            return std::nullopt;
        }
        return std::string(out, length);
    }

    std::string lastErrorText() override { return systemErrorText(lastError_); }

  private:
    // Keeps the error code of a failed call for lastErrorText.
    bool noted(BOOL result) {
        if (!result) lastError_ = GetLastError();
        return result != 0;
    }

    DWORD lastError_ = ERROR_SUCCESS;
};

}  // namespace

std::unique_ptr<FileSystem> makeSystemFileSystem() {
    return std::make_unique<Win32FileSystem>();
}

}  // namespace karvelo
