#include "setup/installation.hpp"

#include "common/install_record.hpp"
#include "common/payload_writer.hpp"
#include "common/product.hpp"
#include "common/resources.hpp"
#include "common/start_menu.hpp"
#include "common/text.hpp"

namespace karvelo::setup {
namespace {

constexpr std::string_view kCaptionPrefix = "Installationsfortschritt ";
constexpr std::string_view kViewerNotWritten =
    "Programm wurde nicht entpackt:\r\r- läuft die entsprechende Instanz?\r- beenden Sie diese vor "
    "dem "
    "Setup\r- prüfen Sie, ob Sie Administrations-\r  berechtigt sind.";
constexpr std::string_view kNoRights =
    "Sie benötigen Administratorrechte\rum das Programm zu installieren\roder zu Updaten ";
constexpr std::string_view kNoStartMenuLink =
    "Der Link im Startmenü konnte\rnicht erstellt werden.";
constexpr std::string_view kNoXpLink = "Der Link im Startmenü konnte\rnicht erstellt werden (3).";
constexpr std::string_view kHelpOpenCaption = "Achtung die Hilfe ist geöffnet";
constexpr std::string_view kHelpOpen =
    "Das Hilfefile konnte nicht kopiert werden, da das\rim Ordner befindliche File geöffnet "
    "ist.\r\r"
    "Schließen Sie das File und installieren Sie erneut\rum auch die Hilfe auf den aktuellen Stand "
    "zu bringen.";

constexpr std::uint32_t kStagePause = 200;
constexpr std::uint32_t kProbePause = 100;
constexpr std::uint32_t kAfterDeletePause = 50;
constexpr std::uint32_t kFinalPause = 500;

class Installation {
  public:
    Installation(const SetupContext& ctx, PayloadSource& payloads, InstallProgress& progress,
                 const InstallRequest& request, const InstallSettings& settings)
        : c_(ctx),
          payloads_(payloads),
          progress_(progress),
          request_(request),
          settings_(settings),
          path_(request.installPath),
          viewer_(path_ + std::string(record::kViewerFile)) {}

    InstallOutcome run() {
        if (!progress_.open()) return end(InstallOutcome::NoProgressWindow);
        progress_.setCaption("Installationsfortschritt ...");
        progress_.setStatus("Lade die Komponenten ...");
        progress_.setOverall(2);
        progress_.setDetail(0);
        progress_.setCaption(std::string(kCaptionPrefix) + "0%");

        const StartMenuFolders startMenu = startMenuFolders(c_.shellHelpers);
        const std::string temporary = c_.shell.temporaryFolder();

        stage(1, "Karvelo kopieren ...");
        if (!writePayload(resource::kViewer, viewer_)) {
            reportError(kViewerNotWritten);
            return end(InstallOutcome::ViewerNotWritten);
        }
        c_.shell.sleep(kStagePause);
        stage(25, "Karvelo kopiert ...");
        c_.shell.sleep(kStagePause);
        progress_.setStatus("Karvelo registrieren ...");
        c_.shell.sleep(kStagePause);

        if (const auto refused = writeProgramKey()) return end(*refused);

        if (!startMenu.folderA.empty()) c_.files.removeFolderTree(startMenu.folderA);
        if (!startMenu.folderB.empty()) c_.files.removeFolderTree(startMenu.folderB);
        stage(30, "Startmenüeinträge erstellen ...");
        c_.shell.sleep(kStagePause);
        if (!createStartMenuLinks(startMenu, temporary) && settings_.silent) {
            return end(InstallOutcome::StartMenuFailed);
        }

        stage(60, "Hilfe kopieren ...");
        if (writePayload(resource::kHelp, path_ + std::string(record::kHelpFile))) {
            reached(75, "Hilfefile kopiert ...");
            c_.shell.sleep(kStagePause);
        } else {
            if (settings_.silent) return end(InstallOutcome::HelpNotWritten);
            c_.boxes.show(kHelpOpen, kHelpOpenCaption, mb::kTopmost);
        }

        stage(80, "UnInstaller kopieren ...");
        // Without a temporary folder the name alone would land in the working folder.
        if (!temporary.empty()) {
            const std::string uninstaller = temporary + std::string(record::kUninstallerFile);
            if (c_.files.deleteFile(uninstaller)) c_.shell.sleep(kAfterDeletePause);
            if (writePayload(resource::kUninstaller, uninstaller)) {
                reached(85, "UnInstaller kopiert ...");
                c_.shell.sleep(kStagePause);
            }
        }

        createDesktopLink();

        stage(94, "Programm registrieren ...");
        c_.shell.sleep(kStagePause);
        for (const std::string_view key : record::kFileClassKeys) {
            c_.registry.RegistryCreateKey(kClassesRoot, key);
        }
        c_.registry.RegistryWriteText(kClassesRoot, record::kFileClassKeys[3], "",
                                      record::fileClassCommand(path_));
        stage(95, "Programm registriert ...");
        c_.shell.sleep(kStagePause);

        writeUninstallEntry();

        reached(100, "Installation abgeschlossen ...");
        c_.shell.sleep(kFinalPause);
        const std::string question =
            "Version\t: " + std::string(kVersionText) + "\rDatum\t: " + std::string(kReleaseDate) +
            "\r\rist auf Ihrem System installiert.\r\rSoll jetzt gestartet werden?";
        c_.removeIntroPictures();
        if (settings_.silent) return InstallOutcome::Completed;
        if (settings_.startedByUpdater) {
            c_.shell.startProcess(viewer_, record::kWordUpdateSucceeded, path_);
        } else if (progress_.askToStart(question) == mb::kIdYes) {
            c_.shell.startProcess(viewer_, "", path_);
        }
        return InstallOutcome::Completed;
    }

