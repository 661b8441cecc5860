/*
 * Connects the viewer's alarm document and message operations to the print run. DocumentPrintTable
 * bounds the document's cells to rows 0 to rowCount()-1 and columns 1 to 6, and ViewerPrintPrompts
 * routes questions and stops to the viewer's boxes. ViewerPrinting owns the range, preview and
 * progress windows and the printer chooser, and passes them to printAlarmList with each print.
 */
#include "viewer/app/win32/viewer_printing_win32.hpp"

#include <functional>

namespace karvelo::print {

std::string_view DocumentPrintTable::cell(int row, int column) {
    // The document answers row -1 with the column titles; on paper such a row stays empty.
    if (row < 0 || row >= rowCount() || column < 1 || column > 6) return {};
    return document_.cell(row, column);
}

std::string_view DocumentPrintTable::columnTitle(int column) {
    if (column < 1 || column > 6) return {};
    // The column titles come from the document's row -1, which cell() refuses.
    return document_.cell(-1, column);
}

bool ViewerPrintPrompts::askYesNo(std::string_view title, std::string_view text) {
    // The title is put back afterwards so later viewer questions keep their own title; the message
    // text is left as set here.
    const std::string previous = messages_.infoTitle;
    messages_.infoTitle = title;
    messages_.messageText = text;
    const int answer = messages_.askYesNo(true, 0);
    messages_.infoTitle = previous;
    return answer == mb::kIdYes;
}

void ViewerPrintPrompts::stop(std::string_view text) {
    boxes_.show(text, kStopTitle, mb::kIconStop);
}

ViewerPrinting::ViewerPrinting(HWND owner, const AlarmDocument& document, HFONT font,
                               PrintPrompts& prompts, Clock& clock, HelpSystem* help)
    : table_(document),
      rangeWindow_(
          owner, font,
          help ? std::function<void()>([help] { openHelp(*help); }) : std::function<void()>()),
      previewWindow_(owner, font),
      progress_(owner, font),
      prompts_(prompts),
      clock_(clock) {}

PrintResult ViewerPrinting::print(bool withRange) {
    return printAlarmList(withRange,
                          {table_, rangeWindow_, prompts_, chooser_, fonts_, clock_, &progress_});
}

std::optional<PrintResult> ViewerPrinting::preview() {
    // Any outcome other than Print, such as closing the preview, prints nothing; Print runs
    // without the range window.
    if (previewWindow_.run(table_, clock_) != Win32PreviewWindow::Outcome::Print)
        return std::nullopt;
    return print(false);
}

}  // namespace karvelo::print
