#include "viewer/todo/table_helpers.hpp"

namespace karvelo {

int verticalScrollBarWidth(std::uint32_t barState, int arrowButtonWidth) {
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
