/*
 * Builds the process-wide helpers over the moved-in ports and keeps `settings` in step with the
 * registry. The constructor takes ownership of the ports first, then builds `registry`, `helpers`
 * and `messages` over references into them. `computeStartupValues` has to run before
 * `loadSettings`, `saveSettings` and `updateContext`, because those read `values`.
 */
#include "viewer/app/viewer_context.hpp"

#include <utility>

namespace karvelo {

// Members are built in declaration order. `ports_` and `error` come before the helpers, so the
// dereferenced ports and the error sink already exist when `registry` and `helpers` take them.
ViewerContext::ViewerContext(ViewerPorts ports)
    : ports_(std::move(ports)),
      registry(*ports_.store, error),
      helpers(*ports_.shell, *ports_.files, *ports_.clock, error),
      messages(*ports_.boxes) {}

void ViewerContext::computeStartupValues(int desktopWidth, int desktopHeight) {
    values = makeStartupValues(shell().modulePath(), shell().temporaryFolder(), desktopWidth,
                               desktopHeight, helpers.ScreenDpi());
}

void ViewerContext::loadSettings() {
    settings = karvelo::loadSettings(registry, values.desktopWidth, values.desktopHeight);
}

bool ViewerContext::writeOption(std::size_t word, std::size_t flag, bool value) {
    // `at` throws for a word index outside `options`. The change lands in memory first, so the
    // whole save at the end of the run writes it again.
    settings.options.at(word).set(flag, value);
    // Only this one word is written, so the other option words in the registry are left as they
    // are.
    return writeOptionsWord(registry, settings, word);
}

bool ViewerContext::saveSettings(const WindowPlacement& window) {
    return karvelo::saveSettings(registry, messages, settings, window, files(), values.tempFolder);
}

UpdateContext ViewerContext::updateContext() {
    return {registry,
            helpers,
            shell(),
            files(),
            clock(),
            boxes(),
            [this](std::string_view text) { messages.abort(text); },
            values.programFolder,
            values.tempFolder,
            values.developmentBuild,
            [this] { return settings.options[0][ViewerSettings::kUpdateScheduleFlag]; },
            [this](bool on) { writeOption(0, ViewerSettings::kUpdateScheduleFlag, on); },
            update};
}

}  // namespace karvelo
