#pragma once
// Printing the viewer's alarm list: the print run over the shown log, the range window,
// the print dialog and the viewer's message operations.
#include <memory>
#include <optional>

#include "common/clock.hpp"
#include "viewer/about/help.hpp"
#include "viewer/app/alarm_document.hpp"
#include "viewer/app/messages.hpp"
#include "viewer/print/print_run.hpp"
#include "viewer/print/win32/preview_window_win32.hpp"
#include "viewer/print/win32/printer_win32.hpp"
#include "viewer/print/win32/progress_window_win32.hpp"
#include "viewer/print/win32/range_window_win32.hpp"

namespace karvelo::print {

// The shown rows of the log, its column titles and its file name.
class DocumentPrintTable final : public PrintTable {
  public:
    explicit DocumentPrintTable(const AlarmDocument& document) : document_(document) {}
    int rowCount() override { return document_.rowCount(); }
    std::string_view cell(int row, int column) override;
    std::string_view columnTitle(int column) override;
    std::string_view fileLabel() override { return "Datei :"; }
    std::string_view fileName() override { return document_.fileName(); }

  private:
    const AlarmDocument& document_;
};

// The question through the viewer's askYesNo under its own title, the stops as plain
// "STOP" boxes.
class ViewerPrintPrompts final : public PrintPrompts {
  public:
    ViewerPrintPrompts(ViewerMessages& messages, MessageBoxes& boxes)
        : messages_(messages), boxes_(boxes) {}
    bool askYesNo(std::string_view title, std::string_view text) override;
    void stop(std::string_view text) override;

  private:
    ViewerMessages& messages_;
    MessageBoxes& boxes_;
};

class ViewerPrinting {
  public:
    // `help` serves F1 in the range window; it may be null.
    // Prints the shown rows of `document`; the range and preview windows belong to `owner`.
    ViewerPrinting(HWND owner, const AlarmDocument& document, HFONT font, PrintPrompts& prompts,
                   Clock& clock, HelpSystem* help = nullptr);
    PrintResult print(bool withRange);
    // The page preview; its "Drucken" prints the whole list (the result of that run),
    // closing it prints nothing.
    std::optional<PrintResult> preview();

    Win32PrinterChooser& chooser() { return chooser_; }
    Win32RangeWindow& rangeWindow() { return rangeWindow_; }
    Win32PreviewWindow& previewWindow() { return previewWindow_; }
    Win32PrintProgress& progressWindow() { return progress_; }

  private:
    DocumentPrintTable table_;
    Win32PrintFonts fonts_;
    Win32PrinterChooser chooser_{fonts_};
    Win32RangeWindow rangeWindow_;
    Win32PreviewWindow previewWindow_;
    Win32PrintProgress progress_;
    PrintPrompts& prompts_;
    Clock& clock_;
};

}  // namespace karvelo::print
