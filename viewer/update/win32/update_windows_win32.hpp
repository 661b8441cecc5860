#pragma once
// The Win32 windows of the update query: the search window, the result window, the status
// window and the progress window of an automatic restart.
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/win32/controls.hpp"
#include "common/win32/gdi.hpp"
#include "common/win32/window.hpp"
#include "viewer/update/update_windows.hpp"

namespace karvelo {

using FrameBitmap = win32::GdiObject<HBITMAP>;

// Makes the search animation's thirteen frames (200 x 40) drawn over `background`; empty
// when the pictures are incomplete, and the window then shows none.
using SearchFrameSource = std::function<std::vector<FrameBitmap>(COLORREF background)>;

// The frames from the viewer's own pictures (its resources).
std::vector<FrameBitmap> searchFramesFromResources(COLORREF background);

class Win32UpdateSearchWindow final : public UpdateSearchWindow {
  public:
    // `font` is font 1 of the viewer, `buttonFont` font 2.
    Win32UpdateSearchWindow(HFONT font, HFONT buttonFont,
                            SearchFrameSource frames = searchFramesFromResources)
        : font_(font), buttonFont_(buttonFont), frameSource_(std::move(frames)) {}
    ~Win32UpdateSearchWindow() override { close(); }

    bool open(std::uintptr_t parentWindow, std::string_view programName) override;
    bool waitForStart() override;
    void showSearching(std::string_view title, std::string_view topText) override;
    bool hasAnimation() const override { return !frames_.empty(); }
    void showFrame(int frame) override;
    void showCountdown(std::string_view text, Rgb background, Rgb textColour) override;
    // Handles every event that arrives within `ms` (waiting no longer once one has come).
    bool takeEvent(std::uint32_t ms) override;
    void close() override;

    // Control numbers, for tests; the controls lie in containers, so `control` finds them.
    enum : int { kIdTopText = 1201, kIdAnimation, kIdAdvice, kIdCountdown, kIdStart, kIdCancel };
    HWND handle() const { return window_.handle(); }
    HWND control(int id) const;
    // Called with the window once it is shown.
    std::function<void(HWND)> onShown;

  private:
    enum class Press { None, Start, Cancel };
    bool createLayout();
    void setColours(int id, std::optional<COLORREF> text, COLORREF background);
    // True for a message the window took itself (Esc, Alt+F4, the dialog keys).
    bool dispatchFiltered(MSG& msg);
    void pressed(Press press);

    HFONT font_, buttonFont_;
    SearchFrameSource frameSource_;
    HWND parent_ = nullptr;
    Press press_ = Press::None;
    bool cancelled_ = false;
    std::vector<FrameBitmap> frames_;
    win32::ControlColours colours_{std::nullopt};
    // Last, so the windows go before the colours and pictures they use.
    std::vector<std::unique_ptr<win32::Window>> panels_;
    win32::Window window_;
};

class Win32UpdateResultWindow final : public UpdateResultWindow {
  public:
    Win32UpdateResultWindow(HFONT font, HFONT buttonFont) : font_(font), buttonFont_(buttonFont) {}
    bool run(std::uintptr_t parentWindow, std::string_view programName, bool disableParent,
             const UpdateFindings& findings, UpdateOptions& options) override;

    enum : int {
        kIdServerDate = 1301,
        kIdServerSize,
        kIdSetupDate,
        kIdVersionDate,
        kIdVersion,
        kIdAdvice,
        kIdUrl,
        kIdAutoQuery,
        kIdInterval,
        kIdIntervalSpin,
        kIdOk,
        kIdCancel,
    };
    // Called with the window once it is shown.
    std::function<void(HWND)> onShown;

  private:
    HFONT font_, buttonFont_;
};

class Win32UpdateStatusWindow final : public UpdateStatusWindow {
  public:
    // `startWindow` is the viewer's caption-only start-up window when it still exists; without
    // it the status window makes a window of its own.
    explicit Win32UpdateStatusWindow(HWND startWindow = nullptr) : window_(startWindow) {}
    void show(std::uintptr_t parentWindow) override;
    void hide(std::uintptr_t parentWindow) override;
    HWND handle() const { return window_; }

  private:
    HWND window_;
    win32::Window own_;
};

class Win32RestartWindow final : public RestartWindow {
  public:
    bool run() override;
    enum : int { kIdProgress = 1401 };
    // Called with the window once it is shown.
    std::function<void(HWND)> onShown;
};

}  // namespace karvelo
