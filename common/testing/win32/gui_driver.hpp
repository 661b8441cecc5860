#pragma once
// Driving real windows in GUI tests: steps run a little apart from whichever event loop runs
// then (a modal window's own included), and the ways a user ends a window.
#include <windows.h>

#include <atomic>
#include <deque>
#include <functional>
#include <initializer_list>
#include <thread>
#include <vector>

namespace karvelo::testing {

using Step = std::function<void()>;

// Runs `steps` one after another, `ms` apart, so that the messages each step posts are
// handled before the next one. Steps still waiting are dropped first: one timer at a time,
// as a timer left from earlier steps would run the new ones twice as fast.
void runSteps(std::deque<Step> steps, UINT ms = 40);
// Adds steps after those still waiting (and starts the timer when none runs).
void addSteps(std::initializer_list<Step> steps, UINT ms = 30);
// Runs `step` once, `ms` from now.
void later(Step step, UINT ms = 30);
// Drops the steps still waiting and stops the timer.
void stopSteps();
// A step that waits (runs again at the next tick, before the steps after it) until `ready`.
Step when(std::function<bool()> ready, Step action);

// The window a close way is aimed at, its own button that ends it, and the control that has
// the keyboard focus (Esc goes there; to the button, or the window, when there is none).
struct CloseTarget {
    HWND window;
    HWND button = nullptr;
    HWND focus = nullptr;
};

// What a user does to end a window.
struct CloseWay {
    const char* name;
    void (*close)(const CloseTarget& target);
};

// Each way means one thing:
//   "button"        BM_CLICK on the window's own button
//   "Esc"           WM_KEYDOWN VK_ESCAPE to the focused control
//   "Alt+F4"        WM_SYSKEYDOWN VK_F4 with Alt held, to the window
//   "close box"     WM_SYSCOMMAND SC_CLOSE, as the caption's close box sends it
//   "close message" WM_CLOSE
enum CloseWays : unsigned {
    kByButton = 1,
    kByEsc = 2,
    kByAltF4 = 4,
    kByCloseBox = 8,
    kByCloseMessage = 16,
    kByAnyWay = 31,
};
// The ways asked for, in the order above.
std::vector<CloseWay> closeWays(unsigned ways);

void postEsc(HWND target);

// Answers the first dialog box of the system's kind ("#32770": open, save, folder dialogs)
// that shows on `thread`, from a thread of its own while the dialog runs its own loop:
// waits up to 20 s for it, lets it settle, then calls `answer` with it. finish() (or the
// end of the object) stops the waiting.
class DialogAnswer {
  public:
    DialogAnswer(DWORD thread, std::function<void(HWND dialog)> answer);
    ~DialogAnswer() { finish(); }
    DialogAnswer(const DialogAnswer&) = delete;
    DialogAnswer& operator=(const DialogAnswer&) = delete;
    void finish();
    bool answered() const { return answered_; }

  private:
    std::function<void(HWND)> answer_;
    std::atomic<bool> stop_{false}, answered_{false};
    std::thread worker_;
};

// A double click on the middle of a list view's row, as the mouse sends it.
void doubleClickRow(HWND list, int row);
void postAltF4(HWND window);
void postCloseBox(HWND window);

}  // namespace karvelo::testing
