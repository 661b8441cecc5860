#pragma once
// The installation steps: the viewer, the program key, the Start-menu links, the help
// file, the uninstaller in the temporary folder, the desktop link, the file class and the
// uninstall entry, then the final question (or the viewer's restart after an update).
#include <string>

#include "setup/install_progress.hpp"
#include "setup/payload_source.hpp"
#include "setup/setup_context.hpp"

namespace karvelo::setup {

struct InstallRequest {
    std::string installPath;  // ends in "\"
    bool desktop = false;
    int mode = 0;
    bool fileType = false;  // the file class is registered whatever it says
};

struct InstallSettings {
    // The viewer's updater started the setup program: the new viewer is started without
    // asking, with the word that reports the successful update.
    bool startedByUpdater = false;
    // No messages and no windows; the first reported problem ends the run.
    bool silent = false;
};

enum class InstallOutcome {
    Completed,
    NoProgressWindow,
    ViewerNotWritten,
    NoVendorKey,      // "(1)"
    NoProgramKey,     // "(2)"
    NoWriteRights,    // "(3)"
    StartMenuFailed,  // ends only a silent run; an interactive one reports it and goes on
    HelpNotWritten,   // likewise
};

// Runs the steps in order. Returns when the program is to end.
InstallOutcome installProduct(const SetupContext& ctx, PayloadSource& payloads,
                              InstallProgress& progress, const InstallRequest& request,
                              const InstallSettings& settings);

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
