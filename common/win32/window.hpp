#pragma once
// A window of ours: its class is registered once per process, the object is found from the
// handle, and what happens on a message is a std::function set by the window's owner.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

namespace karvelo::win32 {

// A handler's answer to a message; nothing means "let the default window procedure handle it".
using Answer = std::optional<LRESULT>;

struct WindowClass {
    const char* name;
    COLORREF background = RGB(255, 255, 255);
    bool buttonFace = false;  // the system's button-face colour instead of `background`
    int icon = 0;             // icon resource of the program; 0 for none
};

// Registers the class the first time it is asked for; later calls find it registered. The
// background brush is made at that one registration and belongs to the class for the rest
// of the process.
bool registerWindowClass(const WindowClass& cls);

struct WindowDef {
    const char* title = "";
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, width = CW_USEDEFAULT, height = CW_USEDEFAULT;
    HWND parent = nullptr;  // parent or owner
    HMENU menu = nullptr;   // menu, or a child's control number
};

class Window {
  public:
    using Handler = std::function<Answer(WPARAM, LPARAM)>;

    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    // Destroys the window if it is still there; no handler runs after that.
    virtual ~Window();

    bool create(const WindowClass& cls, const WindowDef& desc);
    HWND handle() const { return handle_; }
    // Sets the handler of one message (replacing an earlier one).
    void on(UINT message, Handler handler) { handlers_[message] = std::move(handler); }
    // Destroys the window now (the WM_DESTROY handler runs).
    void destroy();

    // The object behind a window made by create(); null for any other window.
    static Window* from(HWND window);

  private:
    friend bool registerWindowClass(const WindowClass& cls);
    static LRESULT CALLBACK procedure(HWND, UINT, WPARAM, LPARAM);
    HWND handle_ = nullptr;
    std::unordered_map<UINT, Handler> handlers_;
};

// The text of a window or control.
std::string windowText(HWND window);

}  // namespace karvelo::win32
