#include "viewer/app/win32/statistics_window_win32.hpp"

#include <commctrl.h>

#include <optional>
#include <string>
#include <utility>

#include "common/win32/controls.hpp"
#include "common/win32/list_table.hpp"
#include "common/win32/modal_loop.hpp"
#include "common/win32/window.hpp"
#include "common/win32/window_helpers.hpp"
#include "viewer/app/statistics_view.hpp"

namespace karvelo {
namespace {

const win32::WindowClass kStatisticsClass{"KarveloStatisticsWindow", 0, true};
constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr int kClientWidth = 980;
constexpr int kClientHeight = 556;

// Counts and durations right-aligned, as numbers are.
constexpr win32::TableColumn kColumns[kStatisticsColumnCount] = {
    {"Fehler-Nr.", 75, 0},         {"Anzahl", 55, 2},      {"erstes Auftreten", 130, 0},
    {"letztes Auftreten", 130, 0}, {"Gesamtdauer", 90, 2}, {"längste Dauer", 95, 2},
    {"Fehlertext", 375, 0},
};

}  // namespace

void showStatisticsWindow(HWND owner, LogStatistics statistics,
                          const StatisticsWindowPorts& ports) {
    StatisticsView view(std::move(statistics));
    win32::Window window;
    HWND table = nullptr;
    bool done = false;

    window.on(WM_CLOSE, [&](WPARAM, LPARAM) -> win32::Answer {
        done = true;
        return 0;
    });
    window.on(WM_COMMAND, [&](WPARAM wParam, LPARAM) -> win32::Answer {
        const int id = LOWORD(wParam);
        if (id == IDCANCEL || id == kIdStatisticsClose) done = true;  // Esc, "Schließen"
        return 0;
    });
    window.on(WM_NOTIFY, [&](WPARAM, LPARAM lParam) -> win32::Answer {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->hwndFrom != table) return std::nullopt;
        switch (header->code) {
            case LVN_GETDISPINFOA: {
                auto& item = reinterpret_cast<NMLVDISPINFOA*>(lParam)->item;
                if (item.mask & LVIF_TEXT)
                    win32::putCellText(item, view.cell(item.iItem, item.iSubItem));
                return 0;
            }
            case LVN_COLUMNCLICK:
                view.sortBy(reinterpret_cast<NMLISTVIEW*>(lParam)->iSubItem);
                InvalidateRect(table, nullptr, FALSE);
                return 0;
            case NM_DBLCLK: {
                const int row = reinterpret_cast<NMITEMACTIVATE*>(lParam)->iItem;
                if (row >= 0 && row < view.rowCount() && ports.showAlarm)
                    ports.showAlarm(view.alarmNo(row));
                return 0;
            }
            default:
                return std::nullopt;
        }
    });

    const std::string title(kStatisticsTitle);
    if (!window.create(kStatisticsClass,
                       win32::centredWindow(title.c_str(), kStyle, WS_EX_CONTROLPARENT,
                                            kClientWidth, kClientHeight, owner))) {
        return;
    }
    table = win32::createListTable(window.handle(), kIdStatisticsTable,
                                   RECT{4, 4, kClientWidth - 4, 504}, ports.font, kColumns,
                                   {true, true});
    if (!table) return;
    const win32::ControlDef controls[] = {
        {"STATIC", view.summary().c_str(), kIdStatisticsSummary, 8, 512, 850, 16,
         WS_VISIBLE | SS_LEFT | SS_NOPREFIX, ports.boldFont},
        {"STATIC",
         "Doppelklick auf eine Zeile: ihre Meldungen werden in der Liste markiert (weiter mit F3).",
         -1, 8, 532, 850, 16, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, ports.font},
        {"BUTTON", "Schließen", kIdStatisticsClose, 872, 516, 100, 26,
         WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, ports.font},
    };
    if (!win32::createControls(window.handle(), controls)) return;
    ListView_SetItemCountEx(table, view.rowCount(), 0);
    ShowWindow(table, SW_SHOW);

    ShowWindow(window.handle(), SW_SHOW);
    SetForegroundWindow(window.handle());
    SetFocus(table);
    if (view.rowCount() > 0) ListView_SetItemState(table, 0, LVIS_FOCUSED, LVIS_FOCUSED);
    if (ports.shown) ports.shown(window.handle());

    win32::runModalLoop(window.handle(), [&] { return done; });
    window.destroy();
    if (IsWindow(owner)) SetActiveWindow(owner);
}

}  // namespace karvelo
