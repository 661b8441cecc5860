#include "viewer/update/update_hand_off.hpp"

#include "common/install_record.hpp"
#include "viewer/update/update_run.hpp"

namespace karvelo {
namespace {

constexpr std::uint32_t kErrorOnTop = mb::kIconStop | mb::kTopmost;

}  // namespace

void handOffToSetup(const UpdateContext& context) {
    if (!context.flags.updateStarted) return;
    Shell& shell = context.shell;
    if (record::writeProbe(context.registry, shell)) {
        // A file changed since its signature was checked is not started.
        const std::string path = setupFilePath(context);
        // The file has been held open since its check, so nobody could change it; the compare
        // guards against a file that was let go.
        if (!context.flags.heldSetup ||
            context.files.readFile(path) != context.flags.checkedSetup) {
            context.boxes.show(kSetupChangedText, kHandOffFailedTitle, kErrorOnTop);
        } else if (!shell.startProcess(path, record::kWordAutoUpdate, "")) {
            context.boxes.show(kHandOffFailedText, kHandOffFailedTitle, kErrorOnTop);
        }
        context.flags.heldSetup.reset();
        return;
    }
    context.boxes.show(kHandOffRightsText, kHandOffRightsTitle, kErrorOnTop);
    shell.startProcess(context.programFolder + std::string(record::kViewerFile),
                       record::kWordAutoRestart, "");
}

bool handleStartWords(const UpdateContext& context, std::span<const std::string> args,
                      RestartWindow& restartWindow) {
    context.files.deleteFile(setupFilePath(context));
    if (args.empty()) return true;
    const std::string& word = args.front();
    MessageBoxes& boxes = context.boxes;
    if (word == record::kWordUpdateSucceeded) {
        const int answer = boxes.show(kUpdateSucceededText, "INFORMATION",
                                      mb::kIconInformation | mb::kYesNo | mb::kTopmost);
        if (answer == mb::kIdYes) context.flags.showChangeLog = true;
    } else if (word == record::kWordUpdateNotDone) {
        boxes.show(kUpdateNotDoneText, "INFORMATION", mb::kIconInformation | mb::kTopmost);
    } else if (word == record::kWordAutoRestart) {
        if (context.developmentBuild) {
            boxes.show(kRestartFromCompilerText, kRestartTitle,
                       mb::kIconInformation | mb::kTopmost);
            return false;
        }
        // The viewer that restarted this one needs the time to end.
        if (!restartWindow.run()) context.shell.sleep(4000);
    }
    return true;
}

}  // namespace karvelo
