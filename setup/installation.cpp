/*
 * Carries out one installation run as a fixed sequence of steps. The sequence copies the viewer
 * payload, then sets up the program registry key behind a write-rights probe, then replaces the
 * Start-menu links, then copies the help file and the uninstaller, and finally handles the desktop
 * link, the file class and the uninstall entry. Files, links, folders, keys and values are
 * recorded in the journal before they are changed, so end() can put them back when a step stops
 * the run. Between steps the progress window's caption, status and bars move on with fixed pauses
 * taken through the shell, and the StepLog hears one line per step. A silent run shows no boxes
 * and stops on failures that a windowed run only reports or ignores.
 */
#include "setup/installation.hpp"

#include "common/install_record.hpp"
#include "common/payload_writer.hpp"
#include "common/product.hpp"
#include "common/resources.hpp"
#include "common/start_menu.hpp"
#include "common/text.hpp"
#include "setup/install_journal.hpp"

namespace karvelo::setup {
namespace {

// The percent is appended to this prefix, so stage(30, ...) shows the caption prefix followed by
// "30%".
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

// Pauses in milliseconds, passed to shell.sleep; the test adds them up to check the run's total.
constexpr std::uint32_t kStagePause = 200;
constexpr std::uint32_t kProbePause = 100;
constexpr std::uint32_t kAfterDeletePause = 50;
constexpr std::uint32_t kFinalPause = 500;

// Only used to build the paths named in log lines; the registry calls take the RootKey separately.
constexpr std::string_view kLocalMachineName = "HKEY_LOCAL_MACHINE\\";
constexpr std::string_view kClassesRootName = "HKEY_CLASSES_ROOT\\";

// Holds references to everything the caller passed, so it must not outlive the arguments of
// installProduct, which keeps it alive only for the duration of run().
class Installation {
  public:
    Installation(const SetupContext& ctx, PayloadSource& payloads, InstallProgress& progress,
                 const InstallRequest& request, const InstallSettings& settings, const StepLog& log)
        : log_(log),
          c_(ctx),
          payloads_(payloads),
          progress_(progress),
          request_(request),
          settings_(settings),
          path_(request.installPath),
          viewer_(path_ + std::string(record::kViewerFile)),
          journal_(ctx.files, ctx.registry) {
        // Folders made before this object existed go into the journal first, so a run that ends
        // early removes them as well.
        for (const std::string& folder : request.createdFolders) journal_.createdFolder(folder);
    }

    InstallOutcome run() {
        // Even this earliest failure goes through end(), so the folders recorded in the
        // constructor are undone and the intro pictures are removed.
        if (!progress_.open()) return end(InstallOutcome::NoProgressWindow);
        const InstallOutcome outcome = steps();
        return outcome;
    }

