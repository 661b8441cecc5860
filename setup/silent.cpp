#include "setup/silent.hpp"

#include <vector>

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
    return path.size() >= 2 && path[1] == ':' && (path.size() == 2 || path[2] == '\\');
}

int exitCodeOf(InstallOutcome outcome) {
    switch (outcome) {
        case InstallOutcome::Completed:
            return exit_code::kDone;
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
            return exit_code::kHelpNotWritten;
    }
    return exit_code::kViewerNotWritten;
}

bool folderReady(FileSystem& files, const std::string& path) {
    return files.folderExists(path) || files.createFolder(path);
}

}  // namespace

SilentArguments parseSilentArguments(std::string_view commandLine) {
    const std::vector<std::string> args = tokens(commandLine);
    SilentArguments result;
    bool silent = false;
    for (const std::string& arg : args) {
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
            if (parent.back() != '\\') parent += '\\';
            if (parent.size() > kMaxSelectedPath) return {SilentArguments::Kind::WrongCall, {}};
            result.options.parent = parent;
        } else {
            return {SilentArguments::Kind::WrongCall, {}};
        }
    }
    return result;
}

int runSilent(const SetupContext& ctx, PayloadSource& payloads, const SilentOptions& options) {
    if (ctx.shellHelpers.SingleInstanceGuard(kInstanceName) == 1)
        return exit_code::kAnotherInstance;
    const InstalledState installed = readInstalledState(ctx.registry);
    if (needsOldInstallationWarning(installed.number)) return exit_code::kOldInstallation;

    const VersionDecision decision =
        decideVersion(record::versionNumber(kVersionText), decisionDate(kReleaseDate),
                      installed.number, installed.date);
    if (!decision.refusal.empty()) return exit_code::kRefused;

    InstallRequest request;
    if (decision.updateOffered) {
        const UpdateTarget target = updateTarget(installed.folder);
        if (target.kind != UpdateTarget::Kind::Ready) return exit_code::kRecordedFolderUnusable;
        if (options.parent && upperAnsi(record::installationFolder(*options.parent)) !=
                                  upperAnsi(target.installPath)) {
            return exit_code::kFolderConflict;
        }
        const bool linkThere = ctx.shellHelpers.FileExistsIn(ctx.shellHelpers.UserDesktopFolder(),
                                                             record::kDesktopLinkFile) == 1;
        if (!folderReady(ctx.files, target.installPath)) return exit_code::kNoTargetFolder;
        request = {target.installPath, options.desktop || linkThere, mode::kUpdate, false};
    } else {
        const std::string parent =
            options.parent ? *options.parent : ctx.shellHelpers.ProgramFilesFolder();
        if (parent.empty() || !ctx.files.folderExists(parent)) return exit_code::kNoTargetFolder;
        const std::string path = record::installationFolder(parent);
        if (!folderReady(ctx.files, path)) return exit_code::kNoTargetFolder;
        request = {path, options.desktop,
                   options.desktop ? mode::kInstallWithDesktop : mode::kInstall, false};
    }
    NoProgress progress;
    return exitCodeOf(installProduct(ctx, payloads, progress, request,
                                     {.startedByUpdater = false, .silent = true}));
}

}  // namespace karvelo::setup
