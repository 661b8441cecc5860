// The file-system cases against the Win32 file system, each test in a fresh folder below
// the temporary folder.
#include <windows.h>

#include <winioctl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/file_system.hpp"
#include "common/testing/file_system_contract.hpp"
#include "common/testing/temp_folder.hpp"
#include "common/win32/handles.hpp"

namespace karvelo::testing {
namespace {

// The layout of a mount point's reparse data (the driver kit's REPARSE_DATA_BUFFER, which
// the SDK headers leave out).
struct MountPointData {
    DWORD tag;
    WORD dataLength;
    WORD reserved;
    WORD substituteOffset;
    WORD substituteLength;
    WORD printOffset;
    WORD printLength;
    WCHAR paths[MAX_PATH * 2 + 8];
};

std::wstring wide(const std::string& text) {
    std::wstring result(text.size(), L'\0');
    const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                      result.data(), static_cast<int>(result.size()));
    result.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return result;
}

// A junction, as a user or another installer makes one: an empty folder turned into a
// mount point to `target`.
bool makeJunction(const std::string& link, const std::string& target) {
    if (!CreateDirectoryA(link.c_str(), nullptr)) return false;
    const win32::FileHandle folder(
        CreateFileA(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    const std::wstring substitute = L"\\??\\" + wide(target);
    const std::wstring print = wide(target);
    MountPointData data{};
    if (!folder || substitute.size() + print.size() + 2 > std::size(data.paths)) {
        RemoveDirectoryA(link.c_str());
        return false;
    }
    data.tag = IO_REPARSE_TAG_MOUNT_POINT;
    data.substituteLength = static_cast<WORD>(substitute.size() * sizeof(WCHAR));
    data.printOffset = static_cast<WORD>(data.substituteLength + sizeof(WCHAR));
    data.printLength = static_cast<WORD>(print.size() * sizeof(WCHAR));
    std::memcpy(data.paths, substitute.c_str(), data.substituteLength);
    std::memcpy(data.paths + substitute.size() + 1, print.c_str(), data.printLength);
    data.dataLength =
        static_cast<WORD>(4 * sizeof(WORD) + data.printOffset + data.printLength + sizeof(WCHAR));
    DWORD returned = 0;
    if (!DeviceIoControl(folder.get(), FSCTL_SET_REPARSE_POINT, &data, 8 + data.dataLength, nullptr,
                         0, &returned, nullptr)) {
        RemoveDirectoryA(link.c_str());
        return false;
    }
    return true;
}

std::string_view fileNameOf(std::string_view path) {
    return path.substr(path.find_last_of("\\/") + 1);
}

bool isLink(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Under Wine, which makes neither symbolic links nor junctions (it reports success or
// fails), a link can still be made by the host's own "ln": Wine starts host programs and
// shows a host symbolic link as a folder with the reparse-point attribute, as Windows shows
// a directory link. The command line holds no quotes, which did not reach the host program
// intact here, so the paths must be free of spaces, as the test's are.
bool makeHostLink(const std::string& link, const std::string& target) {
    using UnixName = char*(CDECL*)(LPCWSTR);
    const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName) return false;
    const auto hostName = [&](const std::string& path) {
        char* const name = unixName(wide(path).c_str());
        std::string result = name ? name : "";
        if (name) HeapFree(GetProcessHeap(), 0, name);
        return result;
    };
    const std::string folder = link.substr(0, link.find_last_of("\\/") + 1);
    const std::string targetName = hostName(target), folderName = hostName(folder);
    if (targetName.empty() || folderName.empty()) return false;
    std::string command =
        "ln -s " + targetName + " " + folderName + "/" + std::string(fileNameOf(link));
    if (command.find_first_of("\"'") != std::string::npos) return false;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA("Z:\\bin\\ln", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return false;
    }
    const win32::KernelHandle thread(process.hThread), child(process.hProcess);
    // The handle Wine gives back for a host program neither waits for it nor carries its
    // exit code, so the link itself is waited for.
    for (int i = 0; i < 100 && !isLink(link); ++i) Sleep(50);
    return isLink(link);
}

// A directory symbolic link where the system makes them, a junction or a host link
// otherwise.
bool linkFolder(const std::string& link, const std::string& target) {
    if (CreateSymbolicLinkA(
            link.c_str(), target.c_str(),
            SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
        isLink(link)) {
        return true;
    }
    RemoveDirectoryA(link.c_str());
    if (makeJunction(link, target) && isLink(link)) return true;
    RemoveDirectoryA(link.c_str());
    return makeHostLink(link, target) && isLink(link);
}

std::shared_ptr<void> enterFolder(const std::string& folder) {
    char previous[MAX_PATH + 1] = {};
    GetCurrentDirectoryA(sizeof previous, previous);
    if (!SetCurrentDirectoryA(folder.c_str())) ADD_FAILURE() << "cannot enter " << folder;
    return std::shared_ptr<void>(
        nullptr, [back = std::string(previous)](void*) { SetCurrentDirectoryA(back.c_str()); });
}

FileSystemBackend win32Backend() {
    auto temp = std::make_shared<TempFolder>();
    auto pipes = std::make_shared<std::vector<win32::FileHandle>>();
    FileSystemBackend b;
    b.files = makeSystemFileSystem();
    b.folder = temp->path();
    b.setReadOnly = setReadOnly;
    // Another program reading the file, as an editor does: it lets others read, not delete.
    b.holdOpen = [](const std::string& path) -> std::shared_ptr<void> {
        auto file = std::make_shared<win32::FileHandle>(CreateFileA(
            path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        if (!*file) ADD_FAILURE() << "cannot open " << path;
        return file;
    };
    b.readersHoldFiles = true;
    b.linkFolder = linkFolder;
    // Wine makes only host links here, and RemoveDirectoryA looks through those.
    b.linksRemovable = !GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name");
    b.makePipeOrDevice = [pipes] {
        static int count = 0;
        const std::string name = "\\\\.\\pipe\\karvelo-test-" +
                                 std::to_string(GetCurrentProcessId()) + "-" +
                                 std::to_string(++count);
        win32::FileHandle pipe(CreateNamedPipeA(name.c_str(), PIPE_ACCESS_OUTBOUND,
                                                PIPE_TYPE_BYTE | PIPE_WAIT, 4, 4096, 4096, 0,
                                                nullptr));
        if (!pipe) return std::string();
        pipes->push_back(std::move(pipe));
        return name;
    };
    b.enterFolder = [folder = b.folder] { return enterFolder(folder); };
    b.cleanup = std::shared_ptr<void>(nullptr, [temp, pipes](void*) {});
    return b;
}

INSTANTIATE_TEST_SUITE_P(Backends, FileSystemContract,
                         ::testing::Values(std::make_pair("Win32",
                                                          FileSystemBackendFactory(win32Backend))),
                         [](const auto& info) { return std::string(info.param.first); });

TEST(Win32FileSystem, RemoveFolderTreeRefusesPathsThatDependOnTheCurrentDrive) {
    TempFolder temp;
    const auto inside = enterFolder(temp.path());
    const auto files = makeSystemFileSystem();
    ASSERT_TRUE(files->createFolder(temp.path() + "Karvelo"));
    ASSERT_TRUE(files->writeFile(temp.path() + "Karvelo\\a.lnk", "a"));
    // "C:Karvelo" names Karvelo in the current folder of drive C; "\..." the root of the
    // current drive.
    const std::string drive = temp.path().substr(0, 2);
    const std::string rooted = temp.path().substr(2) + "Karvelo";
    for (const std::string& path :
         {drive + "Karvelo", rooted, temp.path() + "Karvelo\\..\\Karvelo"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(files->removeFolderTree(path));
        EXPECT_TRUE(files->fileExists(temp.path() + "Karvelo\\a.lnk"));
    }
}

}  // namespace
}  // namespace karvelo::testing