  private:
    InstallOutcome steps() {
        progress_.setCaption("Installationsfortschritt ...");
        progress_.setStatus("Lade die Komponenten ...");
        progress_.setOverall(2);
        progress_.setDetail(0);
        // The first caption carries no number; this one sets the counter to 0% before any step
        // begins.
        progress_.setCaption(std::string(kCaptionPrefix) + "0%");

        // Folder names and the temporary folder are looked up once, before anything is written,
        // and reused by the later steps.
        const StartMenuFolders startMenu = startMenuFolders(c_.shellHelpers);
        const std::string temporary = c_.shell.temporaryFolder();

        stage(1, "Karvelo kopieren ...");
        if (!writePayload(resource::kViewer, viewer_, "Programm schreiben")) {
            reportError(kViewerNotWritten);
            return end(InstallOutcome::ViewerNotWritten);
        }
        c_.shell.sleep(kStagePause);
        stage(25, "Karvelo kopiert ...");
        c_.shell.sleep(kStagePause);
        progress_.setStatus("Karvelo registrieren ...");
        c_.shell.sleep(kStagePause);

        // A value here means end() has already run and undone the earlier writes, including the
        // viewer.
        if (const auto refused = writeProgramKey()) return *refused;

        // Old Start-menu folder trees are journaled before removal, so an undo brings them back;
        // an unnamed folder is skipped.
        for (const std::string& folder : {startMenu.folderA, startMenu.folderB}) {
            if (folder.empty()) continue;
            journal_.beforeFolderTree(folder);
            c_.files.removeFolderTree(folder);
        }
        stage(30, "Startmenüeinträge erstellen ...");
        c_.shell.sleep(kStagePause);
        // A windowed run goes on after a link problem, because the problem was already shown in a
        // box.
        if (!createStartMenuLinks(startMenu, temporary) && settings_.silent) {
            return end(InstallOutcome::StartMenuFailed);
        }

        stage(60, "Hilfe kopieren ...");
        const std::string help = path_ + std::string(record::kHelpFile);
        bool oldHelp = false;
        // Three results follow: on success the bar reaches 75%; a silent run keeps an existing
        // older file and only warns; a windowed run tells the user the file is open and carries
        // on.
        if (writePayload(resource::kHelp, help, "Hilfe schreiben")) {
            reached(75, "Hilfefile kopiert ...");
            c_.shell.sleep(kStagePause);
        } else if (settings_.silent) {
            // An older help file that stays (it is open) still makes a usable installation;
            // without any help file the run is undone.
            if (!c_.files.fileExists(help)) return end(InstallOutcome::HelpNotWritten);
            oldHelp = true;
            log("Hilfe schreiben: " + help + " - WARNUNG: die ältere Hilfe bleibt");
        } else {
            c_.boxes.show(kHelpOpen, kHelpOpenCaption, mb::kTopmost);
        }

        stage(80, "UnInstaller kopieren ...");
        // Without a temporary folder the name alone would land in the working folder.
        if (!temporary.empty()) {
            // The uninstaller goes into the temporary folder under its fixed name; any old copy is
            // journaled before it is deleted.
            const std::string uninstaller = temporary + std::string(record::kUninstallerFile);
            journal_.beforeFile(uninstaller);
            // The short pause is taken only when a file was actually deleted; with nothing to
            // delete, no pause is taken.
            if (c_.files.deleteFile(uninstaller)) c_.shell.sleep(kAfterDeletePause);
            if (writePayload(resource::kUninstaller, uninstaller, "UnInstaller schreiben")) {
                reached(85, "UnInstaller kopiert ...");
                c_.shell.sleep(kStagePause);
            } else if (settings_.silent) {
                return end(InstallOutcome::UninstallerNotWritten);
            }
        } else if (settings_.silent) {
            log("UnInstaller schreiben: (kein temporärer Ordner) - FEHLER");
            return end(InstallOutcome::UninstallerNotWritten);
        }

        // In a windowed run the results of this step and the two steps after it do not change the
        // outcome.
        if (!createDesktopLink() && settings_.silent) {
            return end(InstallOutcome::DesktopLinkFailed);
        }

        stage(94, "Programm registrieren ...");
        c_.shell.sleep(kStagePause);
        if (!registerFileClass() && settings_.silent) return end(InstallOutcome::FileClassFailed);
        stage(95, "Programm registriert ...");
        c_.shell.sleep(kStagePause);

        if (!writeUninstallEntry() && settings_.silent) {
            return end(InstallOutcome::UninstallEntryFailed);
        }

        reached(100, "Installation abgeschlossen ...");
        c_.shell.sleep(kFinalPause);
        const std::string question =
            "Version\t: " + std::string(kVersionText) + "\rDatum\t: " + std::string(kReleaseDate) +
            "\r\rist auf Ihrem System installiert.\r\rSoll jetzt gestartet werden?";
        // Removed here on success and inside end() on failure, so the pictures are deleted once
        // per run either way.
        c_.removeIntroPictures();
        // A silent run returns before any question is asked or any process is started.
        if (settings_.silent) {
            return oldHelp ? InstallOutcome::CompletedWithOldHelp : InstallOutcome::Completed;
        }
        // After an update, the new viewer is started with the success word and the install folder
        // as its working folder; otherwise only a "Ja" answer starts it.
        if (settings_.startedByUpdater) {
            c_.shell.startProcess(viewer_, record::kWordUpdateSucceeded, path_);
        } else if (progress_.askToStart(question) == mb::kIdYes) {
            c_.shell.startProcess(viewer_, "", path_);
        }
        return InstallOutcome::Completed;
    }

