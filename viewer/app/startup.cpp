/*
 * Computes the start-up values once from the module path, the temporary folder, the desktop size
 * and the dpi, and turns each start-up decision into a plain value: whether this is a development
 * build, whether the installed location matches the installation record, which box to show and
 * what the argument list asks for. The checks return StartBox values or actions; only showStartBox
 * and passLocationStep touch the message operations, so the caller decides when anything appears.
 * The registry is only read here, never written.
 */
#include "viewer/app/startup.hpp"

#include <cmath>

#include "common/install_record.hpp"
#include "common/product.hpp"
#include "common/text.hpp"

namespace karvelo {

// Upper-casing makes the match case-insensitive, so "MyCompilers_tmp.exe" and "karvelo_dev.exe"
// both count; a folder named Compilers does not, because only the file name is passed in.
bool isDevelopmentBuild(std::string_view programFile) {
    const std::string upper = upperAnsi(programFile);
    return upper.find("COMPILERS") != std::string::npos ||
           upper.find(kDevelopmentBuildMarker) != std::string::npos;
}

FontScale fontScale(int dpi) {
    FontScale f;
    // Non-positive dpi falls back to 1.0 rather than dividing by zero or going negative. Worked:
    // 120 dpi gives 0.8 and lround(6.4) = 6; 72 dpi gives 1.333 and lround(10.67) = 11.
    f.scale = dpi > 0 ? 96.0 / dpi : 1.0;
    f.baseFontSize = static_cast<int>(std::lround(f.scale * 8.0));
    return f;
}

StartupValues makeStartupValues(std::string_view modulePath, std::string_view tempFolder,
                                int desktopWidth, int desktopHeight, int dpi) {
    StartupValues v;
    v.programFolder = folderPart(modulePath);
    v.programFile = fileNamePart(modulePath);
    v.developmentBuild = isDevelopmentBuild(v.programFile);
    v.tempFolder = tempFolder;
    // A trailing backslash is added so later code can append file names directly; an empty folder
    // stays empty.
    if (!v.tempFolder.empty() && v.tempFolder.back() != '\\') v.tempFolder += '\\';
    v.desktopWidth = desktopWidth;
    v.desktopHeight = desktopHeight;
    v.dpi = dpi;
    const FontScale f = fontScale(dpi);
    v.scale = f.scale;
    v.baseFontSize = f.baseFontSize;
    return v;
}

void showStartBox(ViewerMessages& messages, const StartBox& box) {
    // Abort boxes take their title through abortTitle and showAbort, warnings through infoTitle
    // and showWarning; the text is set first for either kind.
    messages.messageText = box.text;
    if (box.kind == StartBox::Kind::Abort) {
        messages.abortTitle = box.title;
        messages.showAbort(true);
    } else {
        messages.infoTitle = box.title;
        messages.showWarning(true);
    }
}

namespace {

// "SetPath" of the installation record; nothing when it cannot be read or is empty.
std::optional<std::string> recordedFolder(RegistryHelper& registry) {
    std::string setPath =
        registry.RegistryReadText(kLocalMachine, record::kProgramKey, record::kValueSetPath);
    // The last error is fetched straight after the read so it belongs to this read; a failed read
    // and an empty value both count as no record.
    const bool readFailed = registry.HelperLastError().starts_with("ERROR");
    if (readFailed || setPath.empty()) return std::nullopt;
    return setPath;
}

std::optional<StartBox> notInstalledRefusal(const StartupValues& values) {
    // A file named like the setup program may run without an installation record; with
    // no recorded folder there is nothing to compare it with.
    if (upperAnsi(values.programFile).find("SETUP") != std::string::npos) return std::nullopt;
    return StartBox{StartBox::Kind::Abort, "ABBRUCH", std::string(kNotInstalledText)};
}

}  // namespace

// Folders are compared upper-cased, so "c:\Programme\Karvelo\" matches a record of
// "C:\PROGRAMME\KARVELO\". The setup-name exemption applies only when no record exists; a setup
// file in another folder than the recorded one is refused as moved.
std::optional<StartBox> checkLocation(RegistryHelper& registry, const StartupValues& values) {
    const auto setPath = recordedFolder(registry);
    if (!setPath) return notInstalledRefusal(values);
    if (upperAnsi(*setPath) != upperAnsi(values.programFolder)) {
        return StartBox{StartBox::Kind::Abort, std::string(kMovedTitle), std::string(kMovedText)};
    }
    return std::nullopt;
}

bool passLocationStep(RegistryHelper& registry, ViewerMessages& messages,
                      const StartupValues& values) {
    std::optional<StartBox> refusal;
    // A development build asks before reading anything; No returns false with no further box, Yes
    // skips the folder comparison but still requires a record.
    if (!values.developmentBuild) {
        refusal = checkLocation(registry, values);
    } else {
        if (messages.question(kDevelopmentQuestion, 1) != mb::kIdYes) return false;
        if (!recordedFolder(registry)) refusal = notInstalledRefusal(values);
    }
    if (refusal) showStartBox(messages, *refusal);
    return !refusal;
}

StartBox secondInstanceRefusal() {
    return {StartBox::Kind::Abort, "ABBRUCH", std::string(kSecondInstanceText)};
}

std::optional<StartBox> resolutionWarning(int dpi) {
    // Only exactly 96 passes; 0 and every other value produce the warning.
    if (dpi == 96) return std::nullopt;
    return StartBox{StartBox::Kind::Warning, std::string(kResolutionTitle),
                    std::string(kResolutionText)};
}

StartWordAction decideStartWord(std::span<const std::string> args, const StartupValues& values) {
    StartWordAction action;
    if (args.empty()) return action;
    const std::string& first = args.front();
    // Plain string equality, so the word must match exactly in case; a development build falls
    // through to None, not to the other checks.
    if (first == record::kWordUninstall) {
        // A development build never hands over to the uninstaller.
        if (values.developmentBuild) return action;
        action.kind = StartWordAction::Kind::RunUninstaller;
        action.word = first;
        // tempFolder already ends in a backslash from makeStartupValues, so the uninstaller's file
        // name is appended directly.
        action.program = values.tempFolder + std::string(record::kUninstallerFile);
        action.arguments = record::uninstallerArguments(values.programFolder, kVersionText);
        action.workingFolder = values.tempFolder;
        return action;
    }
    if (first == record::kWordUpdateSucceeded || first == record::kWordUpdateNotDone ||
        first == record::kWordAutoRestart) {
        action.kind = StartWordAction::Kind::UpdateWord;
        action.word = first;
        return action;
    }
    // Reached only when the first argument is no start word; filePathFromArguments may join
    // several arguments into one path, as the start-word test case with a space in the path
    // expects.
    if (auto path = record::filePathFromArguments(args)) {
        action.kind = StartWordAction::Kind::OpenFile;
        action.filePath = std::move(*path);
    }
    return action;
}

}  // namespace karvelo
