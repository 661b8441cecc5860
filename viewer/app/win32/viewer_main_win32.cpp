// karvelo.exe: start-up checks, settings, the main window and its event loop.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "common/install_record.hpp"
#include "common/resources.hpp"
#include "common/shell_helpers.hpp"
#include "common/text_measurer.hpp"
#include "common/win32/clipboard.hpp"
#include "common/win32/window_helpers.hpp"
#include "viewer/about/win32/about_window_win32.hpp"
#include "viewer/about/win32/help_win32.hpp"
#include "viewer/app/commands.hpp"
#include "viewer/app/messages.hpp"
#include "viewer/app/settings.hpp"
#include "viewer/app/startup.hpp"
#include "viewer/app/statistics_view.hpp"
#include "viewer/app/tips.hpp"
#include "viewer/app/todo_prompts.hpp"
#include "viewer/app/viewer_context.hpp"
#include "viewer/app/win32/compare_window_win32.hpp"
#include "viewer/app/win32/file_dialogs_win32.hpp"
#include "viewer/app/win32/go_to_dialog_win32.hpp"
#include "viewer/app/win32/main_window_win32.hpp"
#include "viewer/app/win32/search_dialog_win32.hpp"
#include "viewer/app/win32/statistics_window_win32.hpp"
#include "viewer/app/win32/viewer_printing_win32.hpp"
#include "viewer/app/win32/viewer_update_win32.hpp"
#include "viewer/todo/win32/change_log_window_win32.hpp"
#include "viewer/todo/win32/todo_window_win32.hpp"
#include "viewer/update/update_hand_off.hpp"
#include "viewer/update/update_schedule.hpp"
#include "viewer/update/win32/update_windows_win32.hpp"

