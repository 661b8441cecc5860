/*
 * Drives Win32 test windows from a thread timer. Steps wait in one shared deque, and each timer
 * tick runs the front step; the timer is killed once the queue is empty. runSteps replaces the
 * queue, addSteps appends to it, and when() builds a step that puts itself back at the front until
 * its condition holds. The close helpers post a button click, Esc, Alt+F4, a close-box command or
 * WM_CLOSE, selected by bit mask. DialogAnswer watches another thread's windows on a worker thread
 * and answers the first visible dialog it finds.
 */
#include "common/testing/win32/gui_driver.hpp"

#include <commctrl.h>

#include <iterator>
#include <string_view>
#include <utility>

#include "common/testing/win32/gui_reading.hpp"

namespace karvelo::testing {
namespace {

std::deque<Step> pending;
UINT_PTR timer = 0;

// The step is moved out and popped before it runs, so it may push further steps or stop the queue
// itself.
void CALLBACK nextStep(HWND, UINT, UINT_PTR, DWORD) {
    if (pending.empty()) {
        stopSteps();
        return;
    }
    Step step = std::move(pending.front());
    pending.pop_front();
    if (step) step();
}

void start(UINT ms) {
    // Only one timer exists at a time: a call while it runs keeps the old interval.
    if (!timer) timer = SetTimer(nullptr, 0, ms, nextStep);
}

void postButton(const CloseTarget& t) {
    PostMessageA(t.button, BM_CLICK, 0, 0);
}
void postEscTo(const CloseTarget& t) {
    postEsc(t.focus ? t.focus : t.button ? t.button : t.window);
}
void postAltF4To(const CloseTarget& t) {
    postAltF4(t.window);
}
void postCloseBoxTo(const CloseTarget& t) {
    postCloseBox(t.window);
}
void postCloseMessage(const CloseTarget& t) {
    PostMessageA(t.window, WM_CLOSE, 0, 0);
}

const CloseWay kAll[] = {
    {"button", postButton},
    {"Esc", postEscTo},
    {"Alt+F4", postAltF4To},
    {"close box", postCloseBoxTo},
    {"close message", postCloseMessage},
};

}  // namespace

void runSteps(std::deque<Step> steps, UINT ms) {
    stopSteps();
    pending = std::move(steps);
    start(ms);
}

void addSteps(std::initializer_list<Step> steps, UINT ms) {
    for (const Step& step : steps) pending.push_back(step);
    start(ms);
}

void later(Step step, UINT ms) {
    runSteps({std::move(step)}, ms);
}

void stopSteps() {
    pending.clear();
    if (timer) KillTimer(nullptr, timer);
    timer = 0;
}

Step when(std::function<bool()> ready, Step action) {
    return [ready, action] {
        if (!ready()) {
            // Pushing to the front keeps the order: the wait is retried on the next tick, before
            // any later step runs.
            pending.push_front(when(ready, action));
            return;
        }
        action();
    };
}

std::vector<CloseWay> closeWays(unsigned ways) {
    std::vector<CloseWay> chosen;
    for (unsigned i = 0; i < std::size(kAll); ++i) {
        // Bit i selects kAll[i]; for example, 0b101 picks the button and Alt+F4.
        if (ways & (1u << i)) chosen.push_back(kAll[i]);
    }
    return chosen;
}

DialogAnswer::DialogAnswer(DWORD thread, std::function<void(HWND dialog)> answer)
    : answer_(std::move(answer)), worker_([this, thread] {
          // Polls up to 400 times, about 50 ms apart, and gives up early once finish sets stop_.
          for (int tries = 0; tries < 400 && !stop_; ++tries) {
              HWND found = nullptr;
              EnumThreadWindows(
                  thread,
                  [](HWND w, LPARAM out) -> BOOL {
                      char cls[32] = {};
                      GetClassNameA(w, cls, sizeof cls);
                      // "#32770" is the system dialog class; hidden dialogs are skipped so only
                      // one that is already shown gets answered.
                      if (std::string_view(cls) != "#32770" || !IsWindowVisible(w)) return TRUE;
                      *reinterpret_cast<HWND*>(out) = w;
                      return FALSE;
                  },
                  reinterpret_cast<LPARAM>(&found));
              if (found) {
                  Sleep(300);
                  answer_(found);
                  answered_ = true;
                  return;
              }
              Sleep(50);
          }
      }) {}

void DialogAnswer::finish() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
}

void doubleClickRow(HWND list, int row) {
    RECT rect{};
    rect.left = LVIR_LABEL;
    SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
    // Aims 20 pixels into the row's label, halfway between its top and bottom.
    const LPARAM where = MAKELPARAM(rect.left + 20, (rect.top + rect.bottom) / 2);
    PostMessageA(list, WM_LBUTTONUP, 0, where);
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, where);
    PostMessageA(list, WM_LBUTTONUP, 0, where);
    SendMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, where);
    pump();
}

void postEsc(HWND target) {
    PostMessageA(target, WM_KEYDOWN, VK_ESCAPE, 0);
}

void postAltF4(HWND window) {
    // Alt held: the context bit (29) of the key's lParam, one repeat.
    PostMessageA(window, WM_SYSKEYDOWN, VK_F4, 1 | (KF_ALTDOWN << 16));
}

void postCloseBox(HWND window) {
    PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace karvelo::testing
