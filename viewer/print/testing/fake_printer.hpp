#pragma once
// A printer for tests: A4 or Letter, portrait or landscape, at any resolution, whose job
// operations can be made to fail; it records the job's operations and draws its pages on
// a recording target. Also a chooser that hands it out, and scripted prompts and range
// window for the print run.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "viewer/print/print_range.hpp"
#include "viewer/print/print_run.hpp"
#include "viewer/print/printer_device.hpp"
#include "viewer/print/testing/recording_drawing_target.hpp"

namespace karvelo::print::testing {

enum class Paper { A4, Letter };
enum class Orientation { Portrait, Landscape };

FixedPrinterMetrics paperMetrics(Paper paper, Orientation orientation, int dpi);

class FakePrinter final : public PrinterDevice {
  public:
    FakePrinter(const FakePrintFonts& fonts, Paper paper = Paper::A4,
                Orientation orientation = Orientation::Landscape, int dpi = 600);

    FixedPrinterMetrics metrics;
    bool failStartDocument = false;
    int failStartPageAt = 0;  // the n-th startPage fails (from 1); 0: none
    int failEndPageAt = 0;    // the n-th endPage fails (from 1); 0: none
    bool failEndDocument = false;
    // "startDocument <name>", "startPage", "endPage", "endDocument", "abortDocument"
    std::vector<std::string> calls;
    RecordingDrawingTarget target;

    int deviceCaps(DeviceCap cap) const override { return metrics.deviceCaps(cap); }
    bool startDocument(std::string_view name) override;
    bool startPage() override;
    bool endPage() override;
    bool endDocument() override;
    void abortDocument() override;
    DrawingTarget& page() override { return target; }

    int pagesStarted() const { return startPages_; }

  private:
    int startPages_ = 0;
    int endPages_ = 0;
};

class FakePrinterChooser final : public PrinterChooser {
  public:
    PrinterDevice* printer = nullptr;  // nullptr: the dialog is cancelled
    int calls = 0;
    PrinterDevice* selectPrinter() override {
        ++calls;
        return printer;
    }
};

class ScriptedRangeWindow final : public RangeWindow {
  public:
    std::optional<TypedRange> answer;  // nothing: cancelled
    int runs = 0;
    std::optional<TypedRange> run() override {
        ++runs;
        return answer;
    }
};

class ScriptedPrintPrompts final : public PrintPrompts {
  public:
    bool answerYes = true;
    struct Question {
        std::string title;
        std::string text;
    };
    std::vector<Question> questions;
    std::vector<std::string> stops;

    bool askYesNo(std::string_view title, std::string_view text) override {
        questions.push_back({std::string(title), std::string(text)});
        return answerYes;
    }
    void stop(std::string_view text) override { stops.emplace_back(text); }
};

}  // namespace karvelo::print::testing
