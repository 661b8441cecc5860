/*
 * Runs one print of the alarm table. printAlarmList picks the range, asks for confirmation,
 * chooses and checks the printer, and creates the fonts and the layout. It then drives the
 * printer's job and page calls, while printPages draws each page's form and rows. Each early way
 * out returns a PrintResult naming the step that ended it, and all but a cancelled range window
 * and a font failure show a STOP message first. Once startDocument has succeeded, every failure or
 * cancel calls abortDocument before its message, and ProgressShown keeps the progress window open
 * only while pages are sent.
 */
#include "viewer/print/print_run.hpp"

#include <optional>
#include <string>

#include "common/dates.hpp"
#include "viewer/print/form_printer.hpp"
#include "viewer/print/page_layout.hpp"
#include "viewer/print/page_preview.hpp"

namespace karvelo::print {

bool MessageBoxPrintPrompts::askYesNo(std::string_view title, std::string_view text) {
    // Yes only when the box returns the yes id; any other return value counts as no.
    return boxes_.show(text, title, mb::kIconQuestion | mb::kYesNo | mb::kTopmost) == mb::kIdYes;
}

void MessageBoxPrintPrompts::stop(std::string_view text) {
    // The title is always kStopTitle, and unlike askYesNo no topmost flag is passed.
    boxes_.show(text, kStopTitle, mb::kIconStop);
}

std::string printJobName(const DateTime& now) {
    // The test's fixed clock turns this into Karvelo_Listenausdruck_20121228_0905.
    return std::string(kJobNamePrefix) + formatDateMask("%yyyy%mm%dd_%hh%ii", now);
}

std::string progressText(int page, int pages) {
    // Page 2 of 3 gives "Seite 2 von 3", the text the progress window shows.
    return "Seite " + std::to_string(page) + " von " + std::to_string(pages);
}

namespace {

// Sent leaves the last page open for the caller; Failed means a page switch failed; Cancelled
// means the progress window returned false.
enum class PagesOutcome { Sent, Failed, Cancelled };

// Shows the progress window for as long as it lives, so every way out closes it.
class ProgressShown {
  public:
    // With a null progress nothing is opened here and nothing is closed later.
    ProgressShown(PrintProgress* progress, int pages) : progress_(progress) {
        if (progress_) progress_->open(pages);
    }
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;
    ~ProgressShown() {
        if (progress_) progress_->close();
    }

  private:
    // Not owned and may be null.
    PrintProgress* progress_;
};

// Fills the pages of a started job. Every page after the first is started here; the
// current page is left open for the caller to end. The page preview shows the same lines
// on the same pages (pageLines). The progress window is asked before each page.
PagesOutcome printPages(PrinterDevice& printer, PageForm& form, const PrintRange& range,
                        PrintProgress* progress) {
    const int pages = pageCount(range);
    for (int page = 1; page <= pages; ++page) {
        // The window is asked before the page switch, so a cancel on page 2 returns while page 1
        // is still open and never ended.
        if (progress && !progress->sending(page, pages)) return PagesOutcome::Cancelled;
        // Short-circuit: when endPage fails, startPage is not called for the next page.
        if (page > 1 && (!printer.endPage() || !printer.startPage())) return PagesOutcome::Failed;
        DrawingTarget& target = printer.page();
        form.drawPageForm(target, page);
        const PageLines lines = pageLines(range, page);
        for (int line = lines.first; line <= lines.last; ++line) {
            // The second argument is the row's position on the page, counted from 1; with the
            // tests' 35 rows per page, a full page's last row gets 35.
            form.drawListRow(target, line, line - lines.first + 1);
        }
    }
    return PagesOutcome::Sent;
}

}  // namespace

PrintResult printAlarmList(bool withRange, const PrintServices& s) {
    // Without a range window the run prints every row.
    PrintRange range = wholeTable(s.table.rowCount());
    if (withRange) {
        const auto typed = s.rangeWindow.run();
        if (!typed) return PrintResult::RangeCancelled;
        // The typed values are clamped to the table: with 123 rows, 7..5000 becomes 7..123, 50..20
        // prints row 50 alone, and 0..2 starts at row 1.
        range = clampRange(typed->from, typed->to, s.table.rowCount());
    }

    // The question shows the clamped range, not the typed one.
    if (!s.prompts.askYesNo(kConfirmTitle, confirmationText(range))) {
        s.prompts.stop(kMsgUserCancel);
        return PrintResult::UserCancelled;
    }

    PrinterDevice* printer = s.printers.selectPrinter();
    if (!printer) {
        s.prompts.stop(kMsgNoPrinter);
        return PrintResult::NoPrinter;
    }
    // Read once, then checked for dpi, paper and orientation in that order, so only the first
    // failing check is reported.
    const PrinterInfo info = readPrinterInfo(printer);
    if (info.dpi != 100 && info.dpi != 300 && info.dpi != 600) {
        s.prompts.stop(kMsgWrongDpi);
        return PrintResult::WrongDpi;
    }
    if (info.paper != "A4") {
        s.prompts.stop(kMsgNotA4);
        return PrintResult::NotA4;
    }
    if (info.orientation != "LANDSCAPE") {
        s.prompts.stop(kMsgNotLandscape);
        return PrintResult::NotLandscape;
    }

    // A font failure returns without any message.
    if (!createPrintFonts(s.fonts, info.dpi)) return PrintResult::FontFailed;
    // The layout takes the fonts just created for the printer's dpi.
    PageLayout layout = computePageLayout(info, s.fonts, s.clock);
    PageForm form(info, layout, s.table, s.clock);

    // A failure here calls no abortDocument, because no job was started.
    if (!printer->startDocument(printJobName(s.clock.localTime()))) {
        s.prompts.stop(kMsgDocumentFailed);
        return PrintResult::DocumentFailed;
    }
    // From here on a failure or a cancel throws the job away, so that no half-printed list
    // comes out.
    std::optional<ProgressShown> shown(std::in_place, s.progress, pageCount(range));
    // The caller starts the first page, because printPages only starts the pages after the first.
    if (!printer->startPage()) {
        printer->abortDocument();
        // The progress window is closed before the message box appears.
        shown.reset();
        s.prompts.stop(kMsgDrawingFailed);
        return PrintResult::DrawingFailed;
    }
    const PagesOutcome outcome = printPages(*printer, form, range, s.progress);
    if (outcome == PagesOutcome::Cancelled) {
        printer->abortDocument();
        shown.reset();
        s.prompts.stop(kMsgUserCancel);
        return PrintResult::SendingCancelled;
    }
    // Because of the short-circuit, the last page is ended only when every page was sent.
    if (outcome == PagesOutcome::Failed || !printer->endPage()) {
        printer->abortDocument();
        shown.reset();
        s.prompts.stop(kMsgPageFailed);
        return PrintResult::PageFailed;
    }
    if (!printer->endDocument()) {
        // abortDocument is called even after a failed endDocument.
        printer->abortDocument();
        shown.reset();
        s.prompts.stop(kMsgEndFailed);
        return PrintResult::EndFailed;
    }
    // The destructor of shown closes the progress window here.
    return PrintResult::Printed;
}

}  // namespace karvelo::print
