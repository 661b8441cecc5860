#pragma once
// The silent run for administrators and deployment scripts:
//
//     setup_karvelo.exe /S [/D=PARENT] [/DESKTOP] [/LOG=FILE]
//
// Switches are recognised in any letter case; a value with blanks is quoted, either the
// whole switch ("/D=C:\Program Files") or the value alone (/D="C:\Program Files"). /S asks
// for the silent run; without it the setup program runs with its windows. PARENT is a drive
// path of at most 200 characters (a trailing backslash not counted); missing folders in it
// are created. It is taken as its full canonical path ("." and ".." resolved, doubled
// backslashes joined, one trailing backslash), and the installation goes to PARENT +
// "Karvelo\" (default: the program files folder). When an installation is recorded, the
// silent run makes the update or repair the version decision offers, in the recorded folder
// (a /D naming another folder is refused). /DESKTOP adds the desktop link. /LOG=FILE writes
// every step and its result to FILE. Nothing is shown; the first problem ends the run with
// its exit code, and a run that ends with a problem after it began to write has put back
// everything it changed.
#include <optional>
#include <string>
#include <string_view>

#include "setup/payload_source.hpp"
#include "setup/setup_context.hpp"

namespace karvelo::setup {

// Exit codes of the setup program.
namespace exit_code {
// Installed, updated or repaired (and every end of the windowed run).
inline constexpr int kDone = 0;
// An unknown switch, /D or /LOG twice, or a /D that is no drive path or longer than 200
// characters.
inline constexpr int kWrongCall = 1;
// Another setup program is running.
inline constexpr int kAnotherInstance = 2;
// The version decision refuses: the installed version is newer or dated later.
inline constexpr int kRefused = 3;
// An installation older than V001.000.001 is recorded; it must be removed first.
inline constexpr int kOldInstallation = 4;
// The recorded folder is no "Karvelo\" folder of its own.
inline constexpr int kRecordedFolderUnusable = 5;
// /D names another folder than the recorded installation.
inline constexpr int kFolderConflict = 6;
// The parent folder is missing, or "Karvelo\" cannot be created in it.
inline constexpr int kNoTargetFolder = 7;
// From here on the run had begun to write and has put everything back.
// The viewer file could not be written (in use, no rights, disk full).
inline constexpr int kViewerNotWritten = 8;
// The program key cannot be created or written (no administrator rights).
inline constexpr int kNoAdminRights = 9;
// The Start-menu link could not be created.
inline constexpr int kStartMenuFailed = 10;
// A warning: installed, updated or repaired, but the help file is open in the help viewer
// and was not replaced; the older help file stays.
inline constexpr int kHelpNotWritten = 11;
// The help file could not be written and there is none (disk full, no rights).
inline constexpr int kHelpMissing = 12;
// The uninstaller could not be copied into the temporary folder.
inline constexpr int kUninstallerNotWritten = 13;
// The desktop link could not be created.
inline constexpr int kDesktopLinkFailed = 14;
// The file class could not be registered.
inline constexpr int kFileClassFailed = 15;
// The uninstall entry could not be written.
inline constexpr int kUninstallEntryFailed = 16;
// Nothing written: the installation record's version or date is unreadable, and its folder
// is an existing product folder (remove or repair that installation first).
inline constexpr int kUnreadableRecord = 17;
// Nothing written: the log file of /LOG cannot be written.
inline constexpr int kLogNotWritten = 18;
}  // namespace exit_code

// The longest PARENT of /D, not counting a trailing backslash.
inline constexpr std::size_t kMaxParentPath = 200;

struct SilentOptions {
    std::optional<std::string> parent;  // ends in "\"
    bool desktop = false;
    std::optional<std::string> logFile;
};

struct SilentArguments {
    enum class Kind { NotSilent, Silent, WrongCall } kind = Kind::NotSilent;
    SilentOptions options;
};

// Reads the command line after the program name.
SilentArguments parseSilentArguments(std::string_view commandLine);

// Runs the silent installation, update or repair, holding the setup program's single-instance
// name itself (the caller must not take it first); returns the exit code.
int runSilent(const SetupContext& ctx, PayloadSource& payloads, const SilentOptions& options);

}  // namespace karvelo::setup
