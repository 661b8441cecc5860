/*
 * Builds the German texts and figures of the download progress window as plain functions with no
 * shared state: a percentage, the size row, the text after the transfer with time and rate, the
 * countdown seconds and the saving bar steps. completionText reuses progressText and percentOf.
 */
#include "viewer/update/progress_texts.hpp"

#include <algorithm>
#include <limits>

namespace karvelo {

std::string progressText(std::int64_t percent) {
    return "Download zu " + std::to_string(percent) + "% abgeschlossen";
}

std::string sizeRowText(std::int64_t contentLength, std::int64_t total) {
    // The comparison is strict, so 1024 bytes still shows in bytes and 1025 becomes "1 kB". Both
    // figures are truncated to whole kilobytes.
    if (contentLength > 1024) {
        return std::to_string(contentLength / 1024) +
               " kB / geladen: " + std::to_string(total / 1024) + " kB";
    }
    return std::to_string(contentLength) + " Byte / geladen: " + std::to_string(total) + " Byte";
}

namespace {
// Counted in 64 bits: a file above 21 MB would overflow total x 100 in 32 bits.
std::int64_t percentOf(std::int64_t part, std::int64_t whole) {
    // A length of zero or less gives 0 rather than dividing by it. Nothing caps the result, so 150
    // of 100 gives 150.
    return whole > 0 ? part * 100 / whole : 0;
}
}  // namespace

std::optional<std::int64_t> nextPercentage(std::int64_t total, std::int64_t contentLength,
                                           std::int64_t lastShown) {
    const std::int64_t percent = percentOf(total, contentLength);
    // A new value needs at least two points over the last one: after 0, 1% gives nothing and 2% is
    // shown.
    if (contentLength <= 0 || percent - lastShown <= 1) return std::nullopt;
    return percent;
}

std::string completionText(std::int64_t cappedTotal, std::uint32_t transferMs,
                           std::int64_t contentLength) {
    const std::int64_t ms = std::max<std::uint32_t>(transferMs, 1);
    // Tenths of a second, rounded to the nearest.
    const std::int64_t tenths = (ms + 50) / 100;
    // The rate divides by the milliseconds first, so it is truncated twice. For 831488 bytes in
    // 4000 ms: 207, times 1000, divided by 1024 gives 202. It uses the full length, not
    // cappedTotal.
    const std::int64_t rate = contentLength / ms * 1000 / 1024;
    return progressText(percentOf(cappedTotal, contentLength)) + " in " +
           std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " Sekunden (" +
           std::to_string(rate) + " kB/sek)";
}

int secondsLeft(std::uint32_t elapsedMs, std::uint32_t limitMs) {
    if (elapsedMs >= limitMs) return 0;
    // Adding 999 rounds up. Widening to 64 bits keeps the sum from wrapping near the top of
    // uint32. For an elapsed time of 1000 ms: (120000 - 1000 + 999) / 1000 = 119.
    return static_cast<int>((std::uint64_t{limitMs} - elapsedMs + 999) / 1000);
}

std::string countdownText(int seconds) {
    return std::to_string(seconds) + " s";
}

int savingBarSteps(std::int64_t bytes) {
    // A negative count gives 0 and a huge count stops at the int maximum.
    return static_cast<int>(
        std::clamp<std::int64_t>(bytes / kSavingBarStep, 0, std::numeric_limits<int>::max()));
}

}  // namespace karvelo
