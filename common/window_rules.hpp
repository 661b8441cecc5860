#pragma once
// Argument rules of the shared window helpers, kept apart from the Win32 calls so that they
// can be checked without a window.
#include <cstdint>
#include <optional>

namespace karvelo {

// An animation plays at least this long and at most this long.
inline constexpr int kMinAnimationMs = 100;
inline constexpr int kMaxAnimationMs = 2000;

// The duration an animation really plays for the asked one.
int animationDuration(int durationMs);

// Animation flags with the values AnimateWindow expects (checked against <windows.h> in the
// Win32 adapter).
enum AnimationFlag : std::uint32_t {
    kAnimateHorPositive = 0x1,
    kAnimateHorNegative = 0x2,
    kAnimateVerPositive = 0x4,
    kAnimateVerNegative = 0x8,
    kAnimateCenter = 0x10,
    kAnimateHide = 0x10000,
    kAnimateSlide = 0x40000,
    kAnimateBlend = 0x80000,
};

// The flags of effect 0 (fade) to 5 for hiding or showing a window; nothing for any other
// effect, which means "without animation".
std::optional<std::uint32_t> animationFlags(int effect, bool hiding);

// Column text alignment with the format values of a list-view column (LVCFMT_*).
enum class ColumnAlignment : int { Left = 0, Right = 1, Centre = 2 };

// 0 = left, 1 = centred, 2 = right; any other value is left.
ColumnAlignment columnAlignment(int alignment);

// A font size in points for a screen of `dpi`: scaled by 96 / dpi (1.0 when the dpi is not
// positive) and taken to the nearest whole point.
int scaledPointSize(int points, int dpi);

}  // namespace karvelo
