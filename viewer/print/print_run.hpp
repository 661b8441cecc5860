#pragma once
// Printing the alarm list ("ganze Liste drucken", "Ausschnitt drucken"): range, question,
// printer choice and checks, fonts, layout, the print job and its pages.
#include <string_view>

#include "common/clock.hpp"
#include "common/message_boxes.hpp"
#include "viewer/print/print_fonts.hpp"
#include "viewer/print/print_range.hpp"
#include "viewer/print/print_table.hpp"
#include "viewer/print/printer_device.hpp"

namespace karvelo::print {

inline constexpr std::string_view kStopTitle = "STOP";
inline constexpr std::string_view kMsgUserCancel = "Abbruch durch Benutzer";
inline constexpr std::string_view kMsgNoPrinter = "Kein Drucker gewählt";
inline constexpr std::string_view kMsgWrongDpi = "Falsche Einstellung für DPI";
inline constexpr std::string_view kMsgNotA4 = "Format A4 nicht eingestellt";
inline constexpr std::string_view kMsgNotLandscape = "Kein Querformat eingestellt";
inline constexpr std::string_view kMsgDocumentFailed = "Der Drucker konnte\rnicht geöffnet werden.";
inline constexpr std::string_view kMsgDrawingFailed =
    "Der Druckvorgang konnte\rnicht gestartet werden.";
// A page that cannot be started or finished after the first one: the job is thrown away.
inline constexpr std::string_view kMsgPageFailed = "Der Druckvorgang wurde\rabgebrochen.";
inline constexpr std::string_view kMsgEndFailed =
    "Der Druckvorgang konnte\rnicht abgeschlossen werden.";
inline constexpr std::string_view kJobNamePrefix = "Karvelo_Listenausdruck_";

// The question and the messages of a print run.
class PrintPrompts {
  public:
    virtual ~PrintPrompts() = default;
    // The viewer's askYesNo under `title` (question icon, on top, first button default);
    // true when the user chose yes.
    virtual bool askYesNo(std::string_view title, std::string_view text) = 0;
    // A plain message box titled "STOP" with the stop icon, not on top.
    virtual void stop(std::string_view text) = 0;
};

// PrintPrompts on plain message boxes, with the flags the viewer's message operations use.
class MessageBoxPrintPrompts final : public PrintPrompts {
  public:
    explicit MessageBoxPrintPrompts(MessageBoxes& boxes) : boxes_(boxes) {}
    bool askYesNo(std::string_view title, std::string_view text) override;
    void stop(std::string_view text) override;

  private:
    MessageBoxes& boxes_;
};

inline constexpr std::string_view kProgressTitle = "Drucken ...";
inline constexpr std::string_view kProgressCancel = "Abbrechen";
// "Seite n von m": the page being sent to the printer.
std::string progressText(int page, int pages);

// The small window that shows which page is being sent and offers to cancel the job.
class PrintProgress {
  public:
    virtual ~PrintProgress() = default;
    // Shows the window for a job of `pages` pages.
    virtual void open(int pages) = 0;
    // Page `page` is about to be drawn and sent; false once the user has cancelled.
    virtual bool sending(int page, int pages) = 0;
    // Closes the window, whichever way the job ended.
    virtual void close() = 0;
};

struct PrintServices {
    PrintTable& table;
    RangeWindow& rangeWindow;
    PrintPrompts& prompts;
    PrinterChooser& printers;
    PrintFonts& fonts;
    Clock& clock;
    // Nothing: the pages are sent without a window.
    PrintProgress* progress = nullptr;
};

// How a run ended; the viewer does not use it, tests and logs may.
enum class PrintResult {
    Printed,
    RangeCancelled,
    UserCancelled,
    // "Abbrechen" in the progress window: the job was thrown away.
    SendingCancelled,
    NoPrinter,
    WrongDpi,
    NotA4,
    NotLandscape,
    FontFailed,
    DocumentFailed,
    DrawingFailed,
    PageFailed,
    EndFailed,
};

// "Karvelo_Listenausdruck_" and the local time as yyyymmdd_hhii.
std::string printJobName(const DateTime& now);

// Prints the alarm table, the lines chosen in the range window (`withRange`) or all.
PrintResult printAlarmList(bool withRange, const PrintServices& services);

}  // namespace karvelo::print
