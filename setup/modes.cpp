/*
 * Turns the options window's selection and check boxes into a mode number. It derives the path
 * window's boxes and values from a mode and a selected folder. It also finds where an update in
 * place writes, starting from the recorded installation folder.
 */
#include "setup/modes.hpp"

#include "common/install_record.hpp"
#include "common/text.hpp"

namespace karvelo::setup {
namespace {

// Shown in the folder field in place of the path when the selection is too long.
constexpr std::string_view kPathTooLong = "Pfadname zu lang, bitte andere Auswahl treffen!";
// The folder value shows characters 4 to 258 of the selected path.
constexpr std::size_t kFolderValueLength = 255;

}  // namespace

bool isNewInstallation(int m) {
    return m == mode::kInstall || m == mode::kInstallWithDesktop ||
           m == mode::kInstallWithFileType || m == mode::kInstallWithBoth;
}

// The range 2 to 4 covers kUpdate and the two numbers the dispatch treats the same way.
bool isUpdateInPlace(int m) {
    return m >= 2 && m <= 4;
}

// None clears both ticks and leaves every control off. Update and Uninstall keep the ticks as
// given but leave both boxes disabled, and the mode ignores them.
OptionsState evaluateOptions(Option selected, bool desktopTicked, bool fileTypeTicked,
                             bool fileTypeOffered) {
    OptionsState s;
    s.desktopTicked = desktopTicked;
    s.fileTypeTicked = fileTypeTicked;
    switch (selected) {
        case Option::Install:
            s.nextEnabled = true;
            s.desktopBoxEnabled = true;
            s.fileTypeBoxEnabled = fileTypeOffered;
            // Both ticks give 8, desktop alone 6, file type alone 7, and neither 1.
            s.mode = desktopTicked && fileTypeTicked ? mode::kInstallWithBoth
                     : desktopTicked                 ? mode::kInstallWithDesktop
                     : fileTypeTicked                ? mode::kInstallWithFileType
                                                     : mode::kInstall;
            break;
        case Option::Update:
            s.nextEnabled = true;
            s.mode = mode::kUpdate;
            break;
        case Option::Uninstall:
            s.nextEnabled = true;
            s.mode = mode::kUninstall;
            break;
        case Option::None:
            s.desktopTicked = false;
            s.fileTypeTicked = false;
            break;
    }
    return s;
}

bool passesThroughLicence(int m) {
    return isNewInstallation(m);
}

// Each box is ticked exactly when it is enabled, and only the install modes that carry that extra
// enable it.
PathBoxes pathBoxes(int m) {
    const bool desktop = m == mode::kInstallWithDesktop || m == mode::kInstallWithBoth;
    const bool fileType = m == mode::kInstallWithFileType || m == mode::kInstallWithBoth;
    return {desktop, desktop, fileType, fileType};
}

PathSelection selectPath(std::string_view selectedFolder) {
    std::string path(selectedFolder);
    // The install path is composed by plain concatenation, so the folder must end in "\".
    if (!path.empty() && path.back() != '\\') path += '\\';
    // The length is measured after the separator is added, so a 200-character folder without its
    // final backslash is refused at 201.
    if (path.size() > kMaxSelectedPath) return {"", std::string(kPathTooLong), "", false};
    PathSelection s;
    s.drive = path.substr(0, 3);
    // A drive root such as "D:\" leaves the folder empty. Accepted paths have at most 200
    // characters, so the 255 limit never cuts anything.
    s.folder = path.size() > 3 ? path.substr(3, kFolderValueLength) : "";
    s.ownFolder = record::kProductFolder;
    // An empty selection yields an empty drive and folder and keeps OK disabled.
    s.okEnabled = !path.empty();
    return s;
}

std::string installPathOf(const PathSelection& s) {
    return s.drive + s.folder + s.ownFolder;
}

bool namesProductFolder(std::string_view installedFolder) {
    return upperAnsi(installedFolder).find(upperAnsi(record::kProductFolder)) != std::string::npos;
}

bool endsInProductFolder(std::string_view installedFolder) {
    return upperAnsi(installedFolder).ends_with(upperAnsi(record::kProductFolder));
}

UpdateTarget updateTarget(std::string_view installedFolder) {
    // A folder that only holds "KARVELO\" further up (C:\KARVELO\ABCDEFG\) is not ours: the
    // update would go into another folder than the one installed.
    if (!endsInProductFolder(installedFolder)) return {UpdateTarget::Kind::NotProductFolder, {}};
    // "C:\PROGRAMME\KARVELO\" gives the base "C:\PROGRAMME\". "C:\DATA\MYKARVELO\" gives
    // "C:\DATA\MY", which fails the separator check below.
    const std::string_view base =
        installedFolder.substr(0, installedFolder.size() - record::kProductFolder.size());
    if (base.empty() || base.back() != '\\') return {UpdateTarget::Kind::LongerName, {}};
    // The base keeps the record's case while the product folder takes the constant's case, so
    // "c:\programme\karvelo\" becomes "c:\programme\Karvelo\".
    return {UpdateTarget::Kind::Ready, std::string(base) + std::string(record::kProductFolder)};
}

}  // namespace karvelo::setup
