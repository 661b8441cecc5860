#include "viewer/update/update_run.hpp"

#include "common/install_record.hpp"
#include "viewer/update/update_schedule.hpp"
#include "viewer/update/update_server.hpp"

namespace karvelo {

std::string setupFilePath(const UpdateContext& context) {
    return context.tempFolder + std::string(record::kSetupFile);
}

namespace {

// Downloads the setup file the user confirmed; 1 when it lies complete and genuine in the
// temporary folder.
int downloadSetup(const UpdateContext& context, UpdatePorts& ports, const UpdateChoice& choice,
                  std::uintptr_t parentWindow, int fontSlot) {
    const UpdateAddresses addresses = updateAddresses(updateHost(context.registry));
    const std::string path = setupFilePath(context);
    DownloadRequest request;
    request.url = addresses.setupFile;
    request.counterDataUrl = addresses.counterData;
    request.counterScriptUrl = addresses.counterScript;
    request.fileName = record::kSetupFile;
    request.fontSlot = fontSlot;
    request.parentWindow = parentWindow;
    const std::string result = downloadFile(ports.http, request);
    if (isFailure(result)) {
        context.abort(std::string(kDownloadFailedText) + failureMessage(result));
        context.files.deleteFile(path);
        // A failure never counts as a download, whatever its message reads as a number.
        return 0;
    }
    // The server's file changed since the query: not what the user confirmed. The file stays
    // until the next start deletes it.
    if (numberOfText(result) != choice.serverSize) return 0;
    const auto size = fileSize(context.files, path);
    if (!size || static_cast<std::int64_t>(*size) != choice.serverSize) {
        context.abort(kIncompleteText);
        context.files.deleteFile(path);
        return 0;
    }
    // The file in the temporary folder could change while it is checked or before the viewer
    // ends: the bytes read before and after the check must agree, and only they are started.
    const std::optional<std::string> before = context.files.readFile(path);
    std::optional<std::string> refusal = ports.checkSetup
                                             ? ports.checkSetup(addresses.signature, path)
                                             : std::optional<std::string>(kUncheckedSetupText);
    const std::optional<std::string> checked = context.files.readFile(path);
    if (!refusal && (!before || before != checked)) refusal = std::string(kUncheckedSetupText);
    if (refusal) {
        context.abort(*refusal);
        context.files.deleteFile(path);
        return 0;
    }
    context.flags.checkedSetup = std::move(*checked);
    return 1;
}

}  // namespace

int runUpdate(const UpdateContext& context, UpdatePorts& ports, std::uintptr_t parentWindow,
              int fontSlot) {
    if (!record::writeProbe(context.registry, context.shell)) {
        context.abort(kNoRightsText);
        return 0;
    }
    context.files.deleteFile(setupFilePath(context));

    const bool switchOn = context.autoQuerySwitch();
    const int interval = startingInterval(storedInterval(context.registry), switchOn);
    const UpdateChoice choice =
        updateCheckDialog(context, ports, parentWindow, kProgramName, true,
                          context.flags.networkStarted, {switchOn, interval});

    ports.status.show(parentWindow);
    const int result =
        choice.confirmed ? downloadSetup(context, ports, choice, parentWindow, fontSlot) : 0;

    // The schedule follows the options of the query whatever its outcome, so that a failed
    // query is not repeated before its interval has passed.
    context.writeAutoQuerySwitch(choice.autoQuery);
    writeSchedule(context.registry, context.clock.localTime(), choice.intervalDays);
    ports.status.hide(parentWindow);
    return result;
}

bool updateFromMainLoop(const UpdateContext& context, UpdatePorts& ports, std::uintptr_t mainWindow,
                        bool automatic) {
    if (automatic && !automaticQueryDue(context.registry, context.clock.localTime())) {
        return false;
    }
    if (runUpdate(context, ports, mainWindow, 2) != 1) return false;
    context.flags.updateStarted = true;
    return true;
}

}  // namespace karvelo