  private:
    void stage(int percent, std::string_view status) {
        progress_.setOverall(percent);
        progress_.setDetail(0);
        progress_.setCaption(std::string(kCaptionPrefix) + std::to_string(percent) + "%");
        progress_.setStatus(status);
    }

    // The end of a step: the overall bar moves on, the detail bar stays where it is.
    void reached(int percent, std::string_view status) {
        progress_.setOverall(percent);
        progress_.setStatus(status);
        progress_.setCaption(std::string(kCaptionPrefix) + std::to_string(percent) + "%");
    }

    InstallOutcome end(InstallOutcome outcome) {
        c_.removeIntroPictures();
        return outcome;
    }

    // A silent run shows no messages; its outcome tells what went wrong.
    void reportError(std::string_view text) {
        if (!settings_.silent) ShowSetupError(c_.boxes, text);
    }

    // All or nothing, so a broken viewer never looks installed; the detail bar follows.
    bool writePayload(int id, const std::string& path) {
        const auto bytes = payloads_.payload(id);
        const WriteProgress detail = [this](int percent) { progress_.setDetail(percent); };
        return bytes && karvelo::writePayload(c_.files, path, *bytes, detail);
    }

    std::optional<InstallOutcome> writeProgramKey() {
        auto& r = c_.registry;
        const std::string noRights(kNoRights);
        if (r.RegistryKeyExists(kLocalMachine, record::kVendorKey) != 1 &&
            r.RegistryCreateKey(kLocalMachine, record::kVendorKey) != 1) {
            reportError(noRights + "(1).");
            return InstallOutcome::NoVendorKey;
        }
        if (r.RegistryKeyExists(kLocalMachine, record::kProgramKey) != 1 &&
            r.RegistryCreateKey(kLocalMachine, record::kProgramKey) != 1) {
            reportError(noRights + "(2).");
            return InstallOutcome::NoProgramKey;
        }
        if (r.RegistryWriteText(kLocalMachine, record::kProgramKey, record::kProbeValue,
                                record::kProbeText) != 1) {
            reportError(noRights + "(3).");
            return InstallOutcome::NoWriteRights;
        }
        c_.shell.sleep(kProbePause);
        r.RegistryDeleteValue(kLocalMachine, record::kProgramKey, record::kProbeValue);

        const std::string setupTime = formatDateMask(record::kSetupTimeMask, c_.clock.localTime());
        r.RegistryWriteText(kLocalMachine, record::kProgramKey, record::kValueVersion,
                            kVersionText);
        r.RegistryWriteText(kLocalMachine, record::kProgramKey, record::kValueVersionDate,
                            kReleaseDate);
        r.RegistryWriteText(kLocalMachine, record::kProgramKey, record::kValueSetupTime, setupTime);
        r.RegistryWriteText(kLocalMachine, record::kProgramKey, record::kValueRunPath, path_);
        r.RegistryWriteText(kLocalMachine, record::kProgramKey, record::kValueSetPath,
                            upperAnsi(path_));
        return std::nullopt;
    }

