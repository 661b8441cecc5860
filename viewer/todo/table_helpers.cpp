#include "viewer/todo/table_helpers.hpp"

namespace karvelo {

int verticalScrollBarWidth(std::uint32_t barState, int arrowButtonWidth) {
    if (barState & (kScrollBarInvisible | kScrollBarOffscreen)) return 0;
    return arrowButtonWidth;
}

HeaderGuard headerDragGuard(bool notify, bool fromOwnHeader, int code) {
    if (!notify) return HeaderGuard::PassOn;
    // Both character sets: which one the header sends depends on how the table was made.
    if (fromOwnHeader && (code == kBeginTrackW || code == kBeginTrackA))
        return HeaderGuard::Answer1;
    return HeaderGuard::Answer0;
}

}  // namespace karvelo