namespace karvelo {
namespace {

// A small window in the middle of the screen while the viewer gets ready.
HWND showLoadingWindow(HINSTANCE instance) {
    WNDCLASSA cls{};
    cls.lpfnWndProc = DefWindowProcA;
    cls.hInstance = instance;
    cls.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    cls.lpszClassName = "KarveloStartWindow";
    RegisterClassA(&cls);
    const win32::WindowDef frame = win32::centredWindow(
        "Karvelo wird geladen ...", WS_POPUP | WS_CAPTION, WS_EX_TOPMOST, 320, 0);
    HWND window =
        CreateWindowExA(frame.exStyle, cls.lpszClassName, frame.title, frame.style, frame.x,
                        frame.y, frame.width, frame.height, nullptr, nullptr, instance, nullptr);
    if (window) {
        // SW_SHOWNOACTIVATE leaves the focus where it is, and UpdateWindow paints at once, because
        // no message loop runs until the main window is up.
        ShowWindow(window, SW_SHOWNOACTIVATE);
        UpdateWindow(window);
    }
    return window;
}

// Returns 1 when the start is refused or a window cannot be made, and 0 when the viewer ends
// normally, including an end from the to-do list, the uninstaller hand-off or the start words.
int run(HINSTANCE instance) {
    ViewerContext context({makeSystemKeyValueStore(), makeSystemShell(), makeSystemFileSystem(),
                           makeSystemClock(), makeSystemMessageBoxes()});
    RegistryHelper& registry = context.registry;
    ViewerMessages& messages = context.messages;
    FileSystem& files = context.files();
    // The start-up values (dpi, temp folder, development flag) depend on the screen size and must
    // exist before the fonts and every check below.
    context.computeStartupValues(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    const StartupValues& values = context.values;
    const MainWindowFonts fonts = createViewerFonts(values.dpi);
    if (!fonts.normal || !fonts.bold || !fonts.underline) return 1;

    // The order is location check, update schedule, then instance guard, so a moved or uninstalled
    // viewer is refused before it claims the instance name.
    if (!passLocationStep(registry, messages, values)) return 1;
    if (!ensureUpdateSchedule(registry, context.clock().localTime())) return 1;
    // A result of 1 means another process already holds the "Karvelo" instance name; the start
    // test provokes it by holding the "Global\\Karvelo" mutex itself.
    if (context.helpers.SingleInstanceGuard("Karvelo") == 1) {
        showStartBox(messages, secondInstanceRefusal());
        return 1;
    }
    // The resolution warning only informs; the start goes on after it.
    if (const auto warning = resolutionWarning(values.dpi)) showStartBox(messages, *warning);

    // A hidden window that stays for the whole run, and the "loading" window until the main
    // window is shown.
    HWND hidden = CreateWindowExA(0, "STATIC", "Karvelo", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  instance, nullptr);
    HWND loading = showLoadingWindow(instance);
    if (!hidden || !loading) return 1;

    // A development build opens its to-do list first; "Programm beenden" there ends the
    // viewer once the list is written. The loading window, kept on top, steps aside meanwhile.
    ViewerToDoPrompts toDoPrompts(messages);
    const ToDoWindowPorts toDoPorts{files,
                                    context.clock(),
                                    toDoPrompts,
                                    std::string(kDevelopmentFolder),
                                    values.developmentBuild,
                                    fonts.normal,
                                    fonts.bold};
    // A true result means the user chose to end at the to-do list; the viewer then stops before
    // loading settings or writing anything to the temp folder.
    if (showToDoWindow(loading, false, toDoPorts)) {
        DestroyWindow(loading);
        DestroyWindow(hidden);
        return 0;
    }

    const std::string personal = context.helpers.PersonalFolder();
    if (!personal.empty()) files.createFolder(personal + "Karvelo_Daten\\");

    // Settings are read only after the to-do step, so a development run ended there never touches
    // them.
    context.loadSettings();
    ViewerSettings& settings = context.settings;
    // The uninstaller copy and the tips file are written before the start words are read.
    writeEmbeddedResource(files, resource::kUninstaller,
                          values.tempFolder + std::string(record::kUninstallerFile));
    writeTipsFile(files, values.tempFolder);

    // Arguments come from the runtime's __argv, skipping the program path; WinMain's command line
    // is not used.
    std::vector<std::string> args(__argv + 1, __argv + __argc);
    const StartWordAction word = decideStartWord(args, values);
    // The uninstall start word hands over to another process and ends at once, before any main
    // window exists.
    if (word.kind == StartWordAction::Kind::RunUninstaller) {
        context.shell().startProcess(word.program, word.arguments, word.workingFolder);
        DestroyWindow(loading);
        return 0;
    }
    Win32RestartWindow restartWindow;
    UpdateContext updateContext = context.updateContext();
    // A false result from the start-word handling ends the viewer normally, with exit code 0.
    if (!handleStartWords(updateContext, args, restartWindow)) {
        DestroyWindow(loading);
        DestroyWindow(hidden);
        return 0;
    }

    Win32MainWindow window;
    // The main window opens at the saved placement.
    if (!window.create(instance, fonts, settings.placement.left, settings.placement.top,
                       settings.placement.width, settings.placement.height,
                       values.developmentBuild)) {
        return 1;
    }
    markStartBeforeFirstSave(settings);

    Win32FileDialogs dialogs(window.handle());
    Win32SearchDialog searchDialog(window.handle(), window.alarmTable(), fonts.normal);
    // The commands hold references to the window, the dialogs and the other locals of this
    // function, which is why they are reset before those end.
    ViewerCommands& commands = context.commands.emplace(window, dialogs, searchDialog, messages,
                                                        registry, files, context.clock());
    Win32HelpSystem help;
    print::ViewerPrintPrompts printPrompts(messages, context.boxes());
    print::ViewerPrinting printing(window.handle(), commands.document(), fonts.normal, printPrompts,
                                   context.clock(), &help);
    // These callbacks capture printing by reference; that stays valid because the commands are
    // reset before printing goes out of scope.
    commands.print = [&printing](bool withRange) { printing.print(withRange); };
    commands.printPreview = [&printing] { printing.preview(); };
    connectCommands(window, commands);
    const auto measuring = makeSystemTextMeasuring();
    // The four entries are the about window, the change log, help and the to-do list; the change
    // log entry is also used after an update.
    commands.infoWindows = {
        [&] {
            showAboutWindow(window.handle(), {registry, context.shell(), *measuring,
                                              values.baseFontSize, fonts.normal, fonts.bold});
        },
        [&] {
            showChangeLog(window.handle(), 200, {files, values.tempFolder, fonts.normal});
        },
        [&] { openHelp(help); },
        [&] { showToDoWindow(window.handle(), true, toDoPorts); },
    };

    // Clicking an alarm number in the statistics shows that alarm in the main window.
    StatisticsWindow statistics({fonts.normal,
                                 fonts.bold,
                                 [&](std::string_view alarmNo) { commands.showAlarm(alarmNo); },
                                 {}});
    commands.showStatistics = [&] {
        // The statistics are passed as a function, so the window reads them when it needs them.
        statistics.show(window.handle(), [&] { return commands.shownStatistics(); });
    };
    Win32GoToDialog goToDialog(window.handle(), fonts.normal);
    commands.askGoTo = [&] { return goToDialog.run(); };
    commands.copyText = [&](const std::string& text) {
        win32::putTextOnClipboard(window.handle(), text);
    };
    CompareWindow comparison({fonts.normal,
                              fonts.bold,
                              [&](std::string_view alarmNo) { commands.showAlarm(alarmNo); },
                              [&](const CompareView& view) { commands.saveComparison(view); },
                              {}});
    commands.showComparison = [&](LogComparison compared) {
        comparison.show(window.handle(), std::move(compared));
    };

    commands.loadRecentLogs();
    // Another log: the open statistics show it, without a log they close; a comparison was
    // made with the log shown before, so it closes.
    commands.logChanged = [&] {
        comparison.close();
        if (!statistics.isOpen()) return;
        if (commands.logShown())
            statistics.refresh(commands.shownStatistics());
        else
            statistics.close();
    };

    // The network layer serves the update; without it the update item is disabled, but the
    // automatic query still runs and tells the developer why it cannot work.
    // The start-up window serves the update as its status window, so it stays (hidden).
    ViewerUpdateWin32 update(updateContext, fonts, loading);
    if (!context.update.networkStarted) window.enableMenuItem(MenuItem::ProgramUpdate, false);
    commands.update = [&] { return update.run(window.handle(), false); };
    // The automatic query runs before the main window is shown; a true result sets ending, so the
    // message loop never runs and the viewer goes straight to shutdown and the hand-off to setup.
    if (update.run(window.handle(), true)) commands.ending = true;

    ShowWindow(loading, SW_HIDE);
    ShowWindow(window.handle(), SW_SHOW);
    UpdateWindow(window.handle());
    // After an update the user may have asked for the change log.
    if (context.update.showChangeLog && !commands.ending) commands.infoWindows.changeLog();
    if (word.kind == StartWordAction::Kind::OpenFile && !commands.ending)
        commands.openFile(word.filePath);

    MSG msg;
    // The loop ends when a command sets ending, or when GetMessageA returns 0 for WM_QUIT or -1
    // for an error.
    while (!commands.ending && GetMessageA(&msg, nullptr, 0, 0) > 0) {
        // The handles are read again for each message, since those windows open and close while
        // the loop runs.
        const HWND beside[] = {statistics.handle(), comparison.handle()};
        // A message taken by the key handling is neither translated nor dispatched.
        if (window.translateKeys(msg, beside)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // Secondary windows close first; the placement is read while the main window still exists; the
    // hand-off follows the saved settings.
    closeHelpWindow(help);
    statistics.close();
    comparison.close();
    context.saveSettings(window.placement());
    handOffToSetup(updateContext);
    // The commands refer to the window and its dialogs, which end with this function.
    context.commands.reset();
    DestroyWindow(window.handle());
    DestroyWindow(loading);
    DestroyWindow(hidden);
    return 0;
}

}  // namespace
}  // namespace karvelo

// WinMain's command line and show flag are ignored; run() reads the arguments itself.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return karvelo::run(instance);
}
