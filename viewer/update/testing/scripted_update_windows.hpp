#pragma once
// The update's windows answering as the test says and recording what the update showed.
#include <functional>
#include <string>
#include <vector>

#include "common/testing/fixed_clock.hpp"
#include "viewer/update/update_windows.hpp"

namespace karvelo::testing {

class ScriptedSearchWindow final : public UpdateSearchWindow {
  public:
    bool opens = true;
    bool startPressed = true;
    bool animation = true;
    int cancelAtEvent = -1;  // takeEvent reports "abbrechen" at this call (0-based)
    // Each event moves this clock on, so that a search passes its time limit quickly.
    FixedClock* clock = nullptr;
    std::uint32_t msPerEvent = 0;

    bool isOpen = false;
    bool searching = false;
    std::string title, topText;
    std::vector<int> frames;
    struct Shown {
        std::string text;
        Rgb background, textColour;
    };
    std::vector<Shown> countdowns;
    int events = 0;

    bool open(std::uintptr_t, std::string_view) override {
        isOpen = opens;
        return opens;
    }
    bool waitForStart() override { return startPressed; }
    void showSearching(std::string_view newTitle, std::string_view newTopText) override {
        searching = true;
        title = newTitle;
        topText = newTopText;
    }
    bool hasAnimation() const override { return animation; }
    void showFrame(int frame) override { frames.push_back(frame); }
    void showCountdown(std::string_view text, Rgb background, Rgb textColour) override {
        countdowns.push_back({std::string(text), background, textColour});
    }
    bool takeEvent(std::uint32_t) override {
        if (clock) clock->ticks += msPerEvent;
        return events++ == cancelAtEvent;
    }
    void close() override { isOpen = false; }
};

class ScriptedResultWindow final : public UpdateResultWindow {
  public:
    bool confirm = true;
    // The options the user leaves in the window; none keeps what it was opened with.
    std::optional<UpdateOptions> userOptions;
    std::function<void()> onRun;

    int runs = 0;
    UpdateFindings findings;
    UpdateOptions initial;

    bool run(std::uintptr_t, std::string_view, bool, const UpdateFindings& shown,
             UpdateOptions& options) override {
        ++runs;
        findings = shown;
        initial = options;
        if (userOptions) options = *userOptions;
        if (onRun) onRun();
        return confirm;
    }
};

class RecordingStatusWindow final : public UpdateStatusWindow {
  public:
    std::vector<std::string> calls;
    void show(std::uintptr_t) override { calls.push_back("show"); }
    void hide(std::uintptr_t) override { calls.push_back("hide"); }
};

class ScriptedRestartWindow final : public RestartWindow {
  public:
    bool opens = true;
    int runs = 0;
    bool run() override {
        ++runs;
        return opens;
    }
};

}  // namespace karvelo::testing
