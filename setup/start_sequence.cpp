/*
 * Runs the setup program from its command line to its exit code, and splits a full command line
 * into its arguments. parseSilentArguments first picks a wrong call, the silent run or the
 * windowed run. The windowed run passes the single-instance guard, writes the intro pictures and
 * reads the installed state. It may end at either warning box before the dialog. Each way out
 * after the guard calls ctx.removeIntroPictures exactly once. NoticeSeconds keeps the last counted
 * tick and the count, so events must be fed in the order they arrive.
 */
#include "setup/start_sequence.hpp"

#include "common/message_boxes.hpp"
#include "setup/silent.hpp"
#include "setup/version_decision.hpp"

namespace karvelo::setup {
namespace {

// Five counted seconds close the updater notice; kSecond is one second in the ticks passed to
// NoticeSeconds::event, 1000 to the second.
constexpr int kNoticeSeconds = 5;
constexpr std::uint32_t kSecond = 1000;

// Returns the button the user chose, which the callers below compare with mb::kIdYes.
int show(MessageBoxes& boxes, const BoxText& box) {
    return boxes.show(box.text, box.caption, box.flags);
}

}  // namespace

int runSetupProgram(const SetupContext& ctx, PayloadSource& payloads, std::string_view commandLine,
                    std::span<const std::string> args, const SetupWindows& windows) {
    // Parsed before any guard, so a silent or wrong call never meets the single-instance check or
    // a box.
    const SilentArguments call = parseSilentArguments(commandLine);
    if (call.kind == SilentArguments::Kind::WrongCall) return exit_code::kWrongCall;
    if (call.kind == SilentArguments::Kind::Silent) {
        // The silent run writes no intro pictures, so it has none to remove.
        SetupContext silent = ctx;
        silent.deleteIntroPictures = nullptr;
        return runSilent(silent, payloads, call.options);
    }

    // A result of 1 means another instance holds the name; the program ends before any picture is
    // written, so nothing is removed here.
    if (ctx.shellHelpers.SingleInstanceGuard(kInstanceName) == 1) {
        show(ctx.boxes, secondInstanceBox());
        return exit_code::kDone;
    }
    if (windows.writeIntroPictures) windows.writeIntroPictures();
    const InstalledState installed = readInstalledState(ctx.registry);
    // The && shows the box only when the record is unreadable yet its folder exists; any answer
    // other than Yes ends the run.
    if (unreadableRecordInUse(installed, ctx.files) &&
        show(ctx.boxes, unreadableRecordBox(installed.folder)) != mb::kIdYes) {
        ctx.removeIntroPictures();
        return exit_code::kDone;
    }
    // Checked after the unreadable-record box, so one run can ask both boxes in turn.
    if (needsOldInstallationWarning(installed.number) &&
        show(ctx.boxes, oldInstallationBox()) != mb::kIdYes) {
        ctx.removeIntroPictures();
        return exit_code::kDone;
    }
    // The notice is shown only for the updater's start word, and a notice that fails to open
    // leaves startedByUpdater false, so no viewer restart follows.
    const bool startedByUpdater =
        isUpdaterStart(args) && windows.showUpdaterNotice && windows.showUpdaterNotice();
    // Without a dialog the mode stays 0, the value for no choice.
    const int mode = windows.runDialog ? windows.runDialog(installed, startedByUpdater) : 0;
    ctx.removeIntroPictures();
    // Runs after the pictures are removed; it starts the viewer only for an updater start whose
    // dialog returned 0 and a recorded folder.
    restartViewerAfterAbandonedUpdate(ctx.shell, startedByUpdater, mode, installed.folder);
    return exit_code::kDone;
}

std::string_view argumentsAfterProgramName(std::string_view commandLine) {
    std::size_t at = 0;
    // A quoted program name ends after its closing quote; without a closing quote the name takes
    // the whole line and nothing is left.
    if (!commandLine.empty() && commandLine.front() == '"') {
        const std::size_t close = commandLine.find('"', 1);
        at = close == std::string_view::npos ? commandLine.size() : close + 1;
    }
    // An unquoted name, or text glued to the closing quote, runs to the first blank.
    while (at < commandLine.size() && commandLine[at] != ' ' && commandLine[at] != '\t') ++at;
    while (at < commandLine.size() && (commandLine[at] == ' ' || commandLine[at] == '\t')) ++at;
    // Example: "C:\a b\s.exe"  /S gives /S: the quote closes at the name's end, nothing is glued
    // to it, and both blanks are skipped.
    return commandLine.substr(at);
}

// Each event adds at most one second, so a long gap still counts once; after the fifth the count
// stops and every later event returns true.
bool NoticeSeconds::event(std::uint32_t ticks) {
    // Unsigned difference: right also when the tick count wraps around. With the timer's
    // half seconds, every second event counts.
    if (counted_ < kNoticeSeconds && ticks - last_ >= kSecond) {
        // Example: last 0xFFFFFFA0 and ticks 0x388 give a difference of 1000, one full second,
        // although ticks is the smaller number.
        ++counted_;
        last_ = ticks;
    }
    return counted_ >= kNoticeSeconds;
}

}  // namespace karvelo::setup
