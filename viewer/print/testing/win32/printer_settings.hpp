#pragma once
// The default printer's settings for tests and benchmarks that print through the real
// device: Wine takes a printer's settings once, so they are stored as the printer's and
// the user's defaults.
#include <windows.h>

#include <winspool.h>

#include <string>
#include <vector>

namespace karvelo::print::testing {

inline std::string defaultPrinter() {
    char name[256];
    DWORD size = sizeof name;
    return GetDefaultPrinterA(name, &size) ? std::string(name) : std::string();
}

// Stores paper, orientation and resolution as the printer's and the user's defaults.
inline bool setPrinterDefaults(const std::string& printer, short orientation, short dpi) {
    HANDLE handle = nullptr;
    PRINTER_DEFAULTSA access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (!OpenPrinterA(const_cast<char*>(printer.c_str()), &handle, &access)) return false;
    bool ok = false;
    const LONG size = DocumentPropertiesA(nullptr, handle, const_cast<char*>(printer.c_str()),
                                          nullptr, nullptr, 0);
    DWORD infoSize = 0;
    GetPrinterA(handle, 2, nullptr, 0, &infoSize);
    if (size > 0 && infoSize > 0) {
        std::vector<char> buffer(size), info(infoSize);
        auto* mode = reinterpret_cast<DEVMODEA*>(buffer.data());
        if (DocumentPropertiesA(nullptr, handle, const_cast<char*>(printer.c_str()), mode, nullptr,
                                DM_OUT_BUFFER) == IDOK &&
            GetPrinterA(handle, 2, reinterpret_cast<BYTE*>(info.data()), infoSize, &infoSize)) {
            mode->dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_PRINTQUALITY | DM_YRESOLUTION;
            mode->dmOrientation = orientation;
            mode->dmPaperSize = DMPAPER_A4;
            mode->dmPrintQuality = dpi;
            mode->dmYResolution = dpi;
            DocumentPropertiesA(nullptr, handle, const_cast<char*>(printer.c_str()), mode, mode,
                                DM_IN_BUFFER | DM_OUT_BUFFER);
            auto* info2 = reinterpret_cast<PRINTER_INFO_2A*>(info.data());
            info2->pDevMode = mode;
            info2->pSecurityDescriptor = nullptr;
            PRINTER_INFO_9A info9{mode};
            ok = SetPrinterA(handle, 2, reinterpret_cast<BYTE*>(info2), 0) != FALSE;
            ok = SetPrinterA(handle, 9, reinterpret_cast<BYTE*>(&info9), 0) != FALSE && ok;
        }
    }
    ClosePrinter(handle);
    return ok;
}

}  // namespace karvelo::print::testing
