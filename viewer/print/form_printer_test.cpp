/*
 * Checks the printer queries, the form primitives and the print font table against fake printers
 * and a target that records filled boxes. The query tests build metrics with known pixel and
 * millimetre sizes. They then compare the resolution, paper name and orientation, including with a
 * null printer. Each primitive case draws on a fresh recording target and compares the exact box
 * list, so every clamp can be read off the expected boxes. A target whose fills fail checks that
 * the primitives then report 0.
 */
#include "viewer/print/form_printer.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "viewer/print/print_fonts.hpp"
#include "viewer/print/testing/fake_printer.hpp"

namespace karvelo::print {
namespace {

using testing::FakePrintFonts;
using testing::FilledBox;
using testing::Orientation;
using testing::Paper;
using testing::paperMetrics;
using testing::RecordingDrawingTarget;

// A printer of one pixel per millimetre whose sheet is `width` x `height` pixels (and so
// square millimetres), or whose printable size in pixels and millimetres is given.
FixedPrinterMetrics rawMetrics(int horzRes, int horzSize, int vertRes, int vertSize,
                               int physicalWidth = 0, int physicalHeight = 0) {
    FixedPrinterMetrics m;
    m.horzRes = horzRes;
    m.horzSize = horzSize;
    m.vertRes = vertRes;
    m.vertSize = vertSize;
    m.physicalWidth = physicalWidth;
    m.physicalHeight = physicalHeight;
    return m;
}

// The height of 1 lets a single number, the width, set the area in square millimetres, so each
// area bound can be probed exactly: sheetOfArea(61151, 1) is a sheet of 61151 mm².
FixedPrinterMetrics sheetOfArea(int width, int height) {
    return rawMetrics(100, 100, 100, 100, width, height);
}

TEST(PrinterQueries, ResolutionIsMeasuredTruncatedAndSnapped) {
    struct Case {
        const char* what;
        FixedPrinterMetrics metrics;
        int dpi;
    };
    // The resolution is pixels over millimetres times 25.4. For example, 5999 px over 254 mm gives
    // 599.9, which truncates to 599 and snaps to 600 because it is within two; 5972 gives 597,
    // three off, and stays. The averaged case measures 1204 and 1200 on the two axes, averages
    // them to 1202 and snaps to 1200.
    const Case cases[] = {
        {"A4 landscape 100 dpi", paperMetrics(Paper::A4, Orientation::Landscape, 100), 100},
        {"A4 landscape 300 dpi", paperMetrics(Paper::A4, Orientation::Landscape, 300), 300},
        {"A4 portrait 600 dpi", paperMetrics(Paper::A4, Orientation::Portrait, 600), 600},
        {"599.9 truncates to 599, snaps", rawMetrics(5999, 254, 5999, 254), 600},
        {"597.2 stays 597", rawMetrics(5972, 254, 5972, 254), 597},
        {"averaged axes 1202 snap to 1200", rawMetrics(12040, 254, 12000, 254), 1200},
        {"304 is not snapped", rawMetrics(3041, 254, 3041, 254), 304},
        {"98 snaps to 100", rawMetrics(9810, 2540, 9810, 2540), 100},
        // A driver without a size in millimetres must not divide by zero.
        {"no horizontal size", rawMetrics(4961, 0, 7016, 297), 0},
        {"no vertical size", rawMetrics(4961, 210, 7016, 0), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printerDpi(&c.metrics), c.dpi) << c.what;
    }
    EXPECT_EQ(printerDpi(nullptr), 0);
}

TEST(PrinterQueries, PaperFormatByAreaInOpenIntervals) {
    struct Case {
        const char* what;
        FixedPrinterMetrics metrics;
        const char* name;
    };
    // The A4 window is open at both ends: 61150 and 63180 mm² give "" while 61151 and 63179 give
    // "A4", and a real A4 sheet (210 × 297 = 62370) lies inside it. Without millimetre sizes the
    // area cannot be measured, so the name is empty.
    const Case cases[] = {
        {"A4 landscape", paperMetrics(Paper::A4, Orientation::Landscape, 600), "A4"},
        {"A4 portrait", paperMetrics(Paper::A4, Orientation::Portrait, 300), "A4"},
        {"Letter", paperMetrics(Paper::Letter, Orientation::Landscape, 600), ""},
        {"A3", sheetMetrics(420, 297, 300), "A3"},
        {"A5", sheetMetrics(148, 210, 300), "A5"},
        {"A6", sheetMetrics(105, 148, 300), "A6"},
        {"A4 lower bound", sheetOfArea(61150, 1), ""},
        {"just above it", sheetOfArea(61151, 1), "A4"},
        {"just below the upper bound", sheetOfArea(63179, 1), "A4"},
        {"A4 upper bound", sheetOfArea(63180, 1), ""},
        {"A6 lower bound", sheetOfArea(15050, 1), ""},
        {"A3 upper bound", sheetOfArea(126180, 1), ""},
        {"no size in millimetres", rawMetrics(7016, 0, 4961, 0, 7016, 4961), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(paperFormatName(&c.metrics), c.name) << c.what;
    }
    EXPECT_EQ(paperFormatName(nullptr), "");
}

TEST(PrinterQueries, OrientationFromTheWholeSheet) {
    const auto landscape = paperMetrics(Paper::A4, Orientation::Landscape, 600);
    const auto portrait = paperMetrics(Paper::A4, Orientation::Portrait, 600);
    // A square sheet is not wider than high, so it counts as portrait.
    const auto square = sheetOfArea(500, 500);
    EXPECT_EQ(orientationName(&landscape), "LANDSCAPE");
    EXPECT_EQ(orientationName(&portrait), "PORTRETE");
    EXPECT_EQ(orientationName(&square), "PORTRETE");
    EXPECT_EQ(orientationName(nullptr), "");
    EXPECT_EQ(physicalWidth(nullptr), 0);
    EXPECT_EQ(printableHeight(nullptr), 0);
}

TEST(FormPrimitives, ClampTheirArgumentsBeforeDrawing) {
    const Colour red = rgb(255, 0, 0);
    const Colour blue = rgb(0, 0, 255);
    using Draw = std::function<int(RecordingDrawingTarget&)>;
    struct Case {
        const char* what;
        Draw draw;
        // Boxes in drawing order. A framed box yields the frame colour as a full box and then the
        // fill inset by the frame on every side, e.g. 100 × 50 with frame 3 gives a fill at +3 of
        // 94 × 44. A frame of 0, a negative frame, or one larger than the width or height draws
        // the fill alone. A frame over half the box (6 on 10) leaves no inner box, so only the
        // frame colour is drawn.
        std::vector<FilledBox> boxes;
    };
    // Thickness is clamped to 1..40 and length and spacing to at least 1. Positions are clamped to
    // at least 0, direction to 0 or 1 (7 acts as vertical, -3 as horizontal), and any negative
    // colour becomes black. A series of 3 rules 15 apart from y 20 lands at 20, 35 and 50; a count
    // of 0 still draws one rule.
    const Case cases[] = {
        {"horizontal rule",
         [&](auto& t) { return drawRule(t, 5, 6, 100, 3, kHorizontal, red); },
         {{5, 6, 100, 3, red}}},
        {"vertical rule",
         [&](auto& t) { return drawRule(t, 5, 6, 100, 3, kVertical, red); },
         {{5, 6, 3, 100, red}}},
        {"thickness 0 draws 1 pixel",
         [&](auto& t) { return drawRule(t, 0, 0, 50, 0, 0, red); },
         {{0, 0, 50, 1, red}}},
        {"thickness 55 draws 40",
         [&](auto& t) { return drawRule(t, 0, 0, 50, 55, 0, red); },
         {{0, 0, 50, 40, red}}},
        {"direction 7 is vertical",
         [&](auto& t) { return drawRule(t, 0, 0, 50, 2, 7, red); },
         {{0, 0, 2, 50, red}}},
        {"direction -3 is horizontal",
         [&](auto& t) { return drawRule(t, 0, 0, 50, 2, -3, red); },
         {{0, 0, 50, 2, red}}},
        {"negative x, y, colour and length",
         [&](auto& t) { return drawRule(t, -4, -9, -20, 2, 0, -1); },
         {{0, 0, 1, 2, kBlack}}},
        {"rule series",
         [&](auto& t) { return drawRuleSeries(t, 10, 20, 300, 2, 3, 15, blue); },
         {{10, 20, 300, 2, blue}, {10, 35, 300, 2, blue}, {10, 50, 300, 2, blue}}},
        {"series with nothing positive",
         [&](auto& t) { return drawRuleSeries(t, -1, -1, 0, 0, 0, 0, -5); },
         {{0, 0, 1, 1, kBlack}}},
        {"series thickness 41 and spacing 0",
         [&](auto& t) { return drawRuleSeries(t, 0, 0, 10, 41, 2, 0, red); },
         {{0, 0, 10, 40, red}, {0, 1, 10, 40, red}}},
        {"framed box",
         [&](auto& t) { return drawFramedBox(t, 10, 20, 100, 50, 3, red, blue); },
         {{10, 20, 100, 50, red}, {13, 23, 94, 44, blue}}},
        {"frame 0: fill only",
         [&](auto& t) { return drawFramedBox(t, 10, 20, 100, 50, 0, red, blue); },
         {{10, 20, 100, 50, blue}}},
        {"frame 5 on a box 4 high: fill only",
         [&](auto& t) { return drawFramedBox(t, 10, 20, 100, 4, 5, red, blue); },
         {{10, 20, 100, 4, blue}}},
        {"frame wider than the box: fill only",
         [&](auto& t) { return drawFramedBox(t, 0, 0, 4, 100, 5, red, blue); },
         {{0, 0, 4, 100, blue}}},
        {"negative frame: fill only",
         [&](auto& t) { return drawFramedBox(t, 0, 0, 40, 40, -2, red, blue); },
         {{0, 0, 40, 40, blue}}},
        {"box without size, negative place and colours",
         [&](auto& t) { return drawFramedBox(t, -5, -5, 0, -3, 0, -1, -1); },
         {{0, 0, 1, 1, kBlack}}},
        // The frame covers the whole box; no inverted inner box is drawn.
        {"frame thicker than half the box",
         [&](auto& t) { return drawFramedBox(t, 0, 0, 10, 10, 6, red, blue); },
         {{0, 0, 10, 10, red}}},
    };
    FakePrintFonts fonts;
    for (const Case& c : cases) {
        // A fresh target per case keeps each case's boxes apart.
        RecordingDrawingTarget target(fonts);
        EXPECT_EQ(c.draw(target), 1) << c.what;
        EXPECT_EQ(target.boxes, c.boxes) << c.what;
    }
}

TEST(FormPrimitives, CentreMarkSitsOnTheSheetsMiddleAndIsClampedToTheResolution) {
    FakePrintFonts fonts;
    // At 100 dpi the mark's length is clamped to dpi/10..dpi, so 5 becomes 10, 20 stays and 150
    // becomes 100; colour -7 becomes black.
    const auto a4 = paperMetrics(Paper::A4, Orientation::Landscape, 100);
    const int x = a4.physicalWidth / 2 - a4.physicalOffsetX;
    struct Case {
        int length;
        int drawn;
    };
    for (const Case c : {Case{5, 10}, Case{20, 20}, Case{150, 100}}) {
        RecordingDrawingTarget target(fonts);
        EXPECT_EQ(drawCentreMark(target, &a4, c.length, -7), 1);
        EXPECT_EQ(target.boxes, (std::vector<FilledBox>{{x, 0, 1, c.drawn, kBlack}})) << c.length;
    }
    RecordingDrawingTarget target(fonts);
    // Without a printer there is no sheet to centre on, so nothing is drawn and 0 is returned.
    EXPECT_EQ(drawCentreMark(target, nullptr, 20, 0), 0);
    EXPECT_TRUE(target.boxes.empty());
}

TEST(FormPrimitives, ReportATargetThatDoesNotDraw) {
    FakePrintFonts fonts;
    RecordingDrawingTarget target(fonts);
    // Every fill fails, so each primitive returns 0 even with valid arguments.
    target.failFills = true;
    EXPECT_EQ(drawRule(target, 0, 0, 10, 1, 0, 0), 0);
    EXPECT_EQ(drawRuleSeries(target, 0, 0, 10, 1, 3, 5, 0), 0);
    EXPECT_EQ(drawFramedBox(target, 0, 0, 10, 10, 1, 0, 0), 0);
}

TEST(PrintFontTable, SizesPerResolutionAndPixelHeightsForA96DpiScreen) {
    struct Case {
        int dpi;
        int sizes[4];  // slots 5, 6, 7, 8
    };
    for (const Case& c :
         {Case{100, {5, 8, 8, 20}}, Case{300, {14, 28, 28, 56}}, Case{600, {28, 56, 56, 112}}}) {
        const auto table = printFontTable(c.dpi);
        ASSERT_TRUE(table) << c.dpi;
        for (int i = 0; i < 4; ++i) {
            const SlotFont& f = (*table)[i];
            EXPECT_EQ(f.slot, 5 + i);
            EXPECT_EQ(f.face, "ARIAL");
            EXPECT_EQ(f.pointSize, c.sizes[i]) << c.dpi << " slot " << f.slot;
            EXPECT_EQ(f.bold, f.slot == kHeaderFont || f.slot == kTitleFont);
        }
    }
    EXPECT_FALSE(printFontTable(1200));
    // The pixel height is the point size × 96/72, rounded and negated: 28 gives 37.33 and so -37,
    // 5 gives 6.67 and so -7, and 112 gives 149.33 and so -149.
    EXPECT_EQ(fontPixelHeight(28), -37);
    EXPECT_EQ(fontPixelHeight(5), -7);
    EXPECT_EQ(fontPixelHeight(112), -149);
}

TEST(PrintFontTable, MeasuresAnswerZeroForEmptyTextsAndEmptySlots) {
    FakePrintFonts fonts;
    ASSERT_TRUE(createPrintFonts(fonts, 300));
    // At 300 dpi the fake row font is 37 pixels high and 18 per character, so "Seite" measures 90.
    EXPECT_EQ(fontHeight(fonts, kRowFont), 37);
    EXPECT_EQ(textWidth(fonts, "Seite", kRowFont), 5 * 18);
    const int calls = fonts.measureCalls;
    EXPECT_EQ(textWidth(fonts, "", kRowFont), 0);
    EXPECT_EQ(fonts.measureCalls, calls);  // not measured at all
    // Slots outside 5 to 8 hold no font and measure 0.
    EXPECT_EQ(fontHeight(fonts, 4), 0);
    EXPECT_EQ(textWidth(fonts, "x", 9), 0);

    FakePrintFonts failing;
    failing.failingSlots = {kHeaderFont};
    // Creation fails when any slot's font cannot be made, and at 200 dpi, which has no table.
    EXPECT_FALSE(createPrintFonts(failing, 600));
    EXPECT_FALSE(createPrintFonts(failing, 200));
}

}  // namespace
}  // namespace karvelo::print
