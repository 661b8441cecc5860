#pragma once
// The download progress window: what is fetched and from where, a progress bar with
// percentage and size, a small animation and the buttons through which the user starts the
// transfer, confirms the installation or cancels. The download drives it; each wait runs the
// window's events inside the call.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "common/clock.hpp"
#include "common/file_system.hpp"
#include "common/resources.hpp"
#include "common/win32/window.hpp"
#include "viewer/update/download_progress.hpp"
#include "viewer/update/win32/update_pictures_win32.hpp"

namespace karvelo {

struct ProgressWindowPorts {
    FileSystem& files;
    // The tick counter paces the animation and the wait for "Installieren".
    Clock& clock;
    std::string tempFolder;  // ends in "\"; the fallback picture lies there during a download
    // The viewer's font of a slot (1 to 3); null for the system's dialog font.
    std::function<HFONT(int slot)> font;
    // Takes the update status window off the top and hides it, when there is one.
    std::function<void()> hideStatusWindow;
    // For GUI tests and screenshots: called once the window is shown.
    std::function<void(HWND)> shown;
    // The resource of the first of the six animation frames.
    int firstFrame = resource::kProgressFrame0;
};

enum ProgressControl : int {
    kIdProgressText = 1201,
    kIdProgressSize,
    kIdProgressHost,
    kIdProgressCounter,
    kIdProgressBar,
    kIdProgressStart,  // "Start", later "Abbruch" when disturbed and "Installieren"
    kIdProgressCancel,
    kIdProgressNotice,
    kIdProgressCountdown,
    kIdProgressPicture,
};

class Win32ProgressWindow final : public DownloadProgress {
  public:
    explicit Win32ProgressWindow(ProgressWindowPorts ports) : ports_(std::move(ports)) {}
    ~Win32ProgressWindow() override { closeProgressWindow(); }

    bool openProgressWindow(std::uintptr_t parentWindow, int fontSlot, std::int64_t contentLength,
                            std::string_view host, std::string_view counterText) override;
    bool waitForStart() override;
    void resetAnimation() override;
    void showTransferProgress(std::int64_t total) override;
    void advanceAnimation() override;
    void showDisturbance() override;
    bool takeEventClosed() override;
    void showCompletion(std::int64_t cappedTotal, std::uint32_t transferMs,
                        std::int64_t contentLength) override;
    bool waitForInstall() override;
    void showSaving(std::int64_t contentLength) override;
    bool showSavingProgress(std::int64_t written) override;
    void closeProgressWindow() override;

    HWND handle() const { return window_.handle(); }
    // True while the six animation frames are shown; false when a still picture stands in.
    bool animated() const { return !frames_.empty(); }

  private:
    // Handles the waiting events; with `waitMs`, first waits up to that long for one.
    void pumpEvents(DWORD waitMs);
    HWND control(int id) const { return GetDlgItem(window_.handle(), id); }
    void setText(int id, const std::string& text);
    void showFrame(int frame);
    void setBar(std::int64_t position, std::int64_t maximum, COLORREF colour);
    void moveControl(int id, int x);

    ProgressWindowPorts ports_;
    win32::Window window_;
    std::vector<win32::Bitmap> frames_;
    win32::Bitmap still_;  // without the frames: the first picture of the fallback GIF
    std::int64_t contentLength_ = 0;
    std::int64_t lastPercent_ = 0;
    int frame_ = 0;
    std::uint32_t lastStep_ = 0;
    bool running_ = false;  // the title says the download runs
    // What the events brought since the last look.
    bool closed_ = false;
    bool startPressed_ = false;
    bool cancelPressed_ = false;
};

}  // namespace karvelo
