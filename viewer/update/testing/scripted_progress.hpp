/*
 * Stands in for the download's progress window. Public fields set before the run choose each
 * answer. Calls that matter to the flow are appended to calls in order, beside the host, counter
 * text and totals they were given.
 */
#pragma once
// A progress window that answers as the test says and records what the download showed.
#include <functional>
#include <string>
#include <vector>

#include "viewer/update/download_progress.hpp"

namespace karvelo::testing {

class ScriptedProgress final : public DownloadProgress {
  public:
    bool opens = true;
    bool startPressed = true;
    // takeEventClosed counts its calls from 0, so with 2 only the third call reports the window
    // closed; -1 never matches.
    int closedAtEvent = -1;  // takeEventClosed reports the window closed at this call (0-based)
    bool installPressed = true;
    int abortAtSaveStep = -1;  // showSavingProgress reports "Abbruch" at this call (0-based)
    std::function<void()> onStart;

    bool open = false;
    std::string counterText;
    std::string host;
    std::int64_t lastTotal = 0;
    // Stays -1 until showCompletion runs, which tells a test whether completion was reached.
    std::int64_t completionTotal = -1;
    std::vector<std::string> calls;

    bool openProgressWindow(std::uintptr_t, int, std::int64_t, std::string_view hostName,
                            std::string_view counter) override {
        calls.push_back("open");
        host = hostName;
        counterText = counter;
        open = opens;
        return opens;
    }
    bool waitForStart() override {
        calls.push_back("start");
        // Runs before the answer is returned, so a test can act while the download waits for the
        // start.
        if (onStart) onStart();
        return startPressed;
    }
    void resetAnimation() override { calls.push_back("reset"); }
    void showTransferProgress(std::int64_t total) override { lastTotal = total; }
    void advanceAnimation() override {}
    void showDisturbance() override { calls.push_back("disturbance"); }
    bool takeEventClosed() override { return events_++ == closedAtEvent; }
    void showCompletion(std::int64_t cappedTotal, std::uint32_t, std::int64_t) override {
        calls.push_back("completion");
        completionTotal = cappedTotal;
    }
    bool waitForInstall() override {
        calls.push_back("install");
        return installPressed;
    }
    void showSaving(std::int64_t) override { calls.push_back("saving"); }
    // Counts like takeEventClosed: with abortAtSaveStep 0, only the first call aborts.
    bool showSavingProgress(std::int64_t) override { return saveSteps_++ == abortAtSaveStep; }
    void closeProgressWindow() override {
        calls.push_back("close");
        open = false;
    }

  private:
    int events_ = 0;
    int saveSteps_ = 0;
};

}  // namespace karvelo::testing
