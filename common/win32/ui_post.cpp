/*
 * Lets any thread queue closures for the thread that built the UiPost. A hidden message-only
 * window receives one private message, and its procedure drains the shared queue. Posters and the
 * window share one State through a shared_ptr, so a Poster that outlives its UiPost finds the
 * window null under the mutex and refuses the task instead of touching a destroyed window.
 */
#include "common/win32/ui_post.hpp"

#include <deque>
#include <mutex>
#include <utility>

namespace karvelo::win32 {
namespace {

constexpr UINT kRunTasks = WM_APP + 1;
constexpr const char* kClassName = "KarveloUiPost";

}  // namespace

// All fields are guarded by mutex. wakeupPending stays true while one kRunTasks message is in
// flight, so three posts made before the UI thread gets to them send one message, and one runTasks
// runs all three.
struct UiPost::Poster::State {
    std::mutex mutex;
    HWND window = nullptr;  // null once the UiPost is gone
    std::deque<std::function<void()>> tasks;
    bool wakeupPending = false;

    // Runs on the UI thread: takes the waiting tasks and runs them outside the lock, so a
    // task may post again.
    void runTasks() {
        std::deque<std::function<void()>> now;
        {
            const std::lock_guard lock(mutex);
            now.swap(tasks);
            wakeupPending = false;
        }
        for (auto& task : now) task();
    }

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == kRunTasks) {
            // The destructor clears this pointer before destroying the window, so a late message
            // finds null and runs nothing.
            auto* state = reinterpret_cast<State*>(GetWindowLongPtrA(window, GWLP_USERDATA));
            if (state) state->runTasks();
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }
};

bool UiPost::Poster::post(std::function<void()> task) const {
    if (!state_ || !task) return false;
    const std::lock_guard lock(state_->mutex);
    if (!state_->window) return false;
    state_->tasks.push_back(std::move(task));
    // One wake-up message for any number of waiting tasks keeps the queue small.
    if (!state_->wakeupPending) {
        if (!PostMessageA(state_->window, kRunTasks, 0, 0)) {
            // Removing the task again makes a false return mean that it will never run.
            state_->tasks.pop_back();
            return false;
        }
        state_->wakeupPending = true;
    }
    return true;
}

UiPost::UiPost() {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    // The class is registered once per process; later UiPosts reuse it.
    if (!GetClassInfoExA(instance, kClassName, &existing)) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = Poster::State::procedure;
        wc.hInstance = instance;
        wc.lpszClassName = kClassName;
        RegisterClassExA(&wc);
    }
    auto state = std::make_shared<Poster::State>();
    state->window =
        CreateWindowExA(0, kClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    if (!state->window) return;
    SetWindowLongPtrA(state->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state.get()));
    poster_.state_ = std::move(state);
}

UiPost::~UiPost() {
    if (!poster_.state_) return;
    // The dropped tasks are destroyed at the end of the function, after the lock is released, so
    // whatever they captured is not torn down under the mutex.
    std::deque<std::function<void()>> dropped;
    HWND window;
    {
        const std::lock_guard lock(poster_.state_->mutex);
        window = std::exchange(poster_.state_->window, nullptr);
        dropped.swap(poster_.state_->tasks);
    }
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
}

UiPost::operator bool() const {
    return poster_.state_ != nullptr;
}

}  // namespace karvelo::win32
