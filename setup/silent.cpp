/*
 * Runs the setup without windows from a command line. parseSilentArguments requires "/S" and
 * accepts only "/DESKTOP", one "/D=" drive path and one "/LOG=" file beside it. runSilent writes a
 * header line, then runLogged checks the single instance, the recorded installation and the
 * version, and picks an update in place or a new installation. It then creates the missing folders
 * and calls installProduct, whose outcome becomes the exit code that closes the log. Each log line
 * rewrites the whole file, so the file shows how far the run got.
 */
#include "setup/silent.hpp"

#include <utility>
#include <vector>

#include "common/dates.hpp"
#include "common/install_record.hpp"
#include "common/product.hpp"
#include "common/text.hpp"
#include "setup/installation.hpp"
#include "setup/modes.hpp"
#include "setup/startup.hpp"
#include "setup/version_decision.hpp"

namespace karvelo::setup {
namespace {

// Splits at blanks and tabs outside double quotes; the quotes themselves are dropped.
std::vector<std::string> tokens(std::string_view line) {
    std::vector<std::string> out;
    std::string current;
    bool quoted = false, inToken = false;
    for (const char c : line) {
        // A quote toggles quoting and counts as token content, so "" yields an empty token. An
        // unclosed quote keeps the rest of the line, blanks included, in one token: /D="C:\Mein
        // Ordner" becomes /D=C:\Mein Ordner.
        if (c == '"') {
            quoted = !quoted;
            inToken = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inToken) out.push_back(std::exchange(current, {}));
            inToken = false;
        } else {
            current += c;
            inToken = true;
        }
    }
    if (inToken) out.push_back(current);
    return out;
}

bool isDrivePath(std::string_view path) {
    // Accepts "C:" alone or a colon followed by a backslash; the first character is not checked.
    return path.size() >= 2 && path[1] == ':' && (path.size() == 2 || path[2] == '\\');
}

int exitCodeOf(InstallOutcome outcome) {
    switch (outcome) {
        case InstallOutcome::Completed:
            return exit_code::kDone;
        case InstallOutcome::CompletedWithOldHelp:
            return exit_code::kHelpNotWritten;
        case InstallOutcome::NoProgressWindow:
        case InstallOutcome::ViewerNotWritten:
            return exit_code::kViewerNotWritten;
        case InstallOutcome::NoVendorKey:
        case InstallOutcome::NoProgramKey:
        case InstallOutcome::NoWriteRights:
            return exit_code::kNoAdminRights;
        case InstallOutcome::StartMenuFailed:
            return exit_code::kStartMenuFailed;
        case InstallOutcome::HelpNotWritten:
            return exit_code::kHelpMissing;
        case InstallOutcome::UninstallerNotWritten:
            return exit_code::kUninstallerNotWritten;
        case InstallOutcome::DesktopLinkFailed:
            return exit_code::kDesktopLinkFailed;
        case InstallOutcome::FileClassFailed:
            return exit_code::kFileClassFailed;
        case InstallOutcome::UninstallEntryFailed:
            return exit_code::kUninstallEntryFailed;
    }
    // Reached only for a value outside the enumerators listed above.
    return exit_code::kViewerNotWritten;
}

std::string_view meaningOf(int code) {
    switch (code) {
        case exit_code::kDone:
            return "installiert";
        case exit_code::kWrongCall:
            return "falscher Aufruf";
        case exit_code::kAnotherInstance:
            return "ein anderes Setupprogramm läuft";
        case exit_code::kRefused:
            return "die installierte Version ist neuer";
        case exit_code::kOldInstallation:
            return "eine zu alte Installation ist eingetragen";
        case exit_code::kRecordedFolderUnusable:
            return "der eingetragene Ordner ist kein Karvelo-Ordner";
        case exit_code::kFolderConflict:
            return "/D nennt einen anderen Ordner als die Installation";
        case exit_code::kNoTargetFolder:
            return "der Zielordner fehlt und lässt sich nicht erstellen";
        case exit_code::kViewerNotWritten:
            return "das Programm ließ sich nicht schreiben";
        case exit_code::kNoAdminRights:
            return "der Programmschlüssel ließ sich nicht schreiben";
        case exit_code::kStartMenuFailed:
            return "der Startmenü-Link ließ sich nicht erstellen";
        case exit_code::kHelpNotWritten:
            return "installiert, aber die Hilfe ist geöffnet und nicht ersetzt";
        case exit_code::kHelpMissing:
            return "die Hilfe ließ sich nicht schreiben";
        case exit_code::kUninstallerNotWritten:
            return "der UnInstaller ließ sich nicht kopieren";
        case exit_code::kDesktopLinkFailed:
            return "der Desktop-Link ließ sich nicht erstellen";
        case exit_code::kFileClassFailed:
            return "die Dateiklasse ließ sich nicht anmelden";
        case exit_code::kUninstallEntryFailed:
            return "der Deinstallationseintrag ließ sich nicht schreiben";
        case exit_code::kUnreadableRecord:
            return "die eingetragene Installation ist nicht lesbar";
        case exit_code::kLogNotWritten:
            return "die Protokolldatei lässt sich nicht schreiben";
    }
    // Codes without a text give an empty meaning, so the final log line then ends in " - ".
    return "";
}

// The silent run's log: every line is written at once (the whole text, all or nothing),
// so that whatever ends the run, the file tells how far it came.
class RunLog {
  public:
    RunLog(FileSystem& files, std::optional<std::string> path)
        : files_(files), path_(std::move(path)) {}
    bool line(std::string_view text) {
        // Without /LOG, every line counts as written and no text is kept.
        if (!path_) return true;
        text_.append(text).append("\r\n");
        // Rewrites the file with everything so far. A failed write leaves the text appended, so
        // the next line writes it again in full.
        return files_.writeFile(*path_, text_);
    }

