#pragma once
// The event loop of a modal secondary window, run inside the handler that opened it.
#include <windows.h>

#include <functional>

namespace karvelo::win32 {

enum class ModalEnd {
    Done,        // the window said it is done
    WindowGone,  // the window was destroyed (Alt+F4, WM_CLOSE, its owner went)
    Quit,        // WM_QUIT arrived; it is posted again for the outer loop
};

struct ModalHooks {
    // Sees each message first; true when it handled the message itself.
    std::function<bool(MSG&)> before;
    // Runs after each message.
    std::function<void()> after;
};

// Runs the thread's messages until `done()` is true, `window` no longer exists or WM_QUIT
// arrives. Without a `before` hook, the window's keyboard navigation (IsDialogMessage)
// applies. The window is left as it is; the caller destroys it.
ModalEnd runModalLoop(HWND window, const std::function<bool()>& done, const ModalHooks& hooks = {});

}  // namespace karvelo::win32
