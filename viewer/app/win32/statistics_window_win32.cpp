#include "viewer/app/win32/statistics_window_win32.hpp"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "common/win32/controls.hpp"
#include "common/win32/gdi.hpp"
#include "common/win32/list_table.hpp"
#include "common/win32/window_helpers.hpp"

namespace karvelo {
namespace {

const win32::WindowClass kStatisticsClass{"KarveloStatisticsWindow", 0, true};
constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr int kClientWidth = 980;
constexpr int kClientHeight = 556;
constexpr int kTableWidth = kClientWidth - 8;
// Room a column title needs beside its text: the header's margins and the sort arrow.
constexpr int kTitleMargin = 28;

// Counts and durations right-aligned, as numbers are.
constexpr win32::TableColumn kColumns[kStatisticsColumnCount] = {
    {"Fehler-Nr.", 75, 0},         {"Anzahl", 55, 2},      {"erstes Auftreten", 130, 0},
    {"letztes Auftreten", 130, 0}, {"Gesamtdauer", 90, 2}, {"längste Dauer", 95, 2},
    {"Fehlertext", 375, 0},
};

// The columns as wide as their titles need in the table's font; the alarm text, last,
// gives up what the others took and keeps the rest of the table.
std::array<win32::TableColumn, kStatisticsColumnCount> measuredColumns(HFONT font) {
    std::array<win32::TableColumn, kStatisticsColumnCount> columns{};
    int used = 0;
    for (int i = 0; i < kStatisticsColumnCount; ++i) {
        columns[i] = kColumns[i];
        columns[i].width =
            std::max(kColumns[i].width, win32::textWidth(font, kColumns[i].title) + kTitleMargin);
        if (i + 1 < kStatisticsColumnCount) used += columns[i].width;
    }
    // The table's client area lies inside its 2-pixel border; no scroll bar appears sideways.
    const int rest = kTableWidth - 4 - GetSystemMetrics(SM_CXVSCROLL) - used;
    columns.back().width =
        std::max(rest, win32::textWidth(font, columns.back().title) + kTitleMargin);
    return columns;
}

}  // namespace

void StatisticsWindow::show(HWND owner, const std::function<LogStatistics()>& statistics) {
    if (isOpen()) {
        // A second F7: the open window comes to the front with its table in focus.
        if (IsIconic(window_.handle())) ShowWindow(window_.handle(), SW_RESTORE);
        SetForegroundWindow(window_.handle());
        SetFocus(table_);
        return;
    }
    view_.emplace(statistics());
    if (!create(owner)) {
        window_.destroy();
        view_.reset();
        return;
    }
    if (ports_.shown) ports_.shown(window_.handle());
}

bool StatisticsWindow::create(HWND owner) {
    owner_ = owner;
    window_.on(WM_CLOSE, [this](WPARAM, LPARAM) -> win32::Answer {
        close();
        return 0;
    });
    window_.on(WM_COMMAND, [this](WPARAM wParam, LPARAM) -> win32::Answer {
        switch (LOWORD(wParam)) {
            case IDCANCEL:  // Esc
            case kIdStatisticsClose:
                close();
                break;
            case IDOK:  // Return: on the table, it marks the focused row's alarm
                if (GetFocus() == table_)
                    markRow(ListView_GetNextItem(table_, -1, LVNI_FOCUSED));
                else if (GetFocus() == GetDlgItem(window_.handle(), kIdStatisticsClose))
                    close();
                break;
            default:
                break;
        }
        return 0;
    });
    window_.on(WM_NOTIFY, [this](WPARAM, LPARAM lParam) -> win32::Answer {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->hwndFrom != table_ || !view_) return std::nullopt;
        switch (header->code) {
            case LVN_GETDISPINFOA: {
                auto& item = reinterpret_cast<NMLVDISPINFOA*>(lParam)->item;
                if (item.mask & LVIF_TEXT)
                    win32::putCellText(item, view_->cell(item.iItem, item.iSubItem));
                return 0;
            }
            case LVN_COLUMNCLICK:
                view_->sortBy(reinterpret_cast<NMLISTVIEW*>(lParam)->iSubItem);
                InvalidateRect(table_, nullptr, FALSE);
                return 0;
            case NM_DBLCLK:
                markRow(reinterpret_cast<NMITEMACTIVATE*>(lParam)->iItem);
                return 0;
            case NM_RETURN:
                markRow(ListView_GetNextItem(table_, -1, LVNI_FOCUSED));
                return 0;
            default:
                return std::nullopt;
        }
    });
    window_.on(WM_DESTROY, [this](WPARAM, LPARAM) -> win32::Answer {
        table_ = nullptr;
        return std::nullopt;
    });

    const std::string title(kStatisticsTitle);
    if (!window_.create(kStatisticsClass,
                        win32::centredWindow(title.c_str(), kStyle, WS_EX_CONTROLPARENT,
                                             kClientWidth, kClientHeight, owner))) {
        return false;
    }
    const auto columns = measuredColumns(ports_.font);
    table_ = win32::createListTable(window_.handle(), kIdStatisticsTable,
                                    RECT{4, 4, 4 + kTableWidth, 504}, ports_.font, columns,
                                    {true, true});
    if (!table_) return false;
    const win32::ControlDef controls[] = {
        {"STATIC", view_->summary().c_str(), kIdStatisticsSummary, 8, 512, 850, 16,
         WS_VISIBLE | SS_LEFT | SS_NOPREFIX, ports_.boldFont},
        {"STATIC",
         "Doppelklick oder Eingabetaste auf einer Zeile: ihre Meldungen werden in der Liste "
         "markiert (weiter mit F3).",
         -1, 8, 532, 850, 16, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, ports_.font},
        {"BUTTON", "Schließen", kIdStatisticsClose, 872, 516, 100, 26,
         WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, ports_.font},
    };
    if (!win32::createControls(window_.handle(), controls)) return false;
    showRows();
    ShowWindow(table_, SW_SHOW);
    ShowWindow(window_.handle(), SW_SHOW);
    SetForegroundWindow(window_.handle());
    SetFocus(table_);
    return true;
}

void StatisticsWindow::showRows() {
    ListView_SetItemCountEx(table_, view_->rowCount(), 0);
    if (view_->rowCount() > 0) {
        ListView_SetItemState(table_, 0, LVIS_FOCUSED, LVIS_FOCUSED);
    }
    SetDlgItemTextA(window_.handle(), kIdStatisticsSummary, view_->summary().c_str());
    InvalidateRect(table_, nullptr, FALSE);
}

void StatisticsWindow::refresh(LogStatistics statistics) {
    if (!isOpen()) return;
    view_.emplace(std::move(statistics));
    showRows();
}

void StatisticsWindow::markRow(int row) {
    if (!view_ || row < 0 || row >= view_->rowCount() || !ports_.showAlarm) return;
    // The alarm number is copied: marking may refresh this window's rows.
    const std::string alarmNo = view_->alarmNo(row);
    ports_.showAlarm(alarmNo);
}

void StatisticsWindow::close() {
    if (!isOpen()) return;
    const bool active = GetActiveWindow() == window_.handle();
    window_.destroy();
    view_.reset();
    if (active && IsWindow(owner_)) SetActiveWindow(owner_);
}

}  // namespace karvelo