  private:
    FileSystem& files_;
    std::optional<std::string> path_;
    std::string text_;
};

// The folder's full canonical path with exactly one trailing backslash.
std::optional<std::string> canonicalFolder(FileSystem& files, std::string_view folder) {
    auto full = files.fullPath(folder);
    if (!full || full->empty()) return std::nullopt;
    // Drops doubled trailing backslashes but never goes below three characters, so "C:\" stays as
    // it is and "C:\Daten\\" becomes "C:\Daten\".
    while (full->size() > 3 && full->back() == '\\' && (*full)[full->size() - 2] == '\\')
        full->pop_back();
    // Adds the one missing separator: "C:\Daten" becomes "C:\Daten\".
    if (full->back() != '\\') *full += '\\';
    return full;
}

// Creates every missing folder of `path` (a canonical drive path ending in "\"), outermost
// first, and adds each one made to `created`. False when one cannot be made.
bool createFolders(FileSystem& files, const std::string& path, std::vector<std::string>& created) {
    // The search starts at index 3, so the drive root is never treated as a level. For "C:\A\B\"
    // the levels are "C:\A\" then "C:\A\B\", and existing ones are skipped.
    for (std::size_t at = path.find('\\', 3); at != std::string::npos;
         at = path.find('\\', at + 1)) {
        const std::string level = path.substr(0, at + 1);
        if (files.folderExists(level)) continue;
        // On failure, `created` still lists the folders made so far, and the caller removes them.
        if (!files.createFolder(level)) return false;
        created.push_back(level);
    }
    // A path with no level past the root, such as "C:\", comes down to this check alone.
    return files.folderExists(path);
}

}  // namespace

SilentArguments parseSilentArguments(std::string_view commandLine) {
    const std::vector<std::string> args = tokens(commandLine);
    SilentArguments result;
    bool silent = false;
    for (const std::string& arg : args) {
        // /S may stand anywhere and in any case. Without it, the default-constructed result is
        // returned and no other argument is examined.
        if (upperAnsi(arg) == "/S") silent = true;
    }
    if (!silent) return result;
    result.kind = SilentArguments::Kind::Silent;
    for (const std::string& arg : args) {
        const std::string upper = upperAnsi(arg);
        if (upper == "/S") continue;
        if (upper == "/DESKTOP") {
            result.options.desktop = true;
        } else if (upper.starts_with("/D=") && !result.options.parent &&
                   isDrivePath(arg.substr(3))) {
            std::string parent = arg.substr(3);
            std::string_view counted = parent;
            // Trailing separators do not count toward kMaxParentPath, but the parent keeps them as
            // given.
            while (counted.size() > 3 && (counted.back() == '\\' || counted.back() == '/'))
                counted.remove_suffix(1);
            if (counted.size() > kMaxParentPath) return {SilentArguments::Kind::WrongCall, {}};
            if (parent.back() != '\\') parent += '\\';
            result.options.parent = parent;
        } else if (upper.starts_with("/LOG=") && arg.size() > 5 && !result.options.logFile) {
            result.options.logFile = arg.substr(5);
        } else {
            // Any other token makes the whole call wrong; a repeated /S or /DESKTOP is accepted.
            return {SilentArguments::Kind::WrongCall, {}};
        }
    }
    return result;
}