    // Starts a step: the overall bar jumps to the percent, and the detail bar goes back to 0 for
    // the step's own progress.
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

    // The end of a run that cannot finish: what it changed is put back first.
    InstallOutcome end(InstallOutcome outcome) {
        if (!journal_.empty()) {
            const bool undone = journal_.undo([this](std::string_view line) { log(line); });
            log(undone ? "Installation zurückgenommen - OK"
                       : "Installation zurückgenommen - FEHLER: nicht alles ließ sich "
                         "zurücknehmen");
        }
        c_.removeIntroPictures();
        return outcome;
    }

    void log(std::string_view line) {
        // The log is optional; an empty std::function is never called.
        if (log_) log_(line);
    }

    // One step's result line; a failure names the error text (taken, so it does not
    // linger for a later step).
    bool logged(bool ok, std::string_view step, std::string_view path, std::string error) {
        if (ok) {
            log(std::string(step) + ": " + std::string(path) + " - OK");
        } else {
            log(std::string(step) + ": " + std::string(path) + " - FEHLER" +
                (error.empty() ? "" : ": " + error));
        }
        return ok;
    }
    bool loggedFile(bool ok, std::string_view step, std::string_view path) {
        // The file layer's error text is fetched only for a failure.
        return logged(ok, step, path, ok ? "" : c_.files.lastErrorText());
    }
    bool loggedHelper(bool ok, std::string_view step, std::string_view path) {
        // Read on every call, success included, so the helper's pending error text is taken here
        // and cannot show up in a later step's line.
        const std::string error = c_.registry.HelperLastError();
        return logged(ok, step, path, ok ? "" : error);
    }

    // A silent run shows no messages; its outcome tells what went wrong.
    void reportError(std::string_view text) {
        // A silent run only records the problem through its outcome.
        if (!settings_.silent) ShowSetupError(c_.boxes, text);
    }

    // All or nothing, so a broken viewer never looks installed; the detail bar follows.
    bool writePayload(int id, const std::string& path, std::string_view step) {
        const auto bytes = payloads_.payload(id);
        // A payload absent from the setup data is logged with a fixed text and never reaches the
        // journal, because nothing was touched.
        if (!bytes) return logged(false, step, path, "die Setupdatei enthält diese Datei nicht");
        journal_.beforeFile(path);
        // Each percent reported by the writer moves the detail bar.
        const WriteProgress detail = [this](int percent) { progress_.setDetail(percent); };
        return loggedFile(karvelo::writePayload(c_.files, path, *bytes, detail), step, path);
    }

    // The three registry wrappers journal the value or key first, then return the helper's code,
    // which callers treat as success only when it equals 1.
    int writeText(RootKey root, std::string_view key, std::string_view name,
                  std::string_view text) {
        journal_.beforeValue(root, key, name);
        return c_.registry.RegistryWriteText(root, key, name, text);
    }
    int writeNumber(RootKey root, std::string_view key, std::string_view name,
                    std::int32_t number) {
        journal_.beforeValue(root, key, name);
        return c_.registry.RegistryWriteNumber(root, key, name, number);
    }
    int createKey(RootKey root, std::string_view key) {
        journal_.beforeKey(root, key);
        return c_.registry.RegistryCreateKey(root, key);
    }

