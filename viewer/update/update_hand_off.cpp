#include "viewer/update/update_hand_off.hpp"

#include "common/install_record.hpp"
#include "viewer/update/update_run.hpp"

namespace karvelo {
namespace {

constexpr std::uint32_t kErrorOnTop = mb::kIconStop | mb::kTopmost;

}  // namespace

void handOffToSetup(ViewerContext& context) {
    if (!context.update.updateStarted) return;
    Shell& shell = context.shell();
    if (record::writeProbe(context.registry, shell)) {
        // A file changed since its signature was checked is not started.
        const std::string path = setupFilePath(context);
        const bool unchanged = context.files().readFile(path) == context.update.checkedSetup;
        if (!unchanged || !shell.startProcess(path, record::kWordAutoUpdate, "")) {
            context.boxes().show(kHandOffFailedText, kHandOffFailedTitle, kErrorOnTop);
        }
        return;
    }
    context.boxes().show(kHandOffRightsText, kHandOffRightsTitle, kErrorOnTop);
    shell.startProcess(context.values.programFolder + std::string(record::kViewerFile),
                       record::kWordAutoRestart, "");
}

bool handleStartWords(ViewerContext& context, std::span<const std::string> args,
                      RestartWindow& restartWindow) {
    context.files().deleteFile(setupFilePath(context));
    if (args.empty()) return true;
    const std::string& word = args.front();
    MessageBoxes& boxes = context.boxes();
    if (word == record::kWordUpdateSucceeded) {
        const int answer = boxes.show(kUpdateSucceededText, "INFORMATION",
                                      mb::kIconInformation | mb::kYesNo | mb::kTopmost);
        if (answer == mb::kIdYes) context.update.showChangeLog = true;
    } else if (word == record::kWordUpdateNotDone) {
        boxes.show(kUpdateNotDoneText, "INFORMATION", mb::kIconInformation | mb::kTopmost);
    } else if (word == record::kWordAutoRestart) {
        if (context.values.developmentBuild) {
            boxes.show(kRestartFromCompilerText, kRestartTitle,
                       mb::kIconInformation | mb::kTopmost);
            return false;
        }
        // The viewer that restarted this one needs the time to end.
        if (!restartWindow.run()) context.shell().sleep(4000);
    }
    return true;
}

}  // namespace karvelo
