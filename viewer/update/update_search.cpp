/*
 * Runs the search window through to its end: once the window is open and the user has pressed
 * Start, a HeaderQuery fetches the setup file's header in a worker. Each pass of the loop waits a
 * step for that worker, shows the next frame, redraws the countdown and takes one window event.
 * The query's answer, a time-out or a cancel decides the returned text. The window is closed on
 * every path on which it was opened.
 */
#include "viewer/update/update_search.hpp"

#include "viewer/update/progress_texts.hpp"

namespace karvelo {
namespace {

constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

}  // namespace

// From 21 seconds up the line is green with black text. For example, 15 gives yellow with black
// text and 10 gives red with white text.
Countdown countdownFor(int remainingSeconds) {
    Countdown countdown{"Timeout: " + std::to_string(remainingSeconds) + " Sekunden", kGreen,
                        kBlack};
    if (remainingSeconds < 11) {
        countdown.background = kRed;
        countdown.textColour = kWhite;
    } else if (remainingSeconds < 21) {
        countdown.background = kYellow;
    }
    return countdown;
}

std::string searchSetupFile(UpdateSearchWindow& window, HttpContext& http,
                            std::uintptr_t parentWindow, std::string_view programName,
                            std::string_view url, const SearchLimits& limits) {
    // A window that cannot be opened leaves the user nothing to start: the query ends as if
    // it had been cancelled before the start.
    if (!window.open(parentWindow, programName)) return std::string(kSearchNotStarted);
    if (!window.waitForStart()) {
        window.close();
        return std::string(kSearchNotStarted);
    }
    window.showSearching(std::string(programName) + " Setupdatei wird gesucht ...",
                         "Bitte warten, die Suche läuft ...");

    std::string result;
    {
        HeaderQuery query(http);
        // When no worker starts, the loop is skipped and the empty result is returned.
        if (query.start(url, limits.totalMs)) {
            const std::uint32_t start = http.clock.tickCount();
            const bool animated = window.hasAnimation();
            int frame = 0;
            for (bool last = false; !last;) {
                const bool ended = query.wait(limits.stepMs);
                if (ended) {
                    last = true;
                    result = query.result();
                }
                const std::uint32_t elapsed = http.clock.tickCount() - start;
                // This check comes after the query's answer, so an answer that arrives past the
                // limit is replaced by kSearchTimeOut. A cancel in the same pass replaces either
                // one.
                if (elapsed > limits.totalMs) {
                    query.stop();
                    result = kSearchTimeOut;
                    last = true;
                }
                if (animated) {
                    window.showFrame(frame);
                    // Frames run from 0 to 12 and then start again at 0.
                    frame = (frame + 1) % kSearchFrames;
                }
                const Countdown countdown = countdownFor(secondsLeft(elapsed, limits.totalMs));
                window.showCountdown(countdown.text, countdown.background, countdown.textColour);
                if (window.takeEvent(limits.eventMs)) {
                    query.stop();
                    result = kSearchCancelled;
                    last = true;
                }
            }
        }
        // The query's worker has ended when it goes out of scope, before the window closes.
    }
    window.close();
    return result;
}

}  // namespace karvelo