    // Each check failure shows the rights message with its number, so the second check shows
    // "...Updaten (2).", and then ends the run. The vendor key and the program key are created
    // only if missing. A probe value is written to prove write access, then deleted after a pause.
    // The version, dates and paths are written without checking their results.
    std::optional<InstallOutcome> writeProgramKey() {
        auto& r = c_.registry;
        const std::string noRights(kNoRights);
        constexpr std::string_view step = "Programmschlüssel schreiben";
        const std::string vendorKey =
            std::string(kLocalMachineName) + std::string(record::kVendorKey);
        const std::string programKey =
            std::string(kLocalMachineName) + std::string(record::kProgramKey);
        if (r.RegistryKeyExists(kLocalMachine, record::kVendorKey) != 1 &&
            !loggedHelper(createKey(kLocalMachine, record::kVendorKey) == 1, step, vendorKey)) {
            reportError(noRights + "(1).");
            return end(InstallOutcome::NoVendorKey);
        }
        if (r.RegistryKeyExists(kLocalMachine, record::kProgramKey) != 1 &&
            !loggedHelper(createKey(kLocalMachine, record::kProgramKey) == 1, step, programKey)) {
            reportError(noRights + "(2).");
            return end(InstallOutcome::NoProgramKey);
        }
        // The probe is journaled through writeText, so its deletion below needs no separate
        // journal entry.
        if (!loggedHelper(writeText(kLocalMachine, record::kProgramKey, record::kProbeValue,
                                    record::kProbeText) == 1,
                          step, programKey + std::string(record::kProbeValue))) {
            reportError(noRights + "(3).");
            return end(InstallOutcome::NoWriteRights);
        }
        c_.shell.sleep(kProbePause);
        r.RegistryDeleteValue(kLocalMachine, record::kProgramKey, record::kProbeValue);

        // The setup time comes from the clock's local time, formatted with the record's mask.
        const std::string setupTime = formatDateMask(record::kSetupTimeMask, c_.clock.localTime());
        writeText(kLocalMachine, record::kProgramKey, record::kValueVersion, kVersionText);
        writeText(kLocalMachine, record::kProgramKey, record::kValueVersionDate, kReleaseDate);
        writeText(kLocalMachine, record::kProgramKey, record::kValueSetupTime, setupTime);
        writeText(kLocalMachine, record::kProgramKey, record::kValueRunPath, path_);
        // The upper-cased copy of the install path is the one writeUninstallEntry reads back
        // later.
        writeText(kLocalMachine, record::kProgramKey, record::kValueSetPath, upperAnsi(path_));
        // The returned text is dropped; the call clears errors left by the unchecked writes above.
        r.HelperLastError();
        return std::nullopt;
    }

    // False when a link problem was reported.
    bool createStartMenuLinks(const StartMenuFolders& startMenu, const std::string& temporary) {
        const StartMenuLinks plan =
            startMenuLinks(startMenu, c_.shellHelpers.WindowsVersionCode(), path_, temporary);
        constexpr std::string_view step = "Startmenü-Link erstellen";
        if (plan.links.empty()) {
            logged(false, step, "(kein Startmenü-Ordner)", "");
            reportError(kNoStartMenuLink);
            return false;
        }
        if (plan.folder.empty()) {
            // The single link of XP and later is the only way to the program from the menu.
            if (!createLink(plan.links.front(), step)) {
                reportError(kNoXpLink);
                return false;
            }
        } else {
            // made is true only when the folder was absent and this run created it, so only such a
            // folder enters the journal and an older folder survives an undo.
            const bool made =
                !c_.files.folderExists(plan.folder) && c_.files.createFolder(plan.folder);
            if (!loggedFile(made || c_.files.folderExists(plan.folder), step, plan.folder)) {
                reportError(kNoStartMenuLink);
                return false;
            }
            if (made) journal_.createdFolder(plan.folder);
            bool all = true;
            // createLink comes first in the expression, so every planned link is attempted even
            // after one fails.
            for (const PlannedLink& link : plan.links) all = createLink(link, step) && all;
            // A windowed run with a failed link still reaches 35% and returns true; the failure
            // shows only in the log.
            if (!all && settings_.silent) return false;
        }
        reached(35, "Startmenüeinträge erstellt ...");
        c_.shell.sleep(kStagePause);
        return true;
    }

    bool createLink(const PlannedLink& l, std::string_view step) {
        // The journal and the log use the file name with ".lnk", while the shell helper receives
        // the name without it.
        const std::string file = l.link + ".lnk";
        journal_.beforeFile(file);
        return loggedHelper(c_.shellHelpers.CreateShellLink(l.target, l.link, l.arguments,
                                                            l.description, l.icon) == 1,
                            step, file);
    }

