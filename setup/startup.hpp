#pragma once
// The setup program's start and end around its windows: what it reads of an existing
// installation, its refusal and warning boxes, the updater's start word, and the restart
// of the old viewer when an update was abandoned in the dialog.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/file_system.hpp"
#include "common/registry_helper.hpp"
#include "common/shell.hpp"

namespace karvelo::setup {

// The single-instance name of the setup program.
inline constexpr std::string_view kInstanceName = "setup_karvelo.exe";

// The recorded installation as the setup program sees it; empty and 0 when none.
struct InstalledState {
    std::string folder;       // "SetPath", upper case
    std::int64_t number = 0;  // "Version" as a number
    std::string dateText;     // "Versdat" as stored
    std::int64_t date = 0;    // "Versdat" as the version decision compares it
};
InstalledState readInstalledState(RegistryHelper& registry);

// True when the record names a folder but its version or date cannot be read, and that
// folder is an existing product folder: a new installation elsewhere would leave it behind
// with no way to remove it.
bool unreadableRecordInUse(const InstalledState& installed, FileSystem& files);

// True when the viewer's updater started the setup program (first argument, exact).
bool isUpdaterStart(std::span<const std::string> args);

struct BoxText {
    std::string text;
    std::string caption;
    std::uint32_t flags = 0;
};
// Shown when another setup program runs; the program then ends.
BoxText secondInstanceBox();
// Asked when an installation older than the oldest supported one is recorded; any answer
// but "Ja" ends the program.
BoxText oldInstallationBox();
// Asked when unreadableRecordInUse holds; any answer but "Ja" ends the program, "Ja" goes
// on to a new installation.
BoxText unreadableRecordBox(std::string_view folder);

// Starts the installed viewer again with the word that reports the abandoned update, when
// the updater started the setup program and the dialog ended without a mode. False when
// nothing was started.
bool restartViewerAfterAbandonedUpdate(Shell& shell, bool startedByUpdater, int mode,
                                       std::string_view installedFolder);

}  // namespace karvelo::setup
