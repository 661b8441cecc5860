#pragma once
// The Windows shell and system facilities the shell helpers need, as an interface with a
// Win32 adapter and an in-memory fake.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace karvelo {

enum class SpecialFolder {
    CommonPrograms,
    UserPrograms,
    CommonDesktop,
    UserDesktop,
    ProgramFiles,
    Personal
};

// What GetVersionExA reports, as far as the version code needs it.
struct OsVersion {
    std::uint32_t platformId = 2;  // 1 = Windows 9x, 2 = NT
    std::uint32_t major = 6;
    std::uint32_t minor = 1;
    bool workstation = true;  // product type VER_NT_WORKSTATION
};

// A shell link exactly as it is stored; texts in the ANSI code page.
struct ShellLink {
    std::string linkFile;  // full path of the .lnk file
    std::string target;
    std::string arguments;
    std::string workingFolder;
    std::string description;
    std::string iconFile;
    int iconIndex = 0;
    int showCommand = 1;  // SW_SHOWNORMAL
    std::uint16_t hotKey = 0;
};

class Shell {
  public:
    virtual ~Shell() = default;
    // The folder's path as the shell gives it; nothing when the shell has no such folder.
    virtual std::optional<std::string> specialFolderPath(SpecialFolder folder) = 0;
    // Creates the shell-link object, sets every field and saves it. False when the object
    // or its persistence interface could not be obtained, or the link could not be saved.
    virtual bool saveShellLink(const ShellLink& link) = 0;
    virtual OsVersion osVersion() = 0;
    // True when a mutex of that name exists (the handle is closed again at once).
    virtual bool mutexExists(std::string_view name) = 0;
    // Creates the named mutex, owned by this process until it ends.
    virtual void holdMutex(std::string_view name) = 0;
    // LOGPIXELSX of the desktop window's device context.
    virtual int screenPixelsPerInch() = 0;
    // Opens the process with terminate rights and ends it with the exit code.
    virtual bool terminateProcess(std::uint32_t processId, std::uint32_t exitCode) = 0;
    virtual void sleep(std::uint32_t milliseconds) = 0;

    // Starts the program with the argument text in the working folder (the caller's own
    // when empty) and returns at once: it never waits for the program. A program that asks
    // for administrator rights is started through the system's elevation prompt. False
    // when it could not be started (or the user declined the prompt).
    virtual bool startProcess(std::string_view program, std::string_view arguments,
                              std::string_view workingFolder) = 0;
    // Hands a document or an address to the shell (ShellExecuteExA, verb "open"), which
    // opens it with whatever the system has for it (a web address with the browser); it
    // returns at once. False when the shell could not open it.
    virtual bool openWithShell(std::string_view document) = 0;
    // The full path of this process's own program file.
    virtual std::string modulePath() = 0;
    // The user's temporary folder in its long form, ending in "\".
    virtual std::string temporaryFolder() = 0;
};

std::unique_ptr<Shell> makeSystemShell();

}  // namespace karvelo
