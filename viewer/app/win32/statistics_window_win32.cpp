#include "viewer/app/win32/statistics_window_win32.hpp"

#include <memory>
#include <utility>

#include "viewer/app/statistics_view.hpp"

namespace karvelo {
namespace {

// Counts and durations right-aligned, as numbers are. The two left-aligned times' titles end
// in a space: Wine's header clips the last pixels of such a title ("Auftreter") although its
// column is far wider than the text; the space takes the clipping and is not seen.
constexpr win32::TableColumn kColumns[kStatisticsColumnCount] = {
    {"Fehler-Nr.", 75, 0},          {"Anzahl", 55, 2},      {"erstes Auftreten ", 130, 0},
    {"letztes Auftreten ", 130, 0}, {"Gesamtdauer", 90, 2}, {"längste Dauer", 95, 2},
    {"Fehlertext", 375, 0},
};

}  // namespace

StatisticsWindow::StatisticsWindow(StatisticsWindowPorts ports)
    : SummaryWindow(
          {.className = "KarveloStatisticsWindow",
           .title = kStatisticsTitle,
           .columns = kColumns,
           .hint = "Doppelklick oder Eingabetaste auf einer Zeile: ihre Meldungen "
                   "werden in der Liste markiert (weiter mit F3).",
           .tableId = kIdStatisticsTable,
           .summaryId = kIdStatisticsSummary,
           .closeId = kIdStatisticsClose},
          {ports.font, ports.boldFont, std::move(ports.showAlarm), {}, std::move(ports.shown)}) {}

void StatisticsWindow::show(HWND owner, const std::function<LogStatistics()>& statistics) {
    // A second F7: the open window comes to the front with its table in focus.
    if (bringToFront()) return;
    SummaryWindow::show(owner, std::make_unique<StatisticsView>(statistics()));
}

void StatisticsWindow::refresh(LogStatistics statistics) {
    SummaryWindow::refresh(std::make_unique<StatisticsView>(std::move(statistics)));
}

}  // namespace karvelo
