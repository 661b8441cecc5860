#pragma once
// The print ports on Win32: the print dialog, the printer's device context with its job
// and pages, the page as a drawing target, and the print fonts.
#include <windows.h>

#include <map>
#include <memory>
#include <vector>

#include "common/win32/gdi.hpp"
#include "viewer/print/print_fonts.hpp"
#include "viewer/print/printer_device.hpp"

namespace karvelo::print {

// The four print fonts by slot, measured on a memory device context compatible with the
// screen. The fonts have pixel heights, so a text measures the same on the printer. With a
// `scale`, every font is made that many times as high (the fonts of a page preview).
class Win32PrintFonts final : public PrintFonts {
  public:
    explicit Win32PrintFonts(double scale = 1.0);
    bool createFont(const SlotFont& wanted) override;
    int measureWidth(int slot, std::string_view text) override;
    int measureHeight(int slot, std::string_view text) override;

    // The slot's font; null when the slot holds none.
    HFONT font(int slot) const;
    // Where each character of `text` ends, from the text's start, in the slot's font;
    // empty when it cannot be measured.
    std::vector<int> characterEnds(int slot, std::string_view text);

  private:
    SIZE measure(int slot, std::string_view text);
    double scale_;
    win32::OwnedDc measuringDc_;
    std::map<int, win32::Font> fonts_;
};

// Drawing on a device context: filled boxes, texts in transparent mode.
class DcDrawingTarget final : public DrawingTarget {
  public:
    DcDrawingTarget(HDC dc, const Win32PrintFonts& fonts) : dc_(dc), fonts_(fonts) {}

    bool fillRect(int x, int y, int width, int height, Colour colour) override;
    void selectFont(int slot) override;
    void setTextColour(Colour colour) override;
    void drawText(int x, int y, std::string_view text) override;
    int textWidth(std::string_view text) override;
    int textHeight(std::string_view text) override;

    // Sets the selected font, text colour and transparent mode on the context again; a
    // printer driver may reset them when a new page starts.
    void restoreState();

  private:
    HDC dc_;
    const Win32PrintFonts& fonts_;
    int slot_ = 0;
    Colour colour_ = kBlack;
    std::map<Colour, win32::Brush> brushes_;
};

// A printer's device context from the print dialog; deleted with it.
class Win32PrinterDevice final : public PrinterDevice {
  public:
    Win32PrinterDevice(HDC dc, const Win32PrintFonts& fonts) : dc_(dc), target_(dc, fonts) {}

    int deviceCaps(DeviceCap cap) const override;
    bool startDocument(std::string_view name) override;
    bool startPage() override;
    bool endPage() override;
    bool endDocument() override;
    void abortDocument() override;
    DrawingTarget& page() override { return target_; }

  private:
    win32::OwnedDc dc_;
    DcDrawingTarget target_;
};

// The standard print dialog, owned by the foreground window.
class Win32PrinterChooser final : public PrinterChooser {
  public:
    explicit Win32PrinterChooser(const Win32PrintFonts& fonts) : fonts_(fonts) {}
    PrinterDevice* selectPrinter() override;

    // Takes the default printer without showing the dialog (PD_RETURNDEFAULT); for tests
    // that print through the real device.
    bool useDefaultPrinter = false;

  private:
    const Win32PrintFonts& fonts_;
    std::unique_ptr<Win32PrinterDevice> printer_;
};

}  // namespace karvelo::print
