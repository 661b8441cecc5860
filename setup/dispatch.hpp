#pragma once
// The dispatch of the mode the setup dialog returned: a new installation asks for its
// folder in the path window, an update or repair installs again into the recorded folder,
// a removal hands over to the installed viewer.
#include <optional>
#include <string>
#include <string_view>

#include "setup/installation.hpp"
#include "setup/setup_context.hpp"

namespace karvelo::setup {

struct PathChoice {
    std::string installPath;  // drive + folder + "Karvelo\"
    bool desktop = false;
    bool fileType = false;
};

// The path window: shows the folder tree (starting at `startFolder`) with the boxes of the
// mode and returns what "OK" accepted; nothing for "Abbrechen".
class PathWindow {
  public:
    virtual ~PathWindow() = default;
    virtual std::optional<PathChoice> choose(int mode, std::string_view startFolder) = 0;
};

enum class DispatchKind {
    Nothing,             // mode 0: the start-up goes on
    AskNewInstallation,  // the user accepted a new installation after a failed update (81)
    Install,             // run the installation with `request`
    Ended,               // the program ends (refusal, cancel, or the viewer started for removal)
};

struct DispatchResult {
    DispatchKind kind = DispatchKind::Nothing;
    InstallRequest request;
};

// `installedFolder` is the record's "SetPath", upper case, possibly empty.
DispatchResult dispatchMode(const SetupContext& ctx, PathWindow& pathWindow,
                            std::string_view installedFolder, int mode);

// dispatchMode, run again with mode 8 as long as it asks for a new installation; `mode`
// ends as the mode last dispatched.
DispatchResult dispatchUntilSettled(const SetupContext& ctx, PathWindow& pathWindow,
                                    std::string_view installedFolder, int& mode);

}  // namespace karvelo::setup