    // False when a desktop link was wanted and none could be made.
    bool createDesktopLink() {
        auto& shell = c_.shellHelpers;
        const std::string common = shell.CommonDesktopFolder();
        const std::string user = shell.UserDesktopFolder();
        bool desktop = request_.desktop;
        // A link left by an earlier installation is kept by making it anew.
        for (const std::string& folder : {common, user}) {
            if (shell.FileExistsIn(folder, record::kDesktopLinkFile) == 1) {
                journal_.beforeFile(folder + std::string(record::kDesktopLinkFile));
                c_.files.deleteFile(folder + std::string(record::kDesktopLinkFile));
                desktop = true;
            }
        }
        if (!desktop) return true;
        stage(90, "Desktop Icon erstellen ...");
        c_.shell.sleep(kStagePause);
        // A folder the shell does not name is skipped: the bare link name would otherwise
        // land in the working folder.
        constexpr std::string_view step = "Desktop-Link erstellen";
        if (common.empty() || !createLink(viewerLink(common, path_), step)) {
            if (user.empty() || !createLink(viewerLink(user, path_), step)) return false;
        }
        // Set field by field, like stage() with 93, to mark the desktop link as done.
        progress_.setOverall(93);
        progress_.setDetail(0);
        progress_.setStatus("Desktop Icon erstellt ...");
        progress_.setCaption(std::string(kCaptionPrefix) + "93%");
        c_.shell.sleep(kStagePause);
        return true;
    }

    // False when a key or the command could not be written.
    bool registerFileClass() {
        bool all = true;
        for (const std::string_view key : record::kFileClassKeys) {
            all = createKey(kClassesRoot, key) == 1 && all;
        }
        all = writeText(kClassesRoot, record::kFileClassKeys[3], "",
                        record::fileClassCommand(path_)) == 1 &&
              all;
        return loggedHelper(all, "Dateiklasse anmelden",
                            std::string(kClassesRootName) + std::string(record::kFileClassKeys[3]));
    }

    // False when the entry is due and could not be written in full; before XP there is
    // none.
    bool writeUninstallEntry() {
        auto& r = c_.registry;
        // Versions below the XP code get no entry and count as success.
        if (c_.shellHelpers.WindowsVersionCode() < kFirstXpVersionCode) return true;
        constexpr std::string_view step = "Deinstallationseintrag schreiben";
        const std::string entryKey =
            std::string(kLocalMachineName) + std::string(record::kUninstallKey);
        // Reading SetPath back ties the entry to what writeProgramKey actually stored; an empty
        // read fails the step without creating the key.
        const std::string setPath =
            r.RegistryReadText(kLocalMachine, record::kProgramKey, record::kValueSetPath);
        if (setPath.empty()) return loggedHelper(false, step, entryKey);
        if (createKey(kLocalMachine, record::kUninstallKey) != 1) {
            return loggedHelper(false, step, entryKey);
        }
        // The size comes from the viewer file now on disk, or 0 when it cannot be read.
        const std::uint64_t size =
            fileSize(c_.files, setPath + std::string(record::kViewerFile)).value_or(0);
        bool all = true;
        // Each value is written as a number or as text according to its isNumber flag; all the
        // values are attempted before the combined result is logged.
        for (const auto& value : record::uninstallEntry(setPath, kVersionText, size)) {
            const int written =
                value.isNumber
                    ? writeNumber(kLocalMachine, record::kUninstallKey, value.name, value.number)
                    : writeText(kLocalMachine, record::kUninstallKey, value.name, value.text);
            all = written == 1 && all;
        }
        return loggedHelper(all, step, entryKey);
    }

    const StepLog& log_;
    const SetupContext& c_;
    PayloadSource& payloads_;
    InstallProgress& progress_;
    const InstallRequest& request_;
    const InstallSettings& settings_;
    // Declared before viewer_, which is built from it in the initializer list; reordering these
    // fields would build viewer_ from an empty path.
    const std::string path_;
    const std::string viewer_;
    // Built from the context's file and registry access, and used by end() to undo the run.
    InstallJournal journal_;
};

}  // namespace

InstallOutcome installProduct(const SetupContext& ctx, PayloadSource& payloads,
                              InstallProgress& progress, const InstallRequest& request,
                              const InstallSettings& settings, const StepLog& log) {
    // The Installation lives only for this call; run() returns the outcome to the caller.
    return Installation(ctx, payloads, progress, request, settings, log).run();
}

}  // namespace karvelo::setup
