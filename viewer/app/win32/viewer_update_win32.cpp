#include "viewer/app/win32/viewer_update_win32.hpp"

#include "common/resources.hpp"
#include "common/win32/window_helpers.hpp"
#include "viewer/update/signature.hpp"
#include "viewer/update/update_run.hpp"
#include "viewer/update/win32/progress_window_win32.hpp"
#include "viewer/update/win32/update_pictures_win32.hpp"
#include "viewer/update/win32/update_windows_win32.hpp"

namespace karvelo {

struct ViewerUpdateWin32::Parts {
    Parts(const UpdateContext& context, const MainWindowFonts& fonts, HWND startWindow)
        : network(makeSystemNetwork()),
          search(fonts.normal.get(), fonts.bold.get(),
                 [](COLORREF background) {
                     return win32::makeBlendedBitmaps(
                         win32::loadPictures(resource::kSearchFrame0, resource::kSearchFrameCount),
                         background);
                 }),
          result(fonts.normal.get(), fonts.bold.get()),
          status(startWindow),
          progress({context.files,
                    context.clock,
                    context.tempFolder,
                    [&fonts](int slot) -> HFONT {
                        switch (slot) {
                            case 1:
                                return fonts.normal.get();
                            case 2:
                                return fonts.bold.get();
                            case 3:
                                return fonts.underline.get();
                            default:
                                return nullptr;
                        }
                    },
                    [this] {
                        if (HWND window = status.handle()) {
                            SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0,
                                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
                            ShowWindow(window, SW_HIDE);
                        }
                    },
                    {}}),
          http{*network,           context.files, context.clock,
               context.tempFolder, &progress,     win32::fallbackPictureBytes()},
          ports{http, search, result, status, {}} {
        // The verifier is made when a download is checked, not at every start of the viewer.
        // Without it (a key the system cannot import) no setup is accepted.
        ports.checkSetup = [this](std::string_view signatureUrl,
                                  std::string_view setup) -> std::optional<std::string> {
            if (!verifier) verifier = makeSystemSignatureVerifier(updateSigningKey());
            if (!verifier) return std::string(kUncheckedSetupText);
            return checkSetupBytes(http, signatureUrl, setup, *verifier);
        };
    }

    std::unique_ptr<Network> network;
    Win32UpdateSearchWindow search;
    Win32UpdateResultWindow result;
    Win32UpdateStatusWindow status;
    Win32ProgressWindow progress;
    HttpContext http;
    std::unique_ptr<SignatureVerifier> verifier;
    UpdatePorts ports;
};

ViewerUpdateWin32::ViewerUpdateWin32(UpdateContext context, const MainWindowFonts& fonts,
                                     HWND startWindow)
    : context_(std::move(context)), parts_(std::make_unique<Parts>(context_, fonts, startWindow)) {
    context_.flags.networkStarted = parts_->network->started();
    // The counter file, the registration and the signature are fetched on this thread with
    // no window of their own: the main window's messages keep flowing meanwhile, so that it
    // answers (and a slow server cannot freeze it); its commands wait, as the viewer is busy.
    parts_->network->setWaitHook([] { win32::pumpMessages(0); });
}

ViewerUpdateWin32::~ViewerUpdateWin32() = default;

bool ViewerUpdateWin32::run(HWND mainWindow, bool automatic) {
    return updateFromMainLoop(context_, parts_->ports, reinterpret_cast<std::uintptr_t>(mainWindow),
                              automatic);
}

}  // namespace karvelo
