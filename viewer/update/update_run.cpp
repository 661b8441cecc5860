#include "viewer/update/update_run.hpp"

#include "common/install_record.hpp"
#include "viewer/update/signature.hpp"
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
    // Another process of the user could change the file in the temporary folder at any time.
    // It is read once, through a reader that stays open until the setup has started (no one
    // can change the file meanwhile); exactly the bytes read are checked and kept.
    const auto size = fileSize(context.files, path);
    auto reader = size && static_cast<std::int64_t>(*size) == choice.serverSize
                      ? context.files.openForReading(path)
                      : nullptr;
    std::optional<std::string> bytes =
        reader ? readExactly(*reader, static_cast<std::uint64_t>(choice.serverSize)) : std::nullopt;
    if (!bytes) {
        reader.reset();
        context.abort(kIncompleteText);
        context.files.deleteFile(path);
        return 0;
    }
    const std::optional<std::string> refusal =
        ports.checkSetup ? ports.checkSetup(addresses.signature, *bytes)
                         : std::optional<std::string>(kUncheckedSetupText);
    if (refusal) {
        reader.reset();
        context.abort(*refusal);
        context.files.deleteFile(path);
        return 0;
    }
    context.flags.checkedSetup = std::move(*bytes);
    context.flags.heldSetup = std::move(reader);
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
