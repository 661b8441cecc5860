/*
 * Turns the mode chosen in the setup dialog into one DispatchResult, asking the user through
 * message boxes along the way. dispatchMode picks one of three paths: a new installation lets the
 * path window choose the folder, an update or repair derives the install folder from the recorded
 * one, and a removal starts the installed viewer. Both installing paths pass through ensureFolder
 * before building an InstallRequest. Every Ended result has removed the intro pictures once,
 * either through ended or directly in uninstall. A failed update that the user wants to redo comes
 * back as AskNewInstallation, which dispatchUntilSettled turns into a second dispatch.
 */
#include "setup/dispatch.hpp"

#include "common/install_record.hpp"
#include "setup/modes.hpp"

namespace karvelo::setup {
namespace {

constexpr std::string_view kCaptionFolder = "ORDNER?";
constexpr std::string_view kCaptionAbort = "ABBRUCH";
// Every question box is topmost, with a yes/no pair and the exclamation icon; the abort boxes
// carry the stop icon and ask nothing.
constexpr std::uint32_t kQuestionFlags = mb::kTopmost | mb::kIconExclamation | mb::kYesNo;
constexpr std::uint32_t kAbortFlags = mb::kTopmost | mb::kIconStop;

// The failure text is built from three parts joined with "\r" line breaks: kCannotUpdate, then a
// line naming the cause, then kNewInstallationQuestion.
constexpr std::string_view kCannotUpdate =
    "Das Programm konnte nicht:\r\r- geupdatet\r- aktualisiert\r- repariert\r\r";
constexpr std::string_view kNewInstallationQuestion =
    "Abhilfe: Neuinstallation\r\rWollen Sie jetzt neu installieren?";
constexpr std::string_view kFolderCannotBeMade =
    " konnte nicht\rerstellt werden. Stellen Sie sicher, das\rSie Administrationsberechtigt sind.";
constexpr std::string_view kMoved =
    "Das Programm wurde verschoben und kann nicht auf diesem\rWeg entfernt werden. Starten Sie das "
    "Programm an "
    "seinem\raktuellen Ort oder verschieben Sie es an seinen Ursprung.\rDas Programm muß sich "
    "außerdem in "
    "seinem Stammordner\rbefinden. Möglicherweise haben Sie es auch manuell entfernt.";

// Each refusal or cancel that ends the program passes through here, so the intro pictures are
// removed before the Ended result goes back.
DispatchResult ended(const SetupContext& ctx) {
    ctx.removeIntroPictures();
    return {DispatchKind::Ended, {}};
}

// `made` lists the install folder only when this run created it, so the request tells which folder
// is new; with folderMade false it stays empty.
DispatchResult install(std::string path, bool desktop, int mode, bool fileType, bool folderMade) {
    std::vector<std::string> made;
    if (folderMade) made.push_back(path);
    return {DispatchKind::Install, {std::move(path), desktop, mode, fileType, std::move(made)}};
}

// Yes becomes AskNewInstallation, which leaves the pictures in place for the next dispatch; any
// other answer ends the program.
DispatchResult askForNewInstallation(const SetupContext& ctx, std::string_view placeLine) {
    const std::string text =
        std::string(kCannotUpdate) + std::string(placeLine) + std::string(kNewInstallationQuestion);
    if (ctx.boxes.show(text, kCaptionFolder, kQuestionFlags) == mb::kIdYes) {
        return {DispatchKind::AskNewInstallation, {}};
    }
    return ended(ctx);
}

// Asks before creating a missing install folder; the folder exists when this returns true.
// `made` tells whether this run created it.
bool ensureFolder(const SetupContext& ctx, const std::string& path, std::string_view question,
                  std::string_view namedFolder, bool& made) {
    // made is reset first, so a false return never reports a folder as created.
    made = false;
    if (ctx.files.folderExists(path)) return true;
    if (ctx.boxes.show(question, kCaptionFolder, kQuestionFlags) != mb::kIdYes) return false;
    // The assignment yields true, so a created folder returns true with made set.
    if (ctx.files.createFolder(path)) return made = true;
    ctx.boxes.show("Das Verzeichnis " + std::string(namedFolder) + std::string(kFolderCannotBeMade),
                   kCaptionAbort, kAbortFlags);
    return false;
}

DispatchResult updateInPlace(const SetupContext& ctx, std::string_view installed, int mode) {
    // The order of the checks decides the message. A path that is not a product folder is named in
    // the box, and an empty record gives just "\r". A longer folder name gets a text without the
    // path. Only a usable target reaches the folder question.
    const UpdateTarget target = updateTarget(installed);
    if (target.kind == UpdateTarget::Kind::NotProductFolder) {
        return askForNewInstallation(ctx,
                                     "werden, weil der Pfad auf einen falschen Ort verweist:\r\r" +
                                         std::string(installed) + "\r");
    }
    // The link is looked for on the user's desktop so that an update keeps a link the user already
    // had; only the helper's 1 counts as found.
    const bool desktop = ctx.shellHelpers.FileExistsIn(ctx.shellHelpers.UserDesktopFolder(),
                                                       record::kDesktopLinkFile) == 1;
    if (target.kind == UpdateTarget::Kind::LongerName) {
        return askForNewInstallation(ctx,
                                     "werden, weil der Pfad auf einen falschen Ort verweist\r\r");
    }
    bool made = false;
    if (!ensureFolder(ctx, target.installPath,
                      "Das Verzeichnis exisitiert nicht,\rsoll es erzeugt werden?",
                      "\\" + std::string(record::kProductFolder), made)) {
        return ended(ctx);
    }
    // An update never registers the file type: fileType is always false here.
    return install(target.installPath, desktop, mode, false, made);
}

// Removal runs only through the viewer inside the recorded folder, and only when that folder names
// the product folder. Otherwise the moved-program box explains why nothing happens. Both outcomes
// end the program.
DispatchResult uninstall(const SetupContext& ctx, std::string_view installed) {
    ctx.removeIntroPictures();
    const std::string folder(installed);
    const std::string viewer = folder + std::string(record::kViewerFile);
    if (ctx.files.fileExists(viewer) && namesProductFolder(folder)) {
        ctx.shell.startProcess(viewer, record::kWordUninstall, folder);
    } else {
        ctx.boxes.show(kMoved, kCaptionAbort, kAbortFlags);
    }
    return {DispatchKind::Ended, {}};
}

DispatchResult newInstallation(const SetupContext& ctx, PathWindow& pathWindow, int mode) {
    // The window opens at the program files folder; an empty result means the user cancelled.
    const auto choice = pathWindow.choose(mode, ctx.shellHelpers.ProgramFilesFolder());
    if (!choice) {
        ctx.boxes.show("Abbruch durch Benutzer", kCaptionAbort, kAbortFlags);
        return ended(ctx);
    }
    bool made = false;
    if (!ensureFolder(ctx, choice->installPath,
                      "Das Verzeichnis existiert nicht,\rsoll es erzeugt werden?",
                      "<" + std::string(record::kProductFolder) + ">", made)) {
        return ended(ctx);
    }
    return install(choice->installPath, choice->desktop, mode, choice->fileType, made);
}

}  // namespace

DispatchResult dispatchMode(const SetupContext& ctx, PathWindow& pathWindow,
                            std::string_view installedFolder, int mode) {
    // The checks run in this order and the first match wins. A mode that none of them takes, such
    // as 0, gives Nothing with no box shown.
    if (isNewInstallation(mode)) return newInstallation(ctx, pathWindow, mode);
    if (isUpdateInPlace(mode)) return updateInPlace(ctx, installedFolder, mode);
    if (mode == mode::kUninstall) return uninstall(ctx, installedFolder);
    return {DispatchKind::Nothing, {}};
}

DispatchResult dispatchUntilSettled(const SetupContext& ctx, PathWindow& pathWindow,
                                    std::string_view installedFolder, int& mode) {
    DispatchResult result = dispatchMode(ctx, pathWindow, installedFolder, mode);
    // mode::kInstallWithBoth is dispatched next. When it reaches newInstallation, which returns
    // only Install or Ended, the loop body runs at most once. The caller's mode is left at the
    // last mode dispatched.
    while (result.kind == DispatchKind::AskNewInstallation) {
        mode = mode::kInstallWithBoth;
        result = dispatchMode(ctx, pathWindow, installedFolder, mode);
    }
    return result;
}

}  // namespace karvelo::setup
