/*
 * Runs the windowed setup from start to finish. It makes fonts for the screen's DPI and a hidden
 * owner window, optionally plays the intro, then runs the setup dialog to get a mode.
 * dispatchUntilSettled then settles that mode with the path window, and when it settles on
 * Install, the product is installed behind a progress window. Each visible window is owned by the
 * hidden one, and each can report itself to a hook. Returns the dialog's choice, or mode::kNothing
 * when the fonts or the owner window cannot be made.
 */
#include "setup/win32/windowed_setup_win32.hpp"

#include "common/resources.hpp"
#include "common/text_measurer.hpp"
#include "common/win32/window.hpp"
#include "setup/information_text.hpp"
#include "setup/intro.hpp"
#include "setup/modes.hpp"
#include "setup/win32/intro_window_win32.hpp"
#include "setup/win32/path_window_win32.hpp"
#include "setup/win32/progress_window_win32.hpp"
#include "setup/win32/setup_dialog_win32.hpp"
#include "setup/win32/windowed_setup_hooks_win32.hpp"

namespace karvelo::setup {
namespace {

// The setup program's main window: never shown, only the owner of the visible ones, so
// that they share one entry in the task bar's place and go together.
const win32::WindowClass kMainClass{"KarveloSetupMain", 0, true, 1};

// A progress window that reports each update to a hook once it is open.
class ProgressWithHook final : public InstallProgress {
  public:
    // Keeps references only, so both the window and the hook must outlive this object; here, both
    // are locals or arguments of runWindowedSetupWith.
    ProgressWithHook(Win32ProgressWindow& window, const std::function<void(HWND)>& shown)
        : window_(window), shown_(shown) {}
    // The hook runs only after a successful open, with the now valid window handle.
    bool open() override {
        if (!window_.open()) return false;
        if (shown_) shown_(window_.handle());
        return true;
    }
    // The remaining members forward unchanged to the window.
    void setCaption(std::string_view caption) override { window_.setCaption(caption); }
    void setStatus(std::string_view status) override { window_.setStatus(status); }
    void setOverall(int percent) override { window_.setOverall(percent); }
    void setDetail(int percent) override { window_.setDetail(percent); }
    int askToStart(std::string_view text) override { return window_.askToStart(text); }

  private:
    Win32ProgressWindow& window_;
    const std::function<void(HWND)>& shown_;
};

}  // namespace

int runWindowedSetupWith(const SetupContext& ctx, PayloadSource& payloads, const WindowedRun& run,
                         const WindowedSetupHooks& hooks) {
    const int dpi = ctx.shell.screenPixelsPerInch();
    const std::optional<SetupFonts> fonts = makeSetupFonts(dpi);
    // Fails before any window exists, so there is nothing to clean up.
    if (!fonts) return mode::kNothing;
    win32::Window main;
    // A zero-sized popup that is never shown; it exists only to own the others.
    if (!main.create(kMainClass, {"Karvelo Setup", WS_POPUP, 0, 0, 0, 0, 0})) return mode::kNothing;

    // Fetched once and shared by the dialog and the progress window; a missing payload gives an
    // empty view.
    const std::string_view picture1 = payloads.payload(resource::kIntroPicture1).value_or("");
    // Tests can skip the intro or speed up its frames through the hooks.
    if (hooks.playIntro) {
        IntroOptions intro;
        intro.owner = main.handle();
        intro.frameIntervalMs = hooks.introFrameIntervalMs;
        intro.onShown = hooks.introShown;
        playIntro(ctx.shell.temporaryFolder(), payloads.payload(resource::kLogo).value_or(""),
                  intro);
    }

    SetupDialogInput input;
    input.owner = main.handle();
    input.fonts = &*fonts;
    input.picture1 = picture1;
    input.installed = run.installed;
    const std::unique_ptr<TextMeasuring> measuring = makeSystemTextMeasuring();
    input.informationText = buildInformationText(*measuring, fonts->boldPoints);
    // The two hooks go to the options page and the licence page, in that order.
    const int chosen = runSetupDialog(input, {hooks.optionsShown, hooks.licenceShown});

    // `chosen` stays apart from `mode`, so the value returned is the dialog's choice whatever
    // dispatch does with `mode`.
    int mode = chosen;
    Win32PathWindow pathWindow(main.handle(), fonts->dialog);
    pathWindow.onShown = hooks.pathShown;
    const DispatchResult dispatched =
        dispatchUntilSettled(ctx, pathWindow, run.installed.folder, mode);
    // Only an Install result opens the progress window and installs; any other result ends the run
    // here.
    if (dispatched.kind == DispatchKind::Install) {
        Win32ProgressWindow window(main.handle(), fonts->dialog, picture1);
        window.onQuestion = hooks.questionShown;
        ProgressWithHook progress(window, hooks.progressShown);
        installProduct(ctx, payloads, progress, dispatched.request, {run.startedByUpdater, false});
    }
    // The dispatch outcome is not returned, only the mode the dialog chose.
    return chosen;
}

// Default hooks: the intro plays at 10 ms per frame, and no window reports to a hook.
int runWindowedSetup(const SetupContext& ctx, PayloadSource& payloads, const WindowedRun& run) {
    return runWindowedSetupWith(ctx, payloads, run, {});
}

// Both helpers work in the shell's temporary folder, where playIntro is given its pictures.
bool writeIntroPictures(Shell& shell, FileSystem& files, PayloadSource& payloads) {
    return intro::writePictureFiles(files, payloads, shell.temporaryFolder());
}

void deleteIntroPictures(Shell& shell, FileSystem& files) {
    intro::deletePictureFiles(files, shell.temporaryFolder());
}

}  // namespace karvelo::setup
