#pragma once
// The setup program from its start to its end: the silent run when the command line asks
// for it, otherwise the refusal of a second instance, the warning about a very old
// installation, the updater's notice, the windowed run, and the restart of the old viewer
// when an update was abandoned.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "setup/payload_source.hpp"
#include "setup/setup_context.hpp"
#include "setup/startup.hpp"

namespace karvelo::setup {

// The windowed parts the sequence calls, so that it can run against fakes.
struct SetupWindows {
    // Writes the intro pictures into the temporary folder.
    std::function<void()> writeIntroPictures;
    // Shows the updater notice for about five seconds; false when it could not be opened.
    std::function<bool()> showUpdaterNotice;
    // The intro, the setup dialog and the dispatch; returns the mode (0: no choice).
    std::function<int(const InstalledState& installed, bool startedByUpdater)> runDialog;
};

// `commandLine` is the text after the program name, `args` the same split into
// arguments. Returns the exit code of the program.
int runSetupProgram(const SetupContext& ctx, PayloadSource& payloads, std::string_view commandLine,
                    std::span<const std::string> args, const SetupWindows& windows);

// The arguments of a full command line as the system hands it over: what follows the
// program name (quoted or not) and the blanks after it.
std::string_view argumentsAfterProgramName(std::string_view commandLine);

// The updater notice: the viewer that downloaded the new setup program is still ending.
inline constexpr std::string_view kUpdaterNoticeCaption = "Karvelo - AutoUpdater ...";
inline constexpr std::string_view kUpdaterNoticeText =
    "Das automatische Update von <Karvelo> wurde gestartet. Bitte haben Sie einen Moment "
    "Geduld, die Hauptinstanz wird sicher beendet.";
// Inner size of the window and width of the text inside it, in pixels at 96 dpi.
inline constexpr int kUpdaterNoticeWidth = 360;
inline constexpr int kUpdaterNoticeHeight = 50;
inline constexpr int kUpdaterNoticeTextWidth = 340;

// Counts the seconds the notice stays, from the times at which its window's events arrive
// (its timer makes at least two a second): an event a second or more after the last
// counted one counts the next. The notice closes at the fifth.
class NoticeSeconds {
  public:
    explicit NoticeSeconds(std::uint32_t startTicks) : last_(startTicks) {}
    // An event arrived at `ticks`; true once the fifth second has been counted.
    bool event(std::uint32_t ticks);
    int counted() const { return counted_; }

  private:
    std::uint32_t last_;
    int counted_ = 0;
};

}  // namespace karvelo::setup
