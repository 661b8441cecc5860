#include <windows.h>

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string>

#include "common/shell.hpp"
#include "common/win32/handles.hpp"

namespace karvelo {
namespace {

// CreateProcessA's answer for a program whose manifest asks for more rights than the caller
// has; missing from some SDK headers.
constexpr DWORD kElevationRequired = 740;

int csidlOf(SpecialFolder folder) {
    switch (folder) {
        case SpecialFolder::CommonPrograms:
            return CSIDL_COMMON_PROGRAMS;
        case SpecialFolder::UserPrograms:
            return CSIDL_PROGRAMS;
        case SpecialFolder::CommonDesktop:
            return CSIDL_COMMON_DESKTOPDIRECTORY;
        case SpecialFolder::UserDesktop:
            return CSIDL_DESKTOP;
        case SpecialFolder::ProgramFiles:
            return CSIDL_PROGRAM_FILES;
        case SpecialFolder::Personal:
            return CSIDL_PERSONAL;
    }
    return -1;
}

// The product's texts are in the ANSI code page; the shell-link object takes UTF-16.
std::wstring wideFromAnsi(std::string_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), length);
    return wide;
}

// COM for the calling thread for the lifetime of one shell-link call. A thread that
// already lives in another apartment keeps it: COM is usable there, and uninitialising
// what this call did not initialise would pull COM away from the caller.
class ComApartment {
  public:
    ComApartment() : initialised_(SUCCEEDED(CoInitialize(nullptr))) {}
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment() {
        if (initialised_) CoUninitialize();
    }

  private:
    bool initialised_;
};

class Win32Shell final : public Shell {
  public:
    std::optional<std::string> specialFolderPath(SpecialFolder folder) override {
        win32::CoTaskMemPtr<ITEMIDLIST> items;
        if (FAILED(SHGetSpecialFolderLocation(nullptr, csidlOf(folder), items.put())) ||
            !items.get()) {
            return std::nullopt;
        }
        // SHGetPathFromIDListA writes up to MAX_PATH characters, whatever buffer it gets.
        char path[MAX_PATH + 1] = {};
        if (!SHGetPathFromIDListA(items.get(), path)) return std::nullopt;
        return std::string(path);
    }

