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

// Scroll-bar state bits as GetScrollBarInfo reports them (STATE_SYSTEM_*).
inline constexpr std::uint32_t kScrollBarInvisible = 0x8000;
inline constexpr std::uint32_t kScrollBarOffscreen = 0x10000;

// The width of a table's vertical scroll bar from the state of the bar itself and the
// width of its arrow button: 0 when the bar is not shown.
int verticalScrollBarWidth(std::uint32_t barState, int arrowButtonWidth);

// Header notification codes that start dragging a column divider (HDN_BEGINTRACKA/W) and
// that fit a column to its contents on a double click on a divider (HDN_DIVIDERDBLCLICKA/W).
inline constexpr int kBeginTrackA = -306;
inline constexpr int kBeginTrackW = -326;
inline constexpr int kDividerDoubleClickA = -305;
inline constexpr int kDividerDoubleClickW = -325;

// What the guarded table's window procedure does with a message.
enum class HeaderGuard {
    PassOn,   // to the table's original procedure
    Answer1,  // answered 1, not passed on: the divider does not move
};
// `notify` is true for WM_NOTIFY; `fromOwnHeader` when it comes from the table's header.
// Only the divider drag and the divider double click are held back: every other header
// notification (width changes above all) must reach the table, or it draws its rows with
// widths it never learned.
HeaderGuard headerDragGuard(bool notify, bool fromOwnHeader, int code);

}  // namespace karvelo
