/*
 * A `SummaryWindow` configured to compare two logs, with a fixed column table, German texts,
 * control ids and a save button labelled for CSV. It adapts the ports so that the base's generic
 * save callback reaches a CSV writer that takes a `CompareView`. `show` wraps a `LogComparison` in
 * a `CompareView` and hands ownership of it to the base window.
 */
#include "viewer/app/win32/compare_window_win32.hpp"

#include <memory>
#include <utility>

namespace karvelo {
namespace {

// Counts, the difference and the durations right-aligned, as numbers are.
constexpr win32::TableColumn kColumns[kCompareColumnCount] = {
    {"Fehler-Nr.", 80, 0},
    {"vorher", 60, 2},
    {"nachher", 65, 2},
    {"Differenz", 75, 2},
    {"Gesamtdauer vorher", 135, 2},
    {"Gesamtdauer nachher", 140, 2},
    {"Fehlertext", 200, 0},
};

}  // namespace

CompareWindow::CompareWindow(CompareWindowPorts ports)
    : SummaryWindow({.className = "KarveloCompareWindow",
                     .title = kCompareTitle,
                     .columns = kColumns,
                     .hint = "Rot: neu, grün: weggefallen, gelb: häufiger. Doppelklick auf eine "
                             "Zeile: ihre Meldungen werden in der Liste markiert (weiter mit F3).",
                     .saveText = "als *.csv speichern",
                     .tableId = kIdCompareTable,
                     .summaryId = kIdCompareSummary,
                     .saveId = kIdCompareSave,
                     .closeId = kIdCompareClose},
                    {ports.font, ports.boldFont, std::move(ports.showAlarm),
                     [save = std::move(ports.saveCsv)](const SummaryView& view) {
                         // This window shows nothing but comparisons.
                         if (save) save(static_cast<const CompareView&>(view));
                     },
                     std::move(ports.shown)}) {}

// The comparison is moved into a new `CompareView`, and the base window takes ownership of it
// through the `unique_ptr`.
void CompareWindow::show(HWND owner, LogComparison comparison) {
    SummaryWindow::show(owner, std::make_unique<CompareView>(std::move(comparison)));
}

}  // namespace karvelo
