/*
 * Turns raw option values into the parameters the Win32 window helpers pass on. It clamps an
 * animation length, builds AnimateWindow flags from an effect number, and maps an alignment number
 * to a list-view column format. It also scales a point size by the screen's dpi, zeroes a scroll
 * bar's width when the bar is hidden, and decides whether a header notification is held back. Each
 * function stands alone, with no shared state and no call order.
 */
#include "common/window_rules.hpp"

#include <algorithm>
#include <cmath>

namespace karvelo {

int animationDuration(int durationMs) {
    return std::clamp(durationMs, kMinAnimationMs, kMaxAnimationMs);
}

std::optional<std::uint32_t> animationFlags(int effect, bool hiding) {
    // The array is indexed by effect number, so its order is the effect order: 0 blend, 1 centre,
    // 2 to 5 the four directions.
    static constexpr std::uint32_t kDirections[] = {
        kAnimateBlend,       kAnimateCenter,      kAnimateHorNegative,
        kAnimateHorPositive, kAnimateVerNegative, kAnimateVerPositive,
    };
    // This range check keeps the array read in bounds.
    if (effect < 0 || effect > 5) return std::nullopt;
    // For example, effect 2 while hiding gives 0x10000 | 0x2 = 0x10002.
    return (hiding ? kAnimateHide : kAnimateSlide) | kDirections[effect];
}

ColumnAlignment columnAlignment(int alignment) {
    switch (alignment) {
        // Input 1 gives Centre and input 2 gives Right, the opposite order of the enum's own
        // values.
        case 1:
            return ColumnAlignment::Centre;
        case 2:
            return ColumnAlignment::Right;
        default:
            return ColumnAlignment::Left;
    }
}

int scaledPointSize(int points, int dpi) {
    // For example, 8 points at 120 dpi scale by 0.8 to 6.4, which rounds to 6.
    const double scale = dpi > 0 ? 96.0 / dpi : 1.0;
    return static_cast<int>(std::lround(scale * points));
}

int verticalScrollBarWidth(std::uint32_t barState, int arrowButtonWidth) {
    // Either bit alone is enough to report no width.
    if (barState & (kScrollBarInvisible | kScrollBarOffscreen)) return 0;
    return arrowButtonWidth;
}

HeaderGuard headerDragGuard(bool notify, bool fromOwnHeader, int code) {
    if (!notify || !fromOwnHeader) return HeaderGuard::PassOn;
    // Both character sets: which one the header sends depends on how the table was made.
    switch (code) {
        case kBeginTrackA:
        case kBeginTrackW:
        case kDividerDoubleClickA:
        case kDividerDoubleClickW:
            return HeaderGuard::Answer1;
        default:
            return HeaderGuard::PassOn;
    }
}

}  // namespace karvelo
