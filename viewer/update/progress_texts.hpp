#pragma once
// The texts and figures of the download progress window, apart from the window.
#include <cstdint>
#include <optional>
#include <string>

namespace karvelo {

// How long the window waits for "Installieren" before it gives up.
inline constexpr std::uint32_t kInstallWaitMs = 120000;
// One step of the saving bar.
inline constexpr std::int64_t kSavingBarStep = 262144;

// "Download zu <percent>% abgeschlossen".
std::string progressText(std::int64_t percent);

// The size row: whole kilobytes when the file is larger than 1024 bytes, else bytes.
std::string sizeRowText(std::int64_t contentLength, std::int64_t total);

// The percentage to show for `total` received, when it is more than one point above the
// last shown one; nothing otherwise (and for an unknown length).
std::optional<std::int64_t> nextPercentage(std::int64_t total, std::int64_t contentLength,
                                           std::int64_t lastShown);

// The text after the transfer: percentage, the time in seconds with one decimal and the rate
// in whole kilobytes a second (each division truncated); a time of 0 ms counts as 1 ms.
std::string completionText(std::int64_t cappedTotal, std::uint32_t transferMs,
                           std::int64_t contentLength);

// The seconds a countdown shows after `elapsedMs` of a wait of `limitMs` (the wait for
// "Installieren" unless another is named): the seconds left, a started second counted
// whole, so that a wait of 120 s shows 120 for its whole first second; 0 once it is over.
int secondsLeft(std::uint32_t elapsedMs, std::uint32_t limitMs = kInstallWaitMs);
// "<seconds> s".
std::string countdownText(int seconds);

// The saving bar counts steps of 256 kB.
int savingBarSteps(std::int64_t bytes);

}  // namespace karvelo
