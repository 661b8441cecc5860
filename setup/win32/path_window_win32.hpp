#pragma once
// The path window "Installationspfad auswählen ...": a tree of the drives and their folders,
// the parts of the chosen path, the two boxes of the mode, "OK" and "Abbrechen".
#include <windows.h>

#include <functional>

#include "setup/dispatch.hpp"

namespace karvelo::setup {

class Win32PathWindow final : public PathWindow {
  public:
    Win32PathWindow(HWND owner, HFONT font) : owner_(owner), font_(font) {}
    // Nothing for "Abbrechen", Esc, Alt+F4 and WM_CLOSE, or when the window cannot be made.
    std::optional<PathChoice> choose(int mode, std::string_view startFolder) override;

    // Control numbers, for tests that drive the window.
    enum : int {
        kIdTree = 1301,
        kIdDrive,
        kIdFolder,
        kIdOwnFolder,
        kIdDesktopBox,
        kIdFileTypeBox,
        kIdOk,
        kIdCancel,
    };
    // Called with the window once it is shown.
    std::function<void(HWND)> onShown;

  private:
    HWND owner_;
    HFONT font_;
};

}  // namespace karvelo::setup
