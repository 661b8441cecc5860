/*
 * Reads the recorded installation from the registry and supplies the start-up's checks, box texts
 * and viewer restart that runSetupProgram combines. readInstalledState upper-cases the folder and
 * turns the version and date texts into numbers. A missing record leaves the folder empty and both
 * numbers 0. The box builders return only text, caption and flags; the caller shows them and reads
 * the answer.
 */
#include "setup/startup.hpp"

#include "common/install_record.hpp"
#include "common/message_boxes.hpp"
#include "common/text.hpp"
#include "setup/modes.hpp"
#include "setup/version_decision.hpp"

namespace karvelo::setup {

InstalledState readInstalledState(RegistryHelper& registry) {
    InstalledState s;
    s.folder = upperAnsi(
        registry.RegistryReadText(kLocalMachine, record::kProgramKey, record::kValueSetPath));
    s.number = record::versionNumber(
        registry.RegistryReadText(kLocalMachine, record::kProgramKey, record::kValueVersion));
    s.dateText =
        registry.RegistryReadText(kLocalMachine, record::kProgramKey, record::kValueVersionDate);
    s.date = decisionDate(s.dateText);
    registry.HelperLastError();  // a missing record is the normal case of a first installation
    return s;
}

bool unreadableRecordInUse(const InstalledState& installed, FileSystem& files) {
    // Nothing to ask when no folder is recorded or both number and date could be read; a record
    // missing only one of them still goes on to the folder check.
    if (installed.folder.empty() || (installed.number != 0 && installed.date != 0)) return false;
    // The folder must end in the product folder and exist; a recorded folder that is gone leaves
    // nothing behind.
    return endsInProductFolder(installed.folder) && files.folderExists(installed.folder);
}

bool isUpdaterStart(std::span<const std::string> args) {
    // Exact comparison: a lower-case variant, or the word as a later argument, does not count.
    return !args.empty() && args.front() == record::kWordAutoUpdate;
}

BoxText secondInstanceBox() {
    return {
        "Es kann nur eine Instanz von:\r<" + std::string(kInstanceName) + ">\rgestartet werden.",
        "ABBRUCH", mb::kTopmost | mb::kIconStop};
}

BoxText oldInstallationBox() {
    // The \r characters start new lines in the box; an answer other than Yes ends the program.
    return {
        "Sie haben eine ältere Version von\r<Karvelo>\r auf Ihrem System installiert.\r\r"
        "Sie sollten diese vorher entfernen.\r\rWollen Sie dennoch fortfahren?",
        "ACHTUNG", mb::kTopmost | mb::kIconExclamation | mb::kYesNo};
}

BoxText unreadableRecordBox(std::string_view folder) {
    return {"Im Ordner\r" + std::string(folder) +
                "\rist <Karvelo> eingetragen, aber Version oder Datum\r"
                "der Installation sind nicht lesbar.\r\r"
                "Eine neue Installation an anderer Stelle ließe\rdiesen Ordner zurück. "
                "Entfernen Sie ihn vorher\roder installieren Sie in denselben Ordner.\r\r"
                "Wollen Sie dennoch fortfahren?",
            "ACHTUNG", mb::kTopmost | mb::kIconExclamation | mb::kYesNo};
}

// Mode 0 is the dialog's result when no operation was chosen.
bool restartViewerAfterAbandonedUpdate(Shell& shell, bool startedByUpdater, int mode,
                                       std::string_view installedFolder) {
    // Without a recorded folder the bare file name would be looked up in the working folder.
    if (!startedByUpdater || mode != 0 || installedFolder.empty()) return false;
    // The recorded folder ends in a backslash, so the viewer file name is appended directly, and
    // the same folder serves as the working folder.
    const std::string folder(installedFolder);
    return shell.startProcess(folder + std::string(record::kViewerFile), record::kWordUpdateNotDone,
                              folder);
}

}  // namespace karvelo::setup
