// Printing speed under Wine: a generated log of 10 000 records (286 pages) printed from
// the viewer's main window on the default printer (the PDF queue of scripts/cups-pdf.sh)
// at 600 dpi, A4 landscape. Prints the time from the answered confirmation until the last
// page is handed to the spooler (EndDoc returned), the pages per second, and beside it, in
// the same run, the time to draw the same pages onto in-memory targets: one that only
// counts (the form's own work) and a printer-sized monochrome bitmap (the form and GDI).
#include <windows.h>

#include <cstdio>
#include <string>

#include "bench/log_generator.hpp"
#include "common/testing/fixed_clock.hpp"
#include "common/testing/memory_file_system.hpp"
#include "common/testing/memory_key_value_store.hpp"
#include "common/testing/scripted_message_boxes.hpp"
#include "viewer/app/commands.hpp"
#include "viewer/app/testing/fake_main_window.hpp"
#include "viewer/app/testing/fake_search_dialog.hpp"
#include "viewer/app/win32/main_window_win32.hpp"
#include "viewer/app/win32/viewer_printing_win32.hpp"
#include "viewer/print/page_layout.hpp"
#include "viewer/print/page_preview.hpp"
#include "viewer/print/testing/win32/printer_settings.hpp"

using namespace karvelo;
using namespace karvelo::print;

namespace {

constexpr int kRecords = 10'000;

double now() {
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

// The viewer's prompts, noting the moment the confirmation was answered.
class TimedPrompts final : public PrintPrompts {
  public:
    explicit TimedPrompts(PrintPrompts& inner) : inner_(inner) {}
    bool askYesNo(std::string_view title, std::string_view text) override {
        const bool yes = inner_.askYesNo(title, text);
        confirmed = now();
        return yes;
    }
    void stop(std::string_view text) override { inner_.stop(text); }
    double confirmed = 0;

  private:
    PrintPrompts& inner_;
};

// Counts what is drawn; no pixels.
class CountingTarget final : public DrawingTarget {
  public:
    long long calls = 0;
    explicit CountingTarget(PrintFonts& fonts) : fonts_(fonts) {}
    bool fillRect(int, int, int, int, Colour) override { return ++calls, true; }
    void selectFont(int slot) override { slot_ = slot; }
    void setTextColour(Colour) override {}
    void drawText(int, int, std::string_view) override { ++calls; }
    int textWidth(std::string_view text) override { return fonts_.measureWidth(slot_, text); }
    int textHeight(std::string_view text) override { return fonts_.measureHeight(slot_, text); }

  private:
    PrintFonts& fonts_;
    int slot_ = 0;
};

// Every page of the range drawn on `target`, as the print run draws them.
void drawAllPages(PageForm& form, DrawingTarget& target, const PrintRange& range) {
    for (int page = 1; page <= pageCount(range); ++page) {
        form.drawPageForm(target, page);
        const PageLines lines = pageLines(range, page);
        for (int line = lines.first; line <= lines.last; ++line) {
            form.drawListRow(target, line, line - lines.first + 1);
        }
    }
}

}  // namespace

int main() {
    const std::string printer = print::testing::defaultPrinter();
    if (printer != "KarveloPDF") {
        std::printf("print_spool_bench: no PDF printer (scripts/cups-pdf.sh sets it up)\n");
        return 1;
    }
    if (!print::testing::setPrinterDefaults(printer, DMORIENT_LANDSCAPE, 600)) return 1;

    MainWindowFonts fonts = createViewerFonts(96);
    Win32MainWindow window;
    if (!window.create(GetModuleHandleA(nullptr), fonts, 0, 0, 800, 600, false)) return 1;
    karvelo::testing::ScriptedFileDialogs dialogs;
    karvelo::testing::ScriptedSearchDialog searchDialog;
    karvelo::testing::ScriptedMessageBoxes boxes;
    ViewerMessages messages{boxes};
    karvelo::testing::MemoryKeyValueStore store;
    HelperError error;
    RegistryHelper registry{store, error};
    karvelo::testing::MemoryFileSystem files;
    karvelo::testing::FixedClock clock;
    ViewerCommands commands{window, dialogs, searchDialog, messages, registry, files, clock};
    ViewerPrintPrompts viewerPrompts{messages, boxes};
    TimedPrompts prompts{viewerPrompts};
    ViewerPrinting printing{window.handle(), commands.document(), fonts.normal, prompts, clock};
    printing.chooser().useDefaultPrinter = true;

    registry.RegistryCreateKey(kCurrentUser, "Software\\Brenmoor\\KarveloRead\\");
    files.putFile("D:\\Logs\\Bench.com", karvelo::bench::generateAlarmLog(kRecords));
    dialogs.answers = {"D:\\Logs\\Bench.com"};
    commands.dispatch(kCmdLoad);
    const int rows = commands.document().rowCount();
    const PrintRange range = wholeTable(rows);
    const int pages = pageCount(range);

    boxes.shown.clear();
    boxes.answers = {mb::kIdYes};
    const PrintResult result = printing.print(false);
    const double spooled = now();
    if (result != PrintResult::Printed) {
        std::printf("print_spool_bench: the print run failed (%d)\n", static_cast<int>(result));
        return 1;
    }
    const double printSeconds = spooled - prompts.confirmed;

    // The same pages, laid out as on the printer (same table, fonts, 600-dpi A4 landscape).
    DocumentPrintTable table(commands.document());
    Win32PrintFonts printFonts;
    createPrintFonts(printFonts, 600);
    const FixedPrinterMetrics sheet = sheetMetrics(297, 210, 600);
    const PrinterInfo info = readPrinterInfo(&sheet);
    PageLayout layout = computePageLayout(info, printFonts, clock);
    PageForm form(info, layout, table, clock);

    CountingTarget counting(printFonts);
    double t0 = now();
    drawAllPages(form, counting, range);
    const double countingSeconds = now() - t0;

    win32::OwnedDc memory(CreateCompatibleDC(nullptr));
    win32::GdiObject<HBITMAP> bitmap(CreateBitmap(sheet.horzRes, sheet.vertRes, 1, 1, nullptr));
    win32::Selection selected(memory.get(), bitmap.get());
    if (!selected) return 1;
    DcDrawingTarget bitmapTarget(memory.get(), printFonts);
    bitmapTarget.restoreState();
    t0 = now();
    drawAllPages(form, bitmapTarget, range);
    const double bitmapSeconds = now() - t0;

    std::printf("print_spool_bench: %d lines, %d pages at 600 dpi on %s\n", rows, pages,
                printer.c_str());
    std::printf("  confirmation to job in spooler:   %8.2f s, %7.1f pages/s\n", printSeconds,
                pages / printSeconds);
    std::printf("  same pages, counting target:      %8.3f s, %7.1f pages/s (%lld calls)\n",
                countingSeconds, pages / countingSeconds, counting.calls);
    std::printf("  same pages, 1-bit bitmap (GDI):   %8.3f s, %7.1f pages/s\n", bitmapSeconds,
                pages / bitmapSeconds);
    std::printf("  ratio printing / counting target: %8.1f\n", printSeconds / countingSeconds);
    std::printf("  ratio printing / bitmap:          %8.1f\n", printSeconds / bitmapSeconds);
    DestroyWindow(window.handle());
    return 0;
}
