/*
 * Gives FixedPrinterMetrics a GetDeviceCaps-style lookup over plain fields. sheetMetrics fills
 * those fields for a sheet of the given millimetres at a given resolution, with a margin of dpi /
 * 6 pixels on every side.
 */
#include "viewer/print/printer_device.hpp"

#include <cmath>

namespace karvelo::print {

int FixedPrinterMetrics::deviceCaps(DeviceCap cap) const {
    switch (cap) {
        case DeviceCap::HorzRes:
            return horzRes;
        case DeviceCap::VertRes:
            return vertRes;
        case DeviceCap::HorzSize:
            return horzSize;
        case DeviceCap::VertSize:
            return vertSize;
        case DeviceCap::PhysicalWidth:
            return physicalWidth;
        case DeviceCap::PhysicalHeight:
            return physicalHeight;
        case DeviceCap::PhysicalOffsetX:
            return physicalOffsetX;
    }
    // Any cap outside the listed cases yields 0.
    return 0;
}

FixedPrinterMetrics sheetMetrics(double widthMm, double heightMm, int dpi) {
    FixedPrinterMetrics m;
    // A4 landscape at 600 dpi: 297 / 25.4 * 600 rounds to 7016 and 210 mm to 4961; with a margin
    // of 100, horzRes is 6816 and vertRes 4761, so horzSize is 289 and vertSize 202.
    m.physicalWidth = static_cast<int>(std::lround(widthMm / 25.4 * dpi));
    m.physicalHeight = static_cast<int>(std::lround(heightMm / 25.4 * dpi));
    // Integer division: 600 dpi gives 100, 300 gives 50 and 200 gives 33; only the horizontal
    // offset is stored.
    const int margin = dpi / 6;
    m.physicalOffsetX = margin;
    m.horzRes = m.physicalWidth - 2 * margin;
    m.vertRes = m.physicalHeight - 2 * margin;
    // Drivers report the printable size in whole millimetres.
    m.horzSize = static_cast<int>(std::lround(m.horzRes * 25.4 / dpi));
    m.vertSize = static_cast<int>(std::lround(m.vertRes * 25.4 / dpi));
    return m;
}

}  // namespace karvelo::print
