/*
 * Implements the Win32 print ports. Win32PrintFonts makes one font per slot and measures texts on
 * its own memory DC. DcDrawingTarget draws on a given DC with one cached brush per colour, and it
 * remembers the slot and colour so that restoreState can set them again. Win32PrinterDevice owns
 * the dialog's printer DC, runs the document and page calls on it, and restores the target's state
 * after each StartPage. Win32PrinterChooser keeps the device it returned until the next selection.
 */
#include "viewer/print/win32/printer_win32.hpp"

#include <commdlg.h>

#include <string>

#include "viewer/print/page_preview.hpp"

namespace karvelo::print {

Win32PrintFonts::Win32PrintFonts(double scale)
    : scale_(scale), measuringDc_(CreateCompatibleDC(nullptr)) {}

bool Win32PrintFonts::createFont(const SlotFont& wanted) {
    // The kit's factory turns the size into a pixel height for the screen, as every font
    // of the viewer is made; scaled fonts take the scaled pixel height.
    win32::FontDesc desc{wanted.face, wanted.pointSize, wanted.bold, false};
    // At a scale of 1.0 the point size alone decides the height. Otherwise the wanted pixel height
    // is scaled and smoothing is switched on.
    if (scale_ != 1.0) {
        desc.pixelHeight = scaledFontHeight(wanted.pixelHeight, scale_);
        desc.smooth = true;
    }
    win32::Font font = win32::createFont(desc);
    if (!font) return false;
    fonts_[wanted.slot] = std::move(font);
    return true;
}

HFONT Win32PrintFonts::font(int slot) const {
    const auto it = fonts_.find(slot);
    return it == fonts_.end() ? nullptr : it->second.get();
}

SIZE Win32PrintFonts::measure(int slot, std::string_view text) {
    // No font, no memory DC, a failed selection or a failed measurement all give 0 by 0.
    SIZE size{0, 0};
    const HFONT f = font(slot);
    if (!f || !measuringDc_) return size;
    win32::Selection selected(measuringDc_.get(), f);
    if (!selected) return size;
    if (!GetTextExtentPoint32A(measuringDc_.get(), text.data(), static_cast<int>(text.size()),
                               &size)) {
        return SIZE{0, 0};
    }
    return size;
}

std::vector<int> Win32PrintFonts::characterEnds(int slot, std::string_view text) {
    // There is one entry per byte of text, and ends[i] is the extent of the first i+1 characters.
    // For "ab" with widths 7 and 5 this gives {7, 12}.
    std::vector<int> ends(text.size());
    const HFONT f = font(slot);
    // Empty text and every failure return an empty vector, which the preview detects by comparing
    // its size with the text's.
    if (text.empty() || !f || !measuringDc_) return {};
    win32::Selection selected(measuringDc_.get(), f);
    SIZE size{0, 0};
    if (!selected ||
        !GetTextExtentExPointA(measuringDc_.get(), text.data(), static_cast<int>(text.size()), 0,
                               nullptr, ends.data(), &size)) {
        return {};
    }
    return ends;
}

int Win32PrintFonts::measureWidth(int slot, std::string_view text) {
    return measure(slot, text).cx;
}

int Win32PrintFonts::measureHeight(int slot, std::string_view text) {
    return measure(slot, text).cy;
}

namespace {

COLORREF toColorRef(Colour colour) {
    // Both keep red in the low byte.
    return static_cast<COLORREF>(colour & 0xFFFFFF);
}

}  // namespace

bool DcDrawingTarget::fillRect(int x, int y, int width, int height, Colour colour) {
    // A brush is made on the first use of a colour and kept for the target's lifetime. A failed
    // CreateSolidBrush fails the fill without caching anything.
    auto it = brushes_.find(colour);
    if (it == brushes_.end()) {
        win32::Brush brush(CreateSolidBrush(toColorRef(colour)));
        if (!brush) return false;
        it = brushes_.emplace(colour, std::move(brush)).first;
    }
    const RECT rect{x, y, x + width, y + height};
    return FillRect(dc_, &rect, it->second.get()) != 0;
}

void DcDrawingTarget::selectFont(int slot) {
    slot_ = slot;
    // slot_ is stored even when the slot has no font; in that case the DC keeps its previous font.
    if (const HFONT f = fonts_.font(slot)) SelectObject(dc_, f);
}

void DcDrawingTarget::setTextColour(Colour colour) {
    colour_ = colour;
    SetTextColor(dc_, toColorRef(colour));
}

void DcDrawingTarget::drawText(int x, int y, std::string_view text) {
    SetBkMode(dc_, TRANSPARENT);
    TextOutA(dc_, x, y, text.data(), static_cast<int>(text.size()));
}

// The width comes from the font currently selected in the DC, and a failed call gives 0.
int DcDrawingTarget::textWidth(std::string_view text) {
    SIZE size{0, 0};
    GetTextExtentPoint32A(dc_, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

int DcDrawingTarget::textHeight(std::string_view text) {
    SIZE size{0, 0};
    GetTextExtentPoint32A(dc_, text.data(), static_cast<int>(text.size()), &size);
    return size.cy;
}

void DcDrawingTarget::restoreState() {
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, toColorRef(colour_));
    if (const HFONT f = fonts_.font(slot_)) SelectObject(dc_, f);
}

int Win32PrinterDevice::deviceCaps(DeviceCap cap) const {
    int index = 0;
    switch (cap) {
        case DeviceCap::HorzRes:
            index = HORZRES;
            break;
        case DeviceCap::VertRes:
            index = VERTRES;
            break;
        case DeviceCap::HorzSize:
            index = HORZSIZE;
            break;
        case DeviceCap::VertSize:
            index = VERTSIZE;
            break;
        case DeviceCap::PhysicalWidth:
            index = PHYSICALWIDTH;
            break;
        case DeviceCap::PhysicalHeight:
            index = PHYSICALHEIGHT;
            break;
        case DeviceCap::PhysicalOffsetX:
            index = PHYSICALOFFSETX;
            break;
    }
    return GetDeviceCaps(dc_.get(), index);
}

bool Win32PrinterDevice::startDocument(std::string_view name) {
    const std::string docName(name);
    DOCINFOA info{};
    info.cbSize = sizeof(info);
    info.lpszDocName = docName.c_str();
    return StartDocA(dc_.get(), &info) > 0;
}

bool Win32PrinterDevice::startPage() {
    if (StartPage(dc_.get()) <= 0) return false;
    target_.restoreState();
    return true;
}

bool Win32PrinterDevice::endPage() {
    return EndPage(dc_.get()) > 0;
}

bool Win32PrinterDevice::endDocument() {
    return EndDoc(dc_.get()) > 0;
}

void Win32PrinterDevice::abortDocument() {
    AbortDoc(dc_.get());
}

PrinterDevice* Win32PrinterChooser::selectPrinter() {
    // The device context of the earlier dialog goes before the new one is asked for.
    printer_.reset();
    PRINTDLGA dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = GetForegroundWindow();
    // PD_RETURNDC makes the dialog return a device context. With useDefaultPrinter,
    // PD_RETURNDEFAULT takes the default printer without showing the dialog.
    dialog.Flags = PD_RETURNDC | PD_USEDEVMODECOPIESANDCOLLATE;
    if (useDefaultPrinter) dialog.Flags |= PD_RETURNDEFAULT;
    dialog.nFromPage = 1;
    dialog.nToPage = 65535;
    dialog.nMinPage = 1;
    dialog.nMaxPage = 65535;
    dialog.nCopies = 1;
    const BOOL chosen = PrintDlgA(&dialog);
    // The DEVMODE and DEVNAMES handles are freed at once; only the DC is kept.
    if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
    if (dialog.hDevNames) GlobalFree(dialog.hDevNames);
    // On cancel, a DC that came back anyway is deleted, and nullptr means no printer.
    if (!chosen || !dialog.hDC) {
        if (dialog.hDC) DeleteDC(dialog.hDC);
        return nullptr;
    }
    // The device owns the DC from here on. The returned pointer stays valid until the next
    // selectPrinter call.
    printer_ = std::make_unique<Win32PrinterDevice>(dialog.hDC, fonts_);
    return printer_.get();
}

}  // namespace karvelo::print
