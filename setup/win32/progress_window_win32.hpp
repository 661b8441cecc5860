#pragma once
// The installation's progress window (two smooth bars and a status line under a caption
// with the percentage) and its final question beside it, with the first intro picture.
#include <windows.h>

#include <functional>
#include <string_view>

#include "common/win32/window.hpp"
#include "setup/install_progress.hpp"
#include "setup/win32/bitmaps_win32.hpp"

namespace karvelo::setup {

class Win32ProgressWindow final : public InstallProgress {
  public:
    // `picture1` is the first intro picture as .bmp bytes (may be empty).
    Win32ProgressWindow(HWND owner, HFONT font, std::string_view picture1);

    bool open() override;
    void setCaption(std::string_view caption) override;
    void setStatus(std::string_view status) override;
    void setOverall(int percent) override;
    void setDetail(int percent) override;
    int askToStart(std::string_view text) override;

    HWND handle() const { return window_.handle(); }

    enum : int {
        kIdStatus = 1,
        kIdOverall = 101,
        kIdDetail = 102,
        kIdYes = 1401,
        kIdNo,
        kIdText,
        kIdImage
    };
    // Called with the question window once it is shown.
    std::function<void(HWND)> onQuestion;

  private:
    HWND owner_;
    HFONT font_;
    Bitmap smallPicture_;
    win32::Window window_;
};

// The question window with "Ja" and "Nein" at screen position `x`, `y`: returns 6 for "Ja",
// 7 for "Nein" (and for Esc, Alt+F4 and WM_CLOSE), 0 when it cannot be opened.
struct QuestionWindow {
    HWND owner = nullptr;
    int width = 270, height = 80;
    int x = 0, y = 0;
    std::string_view caption;
    std::string_view text;  // lines end in "\r"
    HBITMAP image = nullptr;
    bool topmost = true;
    std::function<void(HWND)> onShown;
};
int askQuestion(const QuestionWindow& question);

}  // namespace karvelo::setup
