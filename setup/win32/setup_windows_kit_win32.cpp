#include "setup/win32/setup_windows_kit_win32.hpp"

#include "common/win32/window_helpers.hpp"

namespace karvelo::setup {

bool createWindow(win32::Window& window, const win32::WindowClass& cls, const std::string& title,
                  DWORD style, int clientWidth, int clientHeight, HWND owner, int x, int y) {
    // Owned by the hidden main window, each window still gets its own task-bar button, so
    // that the user finds the setup program again behind other windows.
    constexpr DWORD kExStyle = WS_EX_CONTROLPARENT | WS_EX_APPWINDOW;
    WindowFrame frame = centredFrame(clientWidth, clientHeight, style, kExStyle);
    if (x >= 0 && y >= 0) {
        frame.x = x;
        frame.y = y;
    }
    return window.create(cls, {title.c_str(), style, WS_EX_CONTROLPARENT, frame.x, frame.y,
                               frame.width, frame.height, owner});
}

std::string fieldLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) out += '\n';
    }
    return out;
}

bool isCancelKey(const MSG& msg) {
    return (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) ||
           (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F4);
}

void pumpWaitingMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The program's own loop must still see it.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

}  // namespace karvelo::setup
