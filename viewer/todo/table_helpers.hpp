#pragma once
// Decisions of the two table helpers shared by the change-log and to-do windows; the
// Win32 adapters feed them what the system reports.
#include <cstdint>

namespace karvelo {

// Scroll-bar state bits as GetScrollBarInfo reports them (STATE_SYSTEM_*).
inline constexpr std::uint32_t kScrollBarInvisible = 0x8000;
inline constexpr std::uint32_t kScrollBarOffscreen = 0x10000;

// The width of a table's vertical scroll bar from the state of the bar itself and the
// width of its arrow button: 0 when the bar is not shown.
int verticalScrollBarWidth(std::uint32_t barState, int arrowButtonWidth);

// Header notification codes that start dragging a column divider (HDN_BEGINTRACKA/W).
inline constexpr int kBeginTrackA = -306;
inline constexpr int kBeginTrackW = -326;

// What the guarded table's window procedure does with a message.
enum class HeaderGuard {
    PassOn,   // to the table's original procedure
    Answer0,  // answered 0, not passed on
    Answer1,  // answered 1: the divider does not move
};
// `notify` is true for WM_NOTIFY; `fromOwnHeader` when it comes from the table's header.
HeaderGuard headerDragGuard(bool notify, bool fromOwnHeader, int code);

}  // namespace karvelo
