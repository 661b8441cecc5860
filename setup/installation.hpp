#pragma once
// The installation steps: the viewer, the program key, the Start-menu links, the help
// file, the uninstaller in the temporary folder, the desktop link, the file class and the
// uninstall entry, then the final question (or the viewer's restart after an update).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/install_progress.hpp"
#include "setup/payload_source.hpp"
#include "setup/setup_context.hpp"

namespace karvelo::setup {

struct InstallRequest {
    std::string installPath;  // ends in "\"
    bool desktop = false;
    int mode = 0;
    bool fileType = false;  // the file class is registered whatever it says
    // Folders this run made for the installation (outermost first); a run that cannot
    // finish removes them again.
    std::vector<std::string> createdFolders;
};

// Hears one line for each step and its result: "<step>: <path> - OK" or
// "<step>: <path> - FEHLER: <the system's error text>".
using StepLog = std::function<void(std::string_view line)>;

struct InstallSettings {
    // The viewer's updater started the setup program: the new viewer is started without
    // asking, with the word that reports the successful update.
    bool startedByUpdater = false;
    // No messages and no windows; the first reported problem ends the run. The steps whose
    // result a windowed run ignores (uninstaller copy, desktop link, file class, uninstall
    // entry) are checked too.
    bool silent = false;
};

// A run that ends with anything but Completed or CompletedWithOldHelp has put the machine
// back as it found it: the files, links, folders, keys and values it wrote are gone, the
// ones of an earlier installation are back.
enum class InstallOutcome {
    Completed,
    // Everything is written but the help file, which is open in the help viewer: the older
    // help file stays (a warning).
    CompletedWithOldHelp,
    NoProgressWindow,
    ViewerNotWritten,
    NoVendorKey,      // "(1)"
    NoProgramKey,     // "(2)"
    NoWriteRights,    // "(3)"
    StartMenuFailed,  // ends only a silent run; an interactive one reports it and goes on
    HelpNotWritten,   // likewise; the silent run ends only when there is no help file at all
    // Checked in the silent run only, as the windowed run ignores them.
    UninstallerNotWritten,
    DesktopLinkFailed,
    FileClassFailed,
    UninstallEntryFailed,
};

// Runs the steps in order. Returns when the program is to end.
InstallOutcome installProduct(const SetupContext& ctx, PayloadSource& payloads,
                              InstallProgress& progress, const InstallRequest& request,
                              const InstallSettings& settings, const StepLog& log = {});

// A progress display that shows nothing and answers the final question with "Nein", for
// the silent run.
class NoProgress final : public InstallProgress {
  public:
    bool open() override { return true; }
    void setCaption(std::string_view) override {}
    void setStatus(std::string_view) override {}
    void setOverall(int) override {}
    void setDetail(int) override {}
    int askToStart(std::string_view) override { return 7; }
};

}  // namespace karvelo::setup
