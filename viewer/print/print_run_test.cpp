/*
 * Checks printAlarmList end to end. A Rig bundles a numbered table, a scripted range window and
 * prompts, fonts with fixed measures, an A4 landscape printer at 600 dpi and a fixed clock, and
 * run hands them over as PrintServices. Table-driven cases compare the row numbers drawn on each
 * page, the questions and STOP texts, and the printer's recorded job calls. RecordingProgress logs
 * what the progress window showed, and how many STOP messages existed when it closed. The last
 * test checks the flags MessageBoxPrintPrompts passes to message boxes.
 */
#include "viewer/print/print_run.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "common/testing/fixed_clock.hpp"
#include "common/testing/scripted_message_boxes.hpp"
#include "common/text.hpp"
#include "viewer/print/page_layout.hpp"
#include "viewer/print/testing/fake_printer.hpp"
#include "viewer/print/testing/vector_print_table.hpp"

namespace karvelo::print {
namespace {

using testing::Orientation;
using testing::Paper;

using Calls = std::vector<std::string>;
// The startDocument call expected for the fixed clock's time.
const std::string kJob = "startDocument Karvelo_Listenausdruck_20121228_0905";

// A loaded table of `rows` lines, an A4 landscape printer at 600 dpi and scripted answers.
struct Rig {
    testing::VectorPrintTable table;
    testing::ScriptedRangeWindow rangeWindow;
    testing::ScriptedPrintPrompts prompts;
    testing::FakePrintFonts fonts;
    // Built after fonts, because members are initialised in declaration order and the printer's
    // target measures text with them.
    testing::FakePrinter printer{fonts};
    testing::FakePrinterChooser chooser;
    karvelo::testing::FixedClock clock;

