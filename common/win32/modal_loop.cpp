#include "common/win32/modal_loop.hpp"

namespace karvelo::win32 {

ModalEnd runModalLoop(HWND window, const std::function<bool()>& done, const ModalHooks& hooks) {
    for (;;) {
        if (done && done()) return ModalEnd::Done;
        if (!IsWindow(window)) return ModalEnd::WindowGone;
        MSG msg;
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) {
            // The outer loop must see the quit as well, or the program would not end.
            PostQuitMessage(got == 0 ? static_cast<int>(msg.wParam) : 0);
            return ModalEnd::Quit;
        }
        const bool handled =
            hooks.before ? hooks.before(msg) : IsDialogMessageA(window, &msg) != FALSE;
        if (!handled) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (hooks.after && IsWindow(window)) hooks.after();
    }
}

}  // namespace karvelo::win32
