/*
 * Binds Win32 windows to Window objects. Classes registered here use Window::procedure, which
 * finds the object in GWLP_USERDATA and passes each message to its handler in handlers_. When
 * there is no handler, or the handler returns nothing, DefWindowProcA handles the message. create
 * publishes the object through the thread-local creating pointer so that the first message
 * attaches it, and WM_NCDESTROY or the destructor detaches it again.
 */
#include "common/win32/window.hpp"

#include <algorithm>
#include <mutex>

namespace karvelo::win32 {
namespace {

// The window being created on this thread: messages arrive before WM_NCCREATE (for
// example WM_GETMINMAXINFO, which limits the first size), so the object is attached at the
// first message rather than at WM_NCCREATE.
thread_local Window* creating = nullptr;

}  // namespace

bool registerWindowClass(const WindowClass& cls) {
    // Serialising the check and the registration keeps two threads from registering the same name
    // at once.
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    // A class that already exists counts as success, and the settings it was first registered with
    // stay in force.
    if (GetClassInfoExA(instance, cls.name, &existing)) return true;

    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Window::procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hIcon = cls.icon ? LoadIconA(instance, MAKEINTRESOURCEA(cls.icon)) : nullptr;
    wc.hbrBackground =
        cls.buttonFace ? GetSysColorBrush(COLOR_BTNFACE) : CreateSolidBrush(cls.background);
    wc.lpszClassName = cls.name;
    if (RegisterClassExA(&wc)) return true;
    // Only a brush made here is deleted; the system colour brush must not be. After a successful
    // registration the class keeps the brush.
    if (!cls.buttonFace) DeleteObject(wc.hbrBackground);
    return false;
}

Window::~Window() {
    if (!handle_) return;
    // Detach first: the object is going, so the window's last messages get default handling.
    SetWindowLongPtrA(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
    handle_ = nullptr;
}

bool Window::create(const WindowClass& cls, const WindowDef& desc) {
    if (handle_ || !registerWindowClass(cls)) return false;
    // Saving and restoring the outer pointer lets a handler create another Window during this
    // CreateWindowExA without losing the first.
    Window* const outer = creating;
    creating = this;
    const HWND window =
        CreateWindowExA(desc.exStyle, cls.name, desc.title, desc.style, desc.x, desc.y, desc.width,
                        desc.height, desc.parent, desc.menu, GetModuleHandleA(nullptr), this);
    creating = outer;
    // The procedure may have attached a handle during a creation that then failed; clearing it
    // lets create be called again.
    if (!window) handle_ = nullptr;
    return window != nullptr;
}

void Window::destroy() {
    if (handle_) DestroyWindow(handle_);
}

Window* Window::from(HWND window) {
    if (!window) return nullptr;
    // Only windows that run this procedure hold a Window pointer in their user data, so other
    // windows yield null.
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)) != procedure)
        return nullptr;
    return reinterpret_cast<Window*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

LRESULT CALLBACK Window::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Attaching only while the creating object has no handle yet keeps a second window's messages
    // from claiming an object that is already bound.
    if (!self && creating && !creating->handle_) {
        self = creating;
        self->handle_ = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    if (!self) return DefWindowProcA(window, message, wParam, lParam);
    std::optional<LRESULT> result;
    if (const auto found = self->handlers_.find(message);
        found != self->handlers_.end() && found->second) {
        result = found->second(wParam, lParam);
    }
    // Detaching happens after the handler, so a WM_NCDESTROY handler still reaches the object.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        self->handle_ = nullptr;
    }
    return result ? *result : DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace karvelo::win32

namespace karvelo::win32 {

std::string windowText(HWND window) {
    const int length = GetWindowTextLengthA(window);
    if (length <= 0) return {};
    // The extra character is room for the terminator that GetWindowTextA writes; afterwards the
    // string is trimmed to what was actually copied, which may be less.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
}

}  // namespace karvelo::win32
