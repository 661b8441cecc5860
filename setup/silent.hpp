#pragma once
// The silent run for administrators and deployment scripts:
//
//     setup_karvelo.exe /S [/D=PARENT] [/DESKTOP]
//
// Switches are recognised in any letter case; a value with blanks is quoted, either the
// whole switch ("/D=C:\Program Files") or the value alone (/D="C:\Program Files"). /S asks
// for the silent run; without it the setup program runs with its windows. PARENT must be a
// drive path of an existing folder; the installation goes to PARENT + "Karvelo\" (default:
// the program files folder). When an installation is recorded, the silent run makes the
// update or repair the version decision offers, in the recorded folder (a /D naming
// another folder is refused). /DESKTOP adds the desktop link. Nothing is shown; the first
// problem ends the run with its exit code and changes nothing further.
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
// An unknown switch, /D twice, or a /D that is no drive path or longer than 200 characters.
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
// The viewer file could not be written (in use, no rights, disk full).
inline constexpr int kViewerNotWritten = 8;
// The program key cannot be created or written (no administrator rights).
inline constexpr int kNoAdminRights = 9;
// The Start-menu link could not be created.
inline constexpr int kStartMenuFailed = 10;
// The help file could not be written (open in the help viewer).
inline constexpr int kHelpNotWritten = 11;
}  // namespace exit_code

struct SilentOptions {
    std::optional<std::string> parent;  // ends in "\"
    bool desktop = false;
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
