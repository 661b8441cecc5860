#pragma once
// Mode numbers of the setup program: how the options window's choices become a mode, and
// the rules of the path window that asks for the folder of a new installation.
#include <string>
#include <string_view>

namespace karvelo::setup {

// Mode numbers handed from the setup dialog to the dispatch.
namespace mode {
inline constexpr int kNothing = 0;
inline constexpr int kInstall = 1;
inline constexpr int kUpdate = 2;  // 3 and 4 mean the same to the dispatch
inline constexpr int kUninstall = 5;
inline constexpr int kInstallWithDesktop = 6;
inline constexpr int kInstallWithFileType = 7;
inline constexpr int kInstallWithBoth = 8;
// Returned by the dispatch when the user accepts a new installation after a failed update;
// the start-up then dispatches kInstallWithBoth.
inline constexpr int kAskNewInstallation = 81;
}  // namespace mode

bool isNewInstallation(int mode);
bool isUpdateInPlace(int mode);

enum class Option { None, Install, Update, Uninstall };

// What the options window shows after an event: which controls are usable, which boxes
// are ticked, and the mode "Weiter" would return.
struct OptionsState {
    bool nextEnabled = false;
    bool desktopBoxEnabled = false;
    bool fileTypeBoxEnabled = false;
    bool desktopTicked = false;
    bool fileTypeTicked = false;
    int mode = mode::kNothing;
};

// `fileTypeOffered` is false in this product: the file-type box then stays disabled.
OptionsState evaluateOptions(Option selected, bool desktopTicked, bool fileTypeTicked,
                             bool fileTypeOffered);

// Whether "Weiter" opens the licence window before the dialog returns the mode: every new
// installation the dialog can produce asks for the licence to be accepted.
bool passesThroughLicence(int mode);

// The path window's check boxes for a mode.
struct PathBoxes {
    bool desktopTicked = false;
    bool desktopEnabled = false;
    bool fileTypeTicked = false;
    bool fileTypeEnabled = false;
};
PathBoxes pathBoxes(int mode);

// The longest folder path the path window accepts.
inline constexpr std::size_t kMaxSelectedPath = 200;

// The path window's values for the folder selected in the tree.
struct PathSelection {
    std::string drive;      // first three characters
    std::string folder;     // characters 4 to 258, or the "too long" notice
    std::string ownFolder;  // "Karvelo\"
    bool okEnabled = false;
};
PathSelection selectPath(std::string_view selectedFolder);
// The install path "OK" hands on: drive + folder + own folder.
std::string installPathOf(const PathSelection& selection);

// The folder the update in place writes to, from the installed folder of the record.
struct UpdateTarget {
    enum class Kind {
        NotProductFolder,  // the record does not name a "Karvelo\" folder at all
        LongerName,        // "Karvelo\" is the end of a longer folder name
        Ready,
    } kind = Kind::NotProductFolder;
    std::string installPath;  // base + "Karvelo\" as written, when Ready
};
// True when the upper-case folder contains "KARVELO\" anywhere.
bool namesProductFolder(std::string_view installedFolder);
// True when the folder's last level is the product folder ("...\KARVELO\", any case).
bool endsInProductFolder(std::string_view installedFolder);
UpdateTarget updateTarget(std::string_view installedFolder);

}  // namespace karvelo::setup
