#pragma once
// The printer as the printing rules see it: its metrics (GetDeviceCaps), the print job and
// its pages, and the choice of a printer (the print dialog).
#include <string_view>

#include "viewer/print/drawing_target.hpp"

namespace karvelo::print {

// The device metrics the form printer asks for, named after their GetDeviceCaps indices.
enum class DeviceCap {
    HorzRes,          // printable width, pixels
    VertRes,          // printable height, pixels
    HorzSize,         // printable width, millimetres
    VertSize,         // printable height, millimetres
    PhysicalWidth,    // whole sheet, pixels
    PhysicalHeight,   // whole sheet, pixels
    PhysicalOffsetX,  // left edge of the printable area on the sheet, pixels
};

class PrinterMetrics {
  public:
    virtual ~PrinterMetrics() = default;
    virtual int deviceCaps(DeviceCap cap) const = 0;
};

// Metrics held as plain values: a sheet for a page preview, or a test's printer.
struct FixedPrinterMetrics : PrinterMetrics {
    int horzRes = 0;
    int vertRes = 0;
    int horzSize = 0;
    int vertSize = 0;
    int physicalWidth = 0;
    int physicalHeight = 0;
    int physicalOffsetX = 0;

    int deviceCaps(DeviceCap cap) const override;
};

// A4 or any other sheet of `widthMm` x `heightMm` (as it lies: landscape when wider) at
// `dpi`, with a margin of a sixth of an inch on every side, as printer drivers report it.
FixedPrinterMetrics sheetMetrics(double widthMm, double heightMm, int dpi);

// A chosen printer. Each job operation reports whether it succeeded.
class PrinterDevice : public PrinterMetrics {
  public:
    virtual bool startDocument(std::string_view name) = 0;
    virtual bool startPage() = 0;
    virtual bool endPage() = 0;
    virtual bool endDocument() = 0;
    // Throws the started job away, so that nothing of it comes out of the printer.
    virtual void abortDocument() = 0;
    // The page being printed, valid between startPage and endPage.
    virtual DrawingTarget& page() = 0;
};

class PrinterChooser {
  public:
    virtual ~PrinterChooser() = default;
    // The print dialog. The printer chosen, or nullptr when the user cancelled or no device
    // could be made; it stays valid until the next call.
    virtual PrinterDevice* selectPrinter() = 0;
};

}  // namespace karvelo::print
