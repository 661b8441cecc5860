/*
 * Carries out the uninstall as one pass through Uninstaller::run over the services in Platform. It
 * checks the arguments, asks the user, probes for write rights and compares the installed version
 * with the one passed. Each refusal shows a topmost box and returns its own outcome before any
 * part of the installation is touched. Deleting the viewer file is both the last check and the
 * first removal. After it, registry keys, Start menu folders, desktop links and finally the
 * installation folder are removed as far as they go, and the run ends as Removed even when the
 * folder stays.
 */
#include "uninstaller/removal.hpp"

#include "common/install_record.hpp"
#include "common/start_menu.hpp"
#include "common/text.hpp"

namespace karvelo {
namespace {

constexpr std::string_view kCaptionAbort = "ABBRUCH";
constexpr std::string_view kCaptionInformation = "INFORMATION";
constexpr std::string_view kCaptionFolder = "Das Verzeichnis ...";

// The viewer may have ended only just before; give it time to let go of its file.
constexpr std::uint32_t kYoungerThanMs = 1500;
// Example: started at tick 0 and now at 1000, the age 1000 is under 1500, so the run sleeps 1000
// ms; at 1500 the strict comparison no longer waits.
constexpr std::uint32_t kSettleMs = 1000;
// Pause between removing the links and emptying the installation folder.
constexpr std::uint32_t kBeforeFolderMs = 500;

class Uninstaller {
  public:
    explicit Uninstaller(const Platform& ctx) : c_(ctx) {}

    UninstallOutcome run(std::span<const std::string> args, std::uint32_t startTicks) {
        const auto call = record::readUninstallerArguments(args);
        // An argument list of the wrong length yields nothing; the command is checked only after
        // that, and both failures come before the question to the user.
        if (!call) return abort("Falsche Anzahl Parameter.", UninstallOutcome::WrongArgumentCount);
        if (call->command != record::kWordUninstallerCommand) {
            return abort("Falscher Parameter.", UninstallOutcome::WrongCommand);
        }
        if (box("Wollen Sie Karvelo mit allen\rseinen Einstellungen entfernen?",
                "Programm entfernen?", mb::kYesNo) != mb::kIdYes) {
            return UninstallOutcome::Declined;
        }
        // The probe runs only after the user has said yes; its failure box uses the caption
        // "Abbruch", not the abort caption.
        if (!record::writeProbe(c_.registry, c_.shell)) {
            box("Sie benötigen Administratorrechte um das Programm\rKarvelo zu deinstallieren.",
                "Abbruch");
            return UninstallOutcome::NoWriteRights;
        }
        if (c_.clock.tickCount() - startTicks < kYoungerThanMs) c_.shell.sleep(kSettleMs);

        const StartMenuFolders startMenu = startMenuFolders(c_.shellHelpers);

        const std::string installed =
            c_.registry.RegistryReadText(kLocalMachine, record::kProgramKey, record::kValueVersion);
        // A failed read is recognised by the helper's last error text starting with ERROR in any
        // letter case, not by the returned value. It is checked before the version comparison, so
        // a missing value is not reported as a wrong version.
        if (upperAnsi(c_.registry.HelperLastError().substr(0, 5)) == "ERROR") {
            return abort("Key nicht lesbar.", UninstallOutcome::RecordUnreadable);
        }
        // Compared exactly, letter case included: v001.000.015 does not match V001.000.015.
        if (installed != call->version) {
            return abort(
                "Die Deinstallation des falschen Programms\roder einer falschen Version wird "
                "verweigert.",
                UninstallOutcome::WrongVersion);
        }
        // The word only has to contain VERSION: in any case, so "Version:" passes and "Versio"
        // does not.
        if (upperAnsi(call->versionWord).find("VERSION:") == std::string::npos) {
            return abort("Version nicht ermittelt.", UninstallOutcome::NoVersionWord);
        }

        std::string folder = call->folder;
        // Gives the trailing backslash that file names are appended to and that
        // removeInstallationFolder strips again for its messages.
        if (!folder.empty() && folder.back() != '\\') folder += '\\';
        // If the viewer file cannot be deleted (in use, for instance), the run stops before any
        // key, link or other file is touched.
        if (!c_.files.deleteFile(folder + std::string(record::kViewerFile))) {
            box("Das Programm " + call->version + " konnte nicht entfernt werden.",
                kCaptionInformation);
            return UninstallOutcome::ViewerNotDeleted;
        }

        // From here on nothing refuses any more: the rest is removed as far as it goes.
        for (const std::string_view key : {record::kProgramKey, record::kUninstallKey}) {
            // Only a result of exactly 1 leads to the delete; any other result leaves the key
            // alone.
            if (c_.registry.RegistryKeyExists(kLocalMachine, key) == 1) {
                c_.registry.RegistryDeleteKey(kLocalMachine, key);
            }
        }
        if (!startMenu.folderB.empty()) c_.files.removeFolderTree(startMenu.folderB);
        if (!startMenu.folderA.empty()) c_.files.removeFolderTree(startMenu.folderA);
        // A folder the shell does not name stays out: an empty folder would turn the link
        // name into a path relative to the working folder.
        for (const std::string& desktop : {startMenu.baseCopy, c_.shellHelpers.UserDesktopFolder(),
                                           c_.shellHelpers.CommonDesktopFolder()}) {
            if (!desktop.empty())
                c_.files.deleteFile(desktop + std::string(record::kDesktopLinkFile));
        }
        c_.shell.sleep(kBeforeFolderMs);

        removeInstallationFolder(folder);
        box("Das Programm " + call->version + " wurde von Ihrem PC entfernt.", kCaptionInformation);
        return UninstallOutcome::Removed;
    }

