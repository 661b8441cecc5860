#pragma once
// The operations through which a download drives its progress window. The window keeps
// only what it shows; the download keeps its state.
#include <cstdint>
#include <string_view>

namespace karvelo {

class DownloadProgress {
  public:
    virtual ~DownloadProgress() = default;
    // Opens the window, owned by `parentWindow`; false when it cannot be opened.
    virtual bool openProgressWindow(std::uintptr_t parentWindow, int fontSlot,
                                    std::int64_t contentLength, std::string_view host,
                                    std::string_view counterText) = 0;
    // True when "Start" was pressed, false when the window was closed.
    virtual bool waitForStart() = 0;
    // The data phase begins: the animation starts again at its first frame.
    virtual void resetAnimation() = 0;
    virtual void showTransferProgress(std::int64_t total) = 0;
    virtual void advanceAnimation() = 0;
    // A receive stalled; returns when the user has acknowledged or closed the window.
    virtual void showDisturbance() = 0;
    // Takes one window event without waiting; true when the window was closed by it.
    virtual bool takeEventClosed() = 0;
    virtual void showCompletion(std::int64_t cappedTotal, std::uint32_t transferMs,
                                std::int64_t contentLength) = 0;
    // True when "Installieren" was pressed; false on "Abbruch", closing or the time-out.
    virtual bool waitForInstall() = 0;
    virtual void showSaving(std::int64_t contentLength) = 0;
    // True when "Abbruch" was pressed.
    virtual bool showSavingProgress(std::int64_t written) = 0;
    virtual void closeProgressWindow() = 0;
};

}  // namespace karvelo
