#include "viewer/app/win32/viewer_printing_win32.hpp"

#include <functional>

#include "common/win32/window.hpp"

namespace karvelo::print {

std::string_view MainWindowPrintTable::cell(int row, int column) {
    // The model answers row -1 with the column titles; on paper such a row stays empty.
    if (row < 0 || row >= rowCount() || column < 1 || column > 6) return {};
    return window_.alarmTable().cell(row, column);
}

std::string_view MainWindowPrintTable::columnTitle(int column) {
    if (column < 1 || column > 6) return {};
    return window_.alarmTable().cell(-1, column);
}

std::string_view MainWindowPrintTable::fileName() {
    fileName_ = win32::windowText(window_.control(Win32MainWindow::kIdFileName));
    return fileName_;
}

bool ViewerPrintPrompts::askYesNo(std::string_view title, std::string_view text) {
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

ViewerPrinting::ViewerPrinting(HWND owner, PrintTable& table, HFONT font, PrintPrompts& prompts,
                               Clock& clock, HelpSystem* help)
    : table_(table),
      rangeWindow_(
          owner, font,
          help ? std::function<void()>([help] { openHelp(*help); }) : std::function<void()>()),
      previewWindow_(owner, font),
      prompts_(prompts),
      clock_(clock) {}

PrintResult ViewerPrinting::print(bool withRange) {
    return printAlarmList(withRange, {table_, rangeWindow_, prompts_, chooser_, fonts_, clock_});
}

std::optional<PrintResult> ViewerPrinting::preview() {
    if (previewWindow_.run(table_, clock_) != Win32PreviewWindow::Outcome::Print)
        return std::nullopt;
    return print(false);
}

}  // namespace karvelo::print