  private:
    // Only a folder named "Karvelo" itself is ours to empty and remove; a folder whose name
    // merely ends in those letters ("C:\Tools\MeinKarvelo\") is somebody else's.
    static bool isProductFolder(std::string_view folder) {
        const std::string upper = upperAnsi(folder);
        const std::string product = "\\" + upperAnsi(record::kProductFolder);
        // Both sides are upper-cased, so the folder's letter case does not matter.
        return upper.size() >= product.size() && upper.ends_with(product);
    }

    void removeInstallationFolder(const std::string& folder) {
        // The folder without its trailing backslash, for the messages; an empty folder stays empty
        // instead of underflowing the length.
        const std::string named = folder.substr(0, folder.empty() ? 0 : folder.size() - 1);
        if (!isProductFolder(folder)) {
            box(named +
                    "\r\rwurde nicht entfernt, weil es sich nicht um das Stammverzeichnis handelt",
                kCaptionFolder);
            return;
        }
        // Failed deletions are ignored here; whatever remains makes removeFolder fail, and the
        // next box reports it.
        for (const std::string& name : c_.files.filesIn(folder)) c_.files.deleteFile(folder + name);
        if (!c_.files.removeFolder(folder)) {
            box(named + "\r\rkonnte nicht entfernt werden, weil es noch Daten enthält.",
                kCaptionFolder);
        }
    }

    // Every box is topmost; callers add only their buttons, OK by default, and get back the answer
    // the box returns.
    int box(std::string_view text, std::string_view caption, std::uint32_t buttons = mb::kOk) {
        return c_.boxes.show(text, caption, mb::kTopmost | buttons);
    }

    // Shows the text under the ABBRUCH caption and passes the outcome through, so each refusal is
    // a single return.
    UninstallOutcome abort(std::string_view text, UninstallOutcome outcome) {
        box(text, kCaptionAbort);
        return outcome;
    }

    // Held by reference: the Platform must outlive the Uninstaller, which runUninstaller keeps by
    // using it for one call only.
    const Platform& c_;
};

}  // namespace

UninstallOutcome runUninstaller(const Platform& ctx, std::span<const std::string> args,
                                std::uint32_t startTicks) {
    return Uninstaller(ctx).run(args, startTicks);
}

}  // namespace karvelo