    bool saveShellLink(const ShellLink& link) override {
        ComApartment com;
        win32::ComPtr<IShellLinkW> shellLink;
        if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                    shellLink.put()))) {
            return false;
        }
        const bool fieldsSet =
            SUCCEEDED(shellLink->SetPath(wideFromAnsi(link.target).c_str())) &&
            SUCCEEDED(shellLink->SetArguments(wideFromAnsi(link.arguments).c_str())) &&
            SUCCEEDED(shellLink->SetWorkingDirectory(wideFromAnsi(link.workingFolder).c_str())) &&
            SUCCEEDED(shellLink->SetDescription(wideFromAnsi(link.description).c_str())) &&
            SUCCEEDED(shellLink->SetShowCmd(link.showCommand)) &&
            SUCCEEDED(shellLink->SetHotkey(link.hotKey)) &&
            SUCCEEDED(
                shellLink->SetIconLocation(wideFromAnsi(link.iconFile).c_str(), link.iconIndex));
        if (!fieldsSet) return false;
        win32::ComPtr<IPersistFile> file;
        if (FAILED(shellLink->QueryInterface(IID_IPersistFile, file.put()))) return false;
        // A link that was not written is no link: the caller must be able to fall back,
        // for example from the all-users desktop to the user's own.
        return SUCCEEDED(file->Save(wideFromAnsi(link.linkFile).c_str(), TRUE));
    }

    OsVersion osVersion() override {
        OSVERSIONINFOEXA info{};
        info.dwOSVersionInfoSize = sizeof info;
        bool extended = GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info)) != 0;
        if (!extended) {
            // Systems before NT 4 SP6 know only the short structure.
            info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
            if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info))) return {0, 0, 0, true};
        }
        return {info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion,
                !extended || info.wProductType == VER_NT_WORKSTATION};
    }

    bool mutexExists(std::string_view name) override {
        const std::string text(name);
        win32::KernelHandle mutex(OpenMutexA(MUTEX_ALL_ACCESS, TRUE, text.c_str()));
        // A mutex another user created is there even though its security denies us access.
        return mutex || GetLastError() == ERROR_ACCESS_DENIED;
    }

    void holdMutex(std::string_view name) override {
        SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
        // Never closed: the name stays taken until this process ends.
        CreateMutexA(&inheritable, TRUE, std::string(name).c_str());
    }

    int screenPixelsPerInch() override {
        const win32::WindowDc dc(GetDesktopWindow());
        return dc ? GetDeviceCaps(dc.get(), LOGPIXELSX) : 0;
    }

    bool terminateProcess(std::uint32_t processId, std::uint32_t exitCode) override {
        const win32::KernelHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, processId));
        return process && TerminateProcess(process.get(), exitCode) != 0;
    }

    void sleep(std::uint32_t milliseconds) override { Sleep(milliseconds); }

    bool startProcess(std::string_view program, std::string_view arguments,
                      std::string_view workingFolder) override {
        const std::string file(program), parameters(arguments), folder(workingFolder);
        const char* directory = folder.empty() ? nullptr : folder.c_str();
        // The started program finds its own name, quoted, as the first word of its line.
        std::string line = "\"" + file + "\"";
        if (!parameters.empty()) line += " " + parameters;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (CreateProcessA(file.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                           directory, &startup, &process)) {
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
            return true;
        }
        // Only a program that asks for more rights than this process has goes through the
        // shell, which shows the elevation prompt. Any other failure (a missing file or
        // folder) would fail there as well; the caller reports it with its own message.
        if (GetLastError() != kElevationRequired) return false;
        ComApartment com;
        SHELLEXECUTEINFOA execute{};
        execute.cbSize = sizeof execute;
        // Synchronous, so that a caller that ends right afterwards does not cut the start
        // short; no error boxes of the shell's own.
        execute.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
        execute.lpFile = file.c_str();
        execute.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
        execute.lpDirectory = directory;
        execute.nShow = SW_SHOWNORMAL;
        return ShellExecuteExA(&execute) != 0;
    }

    bool openWithShell(std::string_view document) override {
        const std::string target(document);
        ComApartment com;
        SHELLEXECUTEINFOA execute{};
        execute.cbSize = sizeof execute;
        execute.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
        execute.lpVerb = "open";
        execute.lpFile = target.c_str();
        execute.nShow = SW_SHOWNORMAL;
        return ShellExecuteExA(&execute) != 0;
    }

    std::string modulePath() override {
        // Paths can be longer than MAX_PATH; a full buffer means the path was cut.
        std::string path(MAX_PATH + 1, '\0');
        for (;;) {
            const DWORD size = static_cast<DWORD>(path.size());
            const DWORD length = GetModuleFileNameA(nullptr, path.data(), size);
            if (length == 0) return {};
            if (length < size) {
                path.resize(length);
                return path;
            }
            if (path.size() >= 32768) return {};
            path.resize(path.size() * 2);
        }
    }

    std::string temporaryFolder() override {
        char shortPath[MAX_PATH + 1] = {};
        const DWORD n = GetTempPathA(sizeof shortPath, shortPath);
        if (n == 0 || n >= sizeof shortPath) return {};
        char longPath[MAX_PATH + 1] = {};
        const DWORD m = GetLongPathNameA(shortPath, longPath, sizeof longPath);
        std::string folder = m > 0 && m < sizeof longPath ? longPath : shortPath;
        if (folder.back() != '\\') folder += '\\';
        return folder;
    }
};

}  // namespace

std::unique_ptr<Shell> makeSystemShell() {
    return std::make_unique<Win32Shell>();
}

}  // namespace karvelo