namespace {

int runLogged(const SetupContext& ctx, PayloadSource& payloads, const SilentOptions& options,
              RunLog& log) {
    // note drops the write result, so a log failure after the header never stops the run.
    const auto note = [&](std::string_view line) { log.line(line); };
    // A guard result of 1 ends the run before the registry is read, with no log line of its own.
    if (ctx.shellHelpers.SingleInstanceGuard(kInstanceName) == 1)
        return exit_code::kAnotherInstance;
    const InstalledState installed = readInstalledState(ctx.registry);
    // This check logs its reason with the recorded folder. The old-installation and refusal exits
    // below leave only the final code in the log.
    if (unreadableRecordInUse(installed, ctx.files)) {
        note("Eingetragene Installation: " + installed.folder +
             " - FEHLER: Version oder Datum nicht lesbar");
        return exit_code::kUnreadableRecord;
    }
    if (needsOldInstallationWarning(installed.number)) return exit_code::kOldInstallation;

    // Compares this program's version and release date with the recorded number and date; a
    // non-empty refusal ends the run with kRefused.
    const VersionDecision decision =
        decideVersion(record::versionNumber(kVersionText), decisionDate(kReleaseDate),
                      installed.number, installed.date);
    if (!decision.refusal.empty()) return exit_code::kRefused;

    std::optional<std::string> parent;
    if (options.parent) {
        parent = canonicalFolder(ctx.files, *options.parent);
        // A /D folder that the file system cannot resolve counts as a wrong call.
        if (!parent) return exit_code::kWrongCall;
    }
    InstallRequest request;
    if (decision.updateOffered) {
        const UpdateTarget target = updateTarget(installed.folder);
        // An update goes only into the recorded folder, resolved to its canonical form; an
        // unusable record ends the run.
        if (target.kind != UpdateTarget::Kind::Ready) return exit_code::kRecordedFolderUnusable;
        const auto recorded = canonicalFolder(ctx.files, target.installPath);
        if (!recorded) return exit_code::kRecordedFolderUnusable;
        // With /D, the installation folder under it must match the recorded one, compared without
        // regard to case. Otherwise both paths are logged and the run stops.
        if (parent && upperAnsi(record::installationFolder(*parent)) != upperAnsi(*recorded)) {
            note("Zielordner: " + record::installationFolder(*parent) +
                 " - FEHLER: eingetragen ist " + *recorded);
            return exit_code::kFolderConflict;
        }
        // The desktop link is kept when /DESKTOP asks for it or a link file already sits on the
        // user's desktop.
        const bool linkThere = ctx.shellHelpers.FileExistsIn(ctx.shellHelpers.UserDesktopFolder(),
                                                             record::kDesktopLinkFile) == 1;
        request = {*recorded, options.desktop || linkThere, mode::kUpdate, false, {}};
    } else {
        // Without /D, a new installation goes under the program files folder; an empty or
        // unresolvable one leaves no target.
        if (!parent) {
            const std::string programFiles = ctx.shellHelpers.ProgramFilesFolder();
            if (!programFiles.empty()) parent = canonicalFolder(ctx.files, programFiles);
            if (!parent) return exit_code::kNoTargetFolder;
        }
        const std::string path = record::installationFolder(*parent);
        // A silent new installation never registers the file type: only modes 6 and 1 are used.
        request = {path,
                   options.desktop,
                   options.desktop ? mode::kInstallWithDesktop : mode::kInstall,
                   false,
                   {}};
    }
    // Runs for updates too, where only missing levels of the recorded folder are made.
    if (!createFolders(ctx.files, request.installPath, request.createdFolders)) {
        note("Zielordner erstellen: " + request.installPath +
             " - FEHLER: " + ctx.files.lastErrorText());
        // Removal goes innermost first, since an outer folder can only be removed once the folders
        // inside it are gone.
        for (auto it = request.createdFolders.rbegin(); it != request.createdFolders.rend(); ++it)
            ctx.files.removeFolder(*it);
        return exit_code::kNoTargetFolder;
    }
    note("Zielordner: " + request.installPath + " - OK");
    NoProgress progress;
    // installProduct runs with NoProgress and the silent flag and reports its steps through note;
    // exitCodeOf maps its outcome to the exit code.
    return exitCodeOf(installProduct(ctx, payloads, progress, request,
                                     {.startedByUpdater = false, .silent = true}, note));
}

}  // namespace

int runSilent(const SetupContext& ctx, PayloadSource& payloads, const SilentOptions& options) {
    RunLog log(ctx.files, options.logFile);
    // The start time follows the record's setup time mask and the local clock.
    const std::string started = formatDateMask(record::kSetupTimeMask, ctx.clock.localTime());
    // A log that cannot take its first line ends the run before the single-instance check or any
    // other step.
    if (!log.line("Karvelo Setup " + std::string(kVersionText) + " (" + std::string(kReleaseDate) +
                  "), stiller Lauf am " + started)) {
        return exit_code::kLogNotWritten;
    }
    const int code = runLogged(ctx, payloads, options, log);
    // The closing line is written whatever runLogged returned, and its write result is not
    // checked.
    log.line("Ende: Exitcode " + std::to_string(code) + " - " + std::string(meaningOf(code)));
    return code;
}

}  // namespace karvelo::setup