    explicit Rig(int rows = 10) : table(testing::VectorPrintTable::numbered(rows)) {
        // The print dialog hands out the rig's printer unless a case sets it to nullptr.
        chooser.printer = &printer;
    }
    PrintResult run(bool withRange, PrintProgress* progress = nullptr) {
        // Fields follow PrintServices' order; progress stays nullptr unless a test passes one.
        return printAlarmList(withRange,
                              {table, rangeWindow, prompts, chooser, fonts, clock, progress});
    }
    // The first column of every row drawn, per page: the running numbers as printed.
    std::vector<std::vector<std::string>> printedPages() const {
        // One entry per started page, so a page that was started but has no rows shows up as an
        // empty list.
        std::vector<std::vector<std::string>> pages(printer.pagesStarted());
        for (const auto& t : printer.target.texts) {
            // Keeps only 4-character texts in the row font, the width that lines() pads the
            // numbers to; t.page counts from 1.
            if (t.slot == kRowFont && t.text.size() == 4) pages[t.page - 1].push_back(t.text);
        }
        return pages;
    }
};

std::vector<std::string> lines(int from, int to) {
    std::vector<std::string> out;
    // 7 becomes "   7", and lines(36, 70) yields 35 entries.
    for (int n = from; n <= to; ++n) out.push_back(alignRight(std::to_string(n), 4, ' '));
    return out;
}

TEST(PrintAlarmList, PagesOf35LinesWithBreaksAndNumbers) {
    struct Case {
        const char* what;
        int rows;
        std::optional<TypedRange> range;  // nothing: the whole list
        std::vector<std::vector<std::string>> pages;
    };
    // Pages hold 35 rows: 71 rows spill one row onto a third page, a from above to prints only
    // from, a to past the table stops at the last row, and a from of 0 starts at row 1.
    const Case cases[] = {
        {"70 lines", 70, std::nullopt, {lines(1, 35), lines(36, 70)}},
        {"71 lines", 71, std::nullopt, {lines(1, 35), lines(36, 70), lines(71, 71)}},
        {"1 to 35", 100, TypedRange{1, 35}, {lines(1, 35)}},
        {"1 to 36", 100, TypedRange{1, 36}, {lines(1, 35), lines(36, 36)}},
        {"from past to", 100, TypedRange{50, 20}, {lines(50, 50)}},
        {"to past the table", 40, TypedRange{30, 900}, {lines(30, 40)}},
        {"empty from field", 40, TypedRange{0, 2}, {lines(1, 2)}},
    };
    for (const Case& c : cases) {
        Rig rig(c.rows);
        rig.rangeWindow.answer = c.range;
        // The range window is used only in the cases that give a range.
        EXPECT_EQ(rig.run(c.range.has_value()), PrintResult::Printed) << c.what;
        EXPECT_EQ(rig.printedPages(), c.pages) << c.what;
        EXPECT_TRUE(rig.prompts.stops.empty()) << c.what;
        const int pages = static_cast<int>(c.pages.size());
        for (int p = 1; p <= pages; ++p) {
            // The number text for page p must be drawn on page p.
            const auto* number = rig.printer.target.find("Seite " + std::to_string(p));
            ASSERT_TRUE(number) << c.what << p;
            EXPECT_EQ(number->page, p) << c.what;
        }
        // One startPage, then endPage and startPage for every further page, then the final endPage
        // and endDocument.
        Calls expected = {kJob, "startPage"};
        for (int p = 2; p <= pages; ++p) expected.insert(expected.end(), {"endPage", "startPage"});
        expected.insert(expected.end(), {"endPage", "endDocument"});
        EXPECT_EQ(rig.printer.calls, expected) << c.what;
    }
}

TEST(PrintAlarmList, AsksWithTheClampedRangeAndCreatesTheFontsForTheDpi) {
    Rig rig(123);
    // With 123 rows, 7..5000 is clamped to 7..123 before the question.
    rig.rangeWindow.answer = TypedRange{7, 5000};
    rig.run(true);
    ASSERT_EQ(rig.prompts.questions.size(), 1u);
    EXPECT_EQ(rig.prompts.questions[0].title, "Ausdruck starten?");
    EXPECT_EQ(rig.prompts.questions[0].text, confirmationText({7, 123}));
    // The fonts must be created exactly as printFontTable lists them for 600 dpi, in that order.
    const auto table = *printFontTable(600);
    EXPECT_EQ(rig.fonts.created, std::vector<SlotFont>(table.begin(), table.end()));
}

TEST(PrintAlarmList, StopsWithTheFirstCheckThatFails) {
    struct Case {
        const char* what;
        std::function<void(Rig&)> setUp;
        PrintResult result;
        const char* message;  // nullptr: none
        Calls calls;
    };
    // The cases follow the order of printAlarmList's checks, and each one breaks a single step of
    // an otherwise good two-page run.
    const Case cases[] = {
        {"range window cancelled",
         [](Rig& r) { r.rangeWindow.answer.reset(); },
         PrintResult::RangeCancelled,
         nullptr,
         {}},
        {"question answered no",
         [](Rig& r) { r.prompts.answerYes = false; },
         PrintResult::UserCancelled,
         "Abbruch durch Benutzer",
         {}},
        {"print dialog cancelled",
         [](Rig& r) { r.chooser.printer = nullptr; },
         PrintResult::NoPrinter,
         "Kein Drucker gewählt",
         {}},
        // A Letter printer at 200 dpi in portrait fails the dpi check first.
        {"wrong dpi",
         [](Rig& r) {
             // 200 dpi is not accepted, and dpi is checked before paper.
             r.printer.metrics = testing::paperMetrics(Paper::Letter, Orientation::Portrait, 200);
         },
         PrintResult::WrongDpi,
         "Falsche Einstellung für DPI",
         {}},
        {"Letter in portrait",
         [](Rig& r) {
             // 600 dpi passes, and paper is checked before orientation.
             r.printer.metrics = testing::paperMetrics(Paper::Letter, Orientation::Portrait, 600);
         },
         PrintResult::NotA4,
         "Format A4 nicht eingestellt",
         {}},
        {"A4 portrait",
         [](Rig& r) {
             // A4 at 300 dpi passes dpi and paper, leaving only the orientation to fail.
             r.printer.metrics = testing::paperMetrics(Paper::A4, Orientation::Portrait, 300);
         },
         PrintResult::NotLandscape,
         "Kein Querformat eingestellt",
         {}},
        {"a font cannot be created",
         [](Rig& r) { r.fonts.failingSlots = {kTitleFont}; },
         PrintResult::FontFailed,
         nullptr,
         {}},
        {"job cannot be started",
         [](Rig& r) { r.printer.failStartDocument = true; },
         PrintResult::DocumentFailed,
         "Der Drucker konnte\rnicht geöffnet werden.",
         {kJob}},
        {"first page cannot be started",
         [](Rig& r) { r.printer.failStartPageAt = 1; },
         PrintResult::DrawingFailed,
         "Der Druckvorgang konnte\rnicht gestartet werden.",
         {kJob, "startPage", "abortDocument"}},
        {"second page cannot be started",
         [](Rig& r) { r.printer.failStartPageAt = 2; },
         PrintResult::PageFailed,
         "Der Druckvorgang wurde\rabgebrochen.",
         {kJob, "startPage", "endPage", "startPage", "abortDocument"}},
        {"first page cannot be ended",
         [](Rig& r) { r.printer.failEndPageAt = 1; },
         PrintResult::PageFailed,
         "Der Druckvorgang wurde\rabgebrochen.",
         {kJob, "startPage", "endPage", "abortDocument"}},
        {"last page cannot be ended",
         [](Rig& r) { r.printer.failEndPageAt = 2; },
         PrintResult::PageFailed,
         "Der Druckvorgang wurde\rabgebrochen.",
         {kJob, "startPage", "endPage", "startPage", "endPage", "abortDocument"}},
        {"job cannot be ended",
         [](Rig& r) { r.printer.failEndDocument = true; },
         PrintResult::EndFailed,
         "Der Druckvorgang konnte\rnicht abgeschlossen werden.",
         {kJob, "startPage", "endPage", "startPage", "endPage", "endDocument", "abortDocument"}},
    };
    for (const Case& c : cases) {
        // 40 rows at 35 per page make two pages, so failures on the second and the last page can
        // be reached.
        Rig rig(40);  // two pages
        // Every case runs with a range, so the range-window case can cancel.
        rig.rangeWindow.answer = TypedRange{1, 40};
        c.setUp(rig);
        EXPECT_EQ(rig.run(true), c.result) << c.what;
        EXPECT_EQ(rig.prompts.stops,
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.what;
        // abortDocument appears only after a successful startDocument.
        EXPECT_EQ(rig.printer.calls, c.calls) << c.what;
    }
}

// The progress window as the run sees it: what it was shown, and "Abbrechen" pressed
// while a given page was being sent.
struct RecordingProgress final : PrintProgress {
    // Must be set before the run, because close reads it to count the STOP messages already shown.
    testing::ScriptedPrintPrompts* prompts = nullptr;
    // 0 never matches, since pages are counted from 1.
    int cancelAt = 0;  // 0: never
    std::vector<std::string> shown;
    void open(int pages) override { shown.push_back("open " + std::to_string(pages)); }
    bool sending(int page, int pages) override {
        shown.push_back(progressText(page, pages));
        // Returns false only for the page numbered cancelAt.
        return page != cancelAt;
    }
    // Gone before any message of the run.
    void close() override { shown.push_back("close, " + std::to_string(prompts->stops.size())); }
};

TEST(PrintAlarmList, ProgressShowsEachPageAndAbbrechenThrowsTheJobAway) {
    struct Case {
        const char* what;
        int cancelAt;
        int failStartPageAt;
        PrintResult result;
        std::vector<std::string> shown, stops;
        Calls calls;
    };
    const Case cases[] = {
        {"sent to the end",
         0,
         0,
         PrintResult::Printed,
         {"open 3", "Seite 1 von 3", "Seite 2 von 3", "Seite 3 von 3", "close, 0"},
         {},
         {kJob, "startPage", "endPage", "startPage", "endPage", "startPage", "endPage",
          "endDocument"}},
        {"cancelled on page 2",
         2,
         0,
         PrintResult::SendingCancelled,
         {"open 3", "Seite 1 von 3", "Seite 2 von 3", "close, 0"},
         {"Abbruch durch Benutzer"},
         {kJob, "startPage", "abortDocument"}},
        {"cancelled at once",
         1,
         0,
         PrintResult::SendingCancelled,
         {"open 3", "Seite 1 von 3", "close, 0"},
         {"Abbruch durch Benutzer"},
         {kJob, "startPage", "abortDocument"}},
        {"a page fails",
         0,
         2,
         PrintResult::PageFailed,
         {"open 3", "Seite 1 von 3", "Seite 2 von 3", "close, 0"},
         {"Der Druckvorgang wurde\rabgebrochen."},
         {kJob, "startPage", "endPage", "startPage", "abortDocument"}},
    };
    for (const Case& c : cases) {
        // 71 rows make three pages: 35, 35 and 1 rows.
        Rig rig(71);
        // 2 makes the second startPage fail, which is the move to page 2.
        rig.printer.failStartPageAt = c.failStartPageAt;
        RecordingProgress progress;
        progress.prompts = &rig.prompts;
        progress.cancelAt = c.cancelAt;
        EXPECT_EQ(rig.run(false, &progress), c.result) << c.what;
        // "close, 0" in every case shows that the window closed before any STOP message.
        EXPECT_EQ(progress.shown, c.shown) << c.what;
        EXPECT_EQ(rig.prompts.stops, c.stops) << c.what;
        // A cancel on page 2 aborts without endPage for page 1, because the window is asked before
        // the page switch.
        EXPECT_EQ(rig.printer.calls, c.calls) << c.what;
    }
}

TEST(PrintAlarmList, PromptsOnMessageBoxesUseTheViewersQuestionAndAPlainStopBox) {
    karvelo::testing::ScriptedMessageBoxes boxes;
    // The first question gets yes and the second gets no.
    boxes.answers = {mb::kIdYes, mb::kIdNo};
    MessageBoxPrintPrompts prompts(boxes);
    EXPECT_TRUE(prompts.askYesNo("Ausdruck starten?", "Frage"));
    EXPECT_FALSE(prompts.askYesNo("Ausdruck starten?", "Frage"));
    prompts.stop("Kein Drucker gewählt");
    // Two questions and one STOP box.
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[0].caption, "Ausdruck starten?");
    EXPECT_EQ(boxes.shown[0].flags, mb::kIconQuestion | mb::kYesNo | mb::kTopmost);
    EXPECT_EQ(boxes.shown[2].caption, "STOP");
    EXPECT_EQ(boxes.shown[2].text, "Kein Drucker gewählt");
    // The stop box has only the stop icon, with no topmost flag.
    EXPECT_EQ(boxes.shown[2].flags, mb::kIconStop);
}

}  // namespace
}  // namespace karvelo::print
