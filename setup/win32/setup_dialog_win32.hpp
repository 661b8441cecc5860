#pragma once
// The setup dialog: the options window, which offers what fits the installed version, and
// the licence window with the information text. Both are owned by the setup program's
// hidden main window and run their own event loop; the dialog returns the chosen mode.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/win32/gdi.hpp"
#include "setup/startup.hpp"

namespace karvelo::setup {

// The dialog's fonts, "Arial" scaled for the screen: the 8-point default font, the 9-point
// text font and the bold 10-point font.
struct SetupFonts {
    win32::Font dialog, text, bold;
    int boldPoints = 10;
};
// Nothing when a font cannot be made.
std::optional<SetupFonts> makeSetupFonts(int screenDpi);

struct SetupDialogInput {
    HWND owner = nullptr;  // the hidden main window
    const SetupFonts* fonts = nullptr;
    std::string_view picture1;  // the first intro picture as .bmp bytes; may be empty
    InstalledState installed;
    std::string informationText;  // lines end in "\r"
};

// For GUI tests and screenshots: called once each window is shown, with its handle.
struct SetupDialogHooks {
    std::function<void(HWND)> optionsShown;
    std::function<void(HWND)> licenceShown;
};

// Control numbers. The controls of the white panel are children of the panel
// (kIdPanel), the message text a child of the message area.
enum SetupDialogControl : int {
    kIdPicture = 1201,
    kIdPanel,
    kIdProgramName,
    kIdSetupVersion,
    kIdSetupDate,
    kIdRights,
    kIdInstalledVersion,
    kIdInstalledDate,
    kIdChooseText,
    kIdOptionsFrame,
    kIdMessageArea,
    kIdMessage,
    kIdInstall,
    kIdUpdate,
    kIdUninstall,
    kIdInstallLabel,
    kIdUpdateLabel,
    kIdUninstallLabel,
    kIdBoxesFrame,
    kIdDesktopBox,
    kIdFileTypeBox,
    kIdDesktopLabel,
    kIdFileTypeLabel,
    kIdWebAddress,
    kIdNext,
    kIdCancel,
    kIdLicencePanel,
    kIdLicenceNotice,
    kIdLicenceText,
    kIdAccept,
    kIdLicenceCancel,
    kIdLicenceWebAddress,
};

// Shows the options window (and the licence window for a new installation); returns the
// mode, or 0 when the user cancelled or a window could not be made.
int runSetupDialog(const SetupDialogInput& input, const SetupDialogHooks& hooks = {});

}  // namespace karvelo::setup
