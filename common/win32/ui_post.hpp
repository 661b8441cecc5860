#pragma once
// Handing work from a worker thread to the UI thread: workers never touch windows, they
// post a task that the UI thread runs while it handles its messages (in any loop, modal
// ones included).
#include <windows.h>

#include <functional>
#include <memory>

namespace karvelo::win32 {

class UiPost {
  public:
    // Makes the hidden message window on the calling thread, which becomes the UI thread.
    UiPost();
    UiPost(const UiPost&) = delete;
    UiPost& operator=(const UiPost&) = delete;
    // Destroys the message window; tasks still waiting are dropped without running.
    ~UiPost();

    explicit operator bool() const;

    // A handle workers keep; posting through it stays harmless when the UiPost is gone.
    class Poster {
      public:
        // Queues the task for the UI thread; false (and the task dropped) when the UiPost
        // is gone. Safe from any thread.
        bool post(std::function<void()> task) const;

      private:
        friend class UiPost;
        struct State;
        std::shared_ptr<State> state_;
    };
    Poster poster() const { return poster_; }
    bool post(std::function<void()> task) const { return poster_.post(std::move(task)); }

  private:
    Poster poster_;
};

}  // namespace karvelo::win32
