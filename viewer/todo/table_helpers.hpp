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