    // False when a link problem was reported.
    bool createStartMenuLinks(const StartMenuFolders& startMenu, const std::string& temporary) {
        const StartMenuLinks plan =
            startMenuLinks(startMenu, c_.shellHelpers.WindowsVersionCode(), path_, temporary);
        if (plan.links.empty()) {
            reportError(kNoStartMenuLink);
            return false;
        }
        if (plan.folder.empty()) {
            // The single link of XP and later is the only way to the program from the menu.
            if (!createLink(plan.links.front())) {
                reportError(kNoXpLink);
                return false;
            }
        } else {
            if (!c_.files.createFolder(plan.folder)) {
                reportError(kNoStartMenuLink);
                return false;
            }
            for (const PlannedLink& link : plan.links) createLink(link);
        }
        reached(35, "Startmenüeinträge erstellt ...");
        c_.shell.sleep(kStagePause);
        return true;
    }

    bool createLink(const PlannedLink& l) {
        return c_.shellHelpers.CreateShellLink(l.target, l.link, l.arguments, l.description,
                                               l.icon) == 1;
    }

    void createDesktopLink() {
        auto& shell = c_.shellHelpers;
        const std::string common = shell.CommonDesktopFolder();
        const std::string user = shell.UserDesktopFolder();
        bool desktop = request_.desktop;
        // A link left by an earlier installation is kept by making it anew.
        for (const std::string& folder : {common, user}) {
            if (shell.FileExistsIn(folder, record::kDesktopLinkFile) == 1) {
                c_.files.deleteFile(folder + std::string(record::kDesktopLinkFile));
                desktop = true;
            }
        }
        if (!desktop) return;
        stage(90, "Desktop Icon erstellen ...");
        c_.shell.sleep(kStagePause);
        // A folder the shell does not name is skipped: the bare link name would otherwise
        // land in the working folder.
        if (common.empty() || !createLink(viewerLink(common, path_))) {
            if (!user.empty()) createLink(viewerLink(user, path_));
        }
        progress_.setOverall(93);
        progress_.setDetail(0);
        progress_.setStatus("Desktop Icon erstellt ...");
        progress_.setCaption(std::string(kCaptionPrefix) + "93%");
        c_.shell.sleep(kStagePause);
    }

    void writeUninstallEntry() {
        auto& r = c_.registry;
        if (c_.shellHelpers.WindowsVersionCode() < kFirstXpVersionCode) return;
        const std::string setPath =
            r.RegistryReadText(kLocalMachine, record::kProgramKey, record::kValueSetPath);
        if (setPath.empty()) return;
        if (r.RegistryCreateKey(kLocalMachine, record::kUninstallKey) != 1) return;
        const std::uint64_t size =
            fileSize(c_.files, setPath + std::string(record::kViewerFile)).value_or(0);
        for (const auto& value : record::uninstallEntry(setPath, kVersionText, size)) {
            if (value.isNumber) {
                r.RegistryWriteNumber(kLocalMachine, record::kUninstallKey, value.name,
                                      value.number);
            } else {
                r.RegistryWriteText(kLocalMachine, record::kUninstallKey, value.name, value.text);
            }
        }
    }

    const SetupContext& c_;
    PayloadSource& payloads_;
    InstallProgress& progress_;
    const InstallRequest& request_;
    const InstallSettings& settings_;
    const std::string path_;
    const std::string viewer_;
};

}  // namespace

InstallOutcome installProduct(const SetupContext& ctx, PayloadSource& payloads,
                              InstallProgress& progress, const InstallRequest& request,
                              const InstallSettings& settings) {
    return Installation(ctx, payloads, progress, request, settings).run();
}

}  // namespace karvelo::setup
