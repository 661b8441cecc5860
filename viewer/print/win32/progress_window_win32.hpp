#pragma once
// The print progress window: "Seite n von m", a progress bar and "Abbrechen" while the
// pages go to the printer. It is shown over its owner, which stays disabled meanwhile, and
// handles its own messages between the pages.
#include <windows.h>

#include <functional>

#include "common/win32/window.hpp"
#include "viewer/print/print_run.hpp"

namespace karvelo::print {

class Win32PrintProgress final : public PrintProgress {
  public:
    Win32PrintProgress(HWND owner, HFONT font) : owner_(owner), font_(font) {}
    ~Win32PrintProgress() override { close(); }
    Win32PrintProgress(const Win32PrintProgress&) = delete;
    Win32PrintProgress& operator=(const Win32PrintProgress&) = delete;

    void open(int pages) override;
    bool sending(int page, int pages) override;
    void close() override;

    // Control numbers, for tests that read and press them.
    enum : int { kIdText = 221, kIdBar, kIdCancel };
    // Called with the window before each page is sent, once its text shows that page.
    std::function<void(HWND, int page)> onPage;

  private:
    HWND owner_;
    HFONT font_;
    win32::Window window_;
    bool cancelled_ = false;
    bool ownerDisabled_ = false;  // by open(), to be enabled again by close()
};

}  // namespace karvelo::print
