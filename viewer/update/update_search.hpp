#pragma once
// The search window of the update query: it waits for "Start", asks the server for the setup
// file's header in a worker and counts down to its time limit, answering "abbrechen" at
// every pass.
#include <cstdint>
#include <string>
#include <string_view>

#include "viewer/update/http_client.hpp"
#include "viewer/update/update_windows.hpp"

namespace karvelo {

// What a search that found no header ends with instead.
inline constexpr std::string_view kSearchTimeOut = "TimeOut";
inline constexpr std::string_view kSearchCancelled = "TimeOut - break";
inline constexpr std::string_view kSearchNotStarted = "Abbruch vor Start";

inline constexpr int kSearchFrames = 13;

struct SearchLimits {
    std::uint32_t totalMs = 60000;  // the search gives up after this
    std::uint32_t stepMs = 150;     // each pass waits this long for the worker
    std::uint32_t eventMs = 10;     // and then for one window event
};

// The countdown line for the seconds left and its colours: green as "Start" left it, yellow
// below 21 seconds, red with white text below 11.
struct Countdown {
    std::string text;
    Rgb background;
    Rgb textColour;
};
Countdown countdownFor(int remainingSeconds);

// Opens the search window and runs it to its end. Returns the header the server sent, the
// empty text when none came (or no worker could be started), or one of the markers above.
std::string searchSetupFile(UpdateSearchWindow& window, HttpContext& http,
                            std::uintptr_t parentWindow, std::string_view programName,
                            std::string_view url, const SearchLimits& limits = {});

}  // namespace karvelo
