#include "viewer/app/win32/compare_window_win32.hpp"

#include <commctrl.h>

#include <cstdint>
#include <string>
#include <utility>

#include "common/win32/controls.hpp"
#include "common/win32/list_table.hpp"
#include "common/win32/window_helpers.hpp"

namespace karvelo {
namespace {

const win32::WindowClass kCompareClass{"KarveloCompareWindow", 0, true};
constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr int kClientWidth = 980;
constexpr int kClientHeight = 556;

// Counts, the difference and the durations right-aligned, as numbers are.
constexpr win32::TableColumn kColumns[kCompareColumnCount] = {
    {"Fehler-Nr.", 80, 0},
    {"vorher", 60, 2},
    {"nachher", 65, 2},
    {"Differenz", 75, 2},
    {"Gesamtdauer vorher", 135, 2},
    {"Gesamtdauer nachher", 140, 2},
    {"Fehlertext", 451, 0},
};

}  // namespace

void CompareWindow::show(HWND owner, LogComparison comparison) {
    view_.emplace(std::move(comparison));
    if (isOpen()) {
        showRows();
        if (IsIconic(window_.handle())) ShowWindow(window_.handle(), SW_RESTORE);
        SetForegroundWindow(window_.handle());
        SetFocus(table_);
    } else if (!create(owner)) {
        window_.destroy();
        view_.reset();
        return;
    }
    if (ports_.shown) ports_.shown(window_.handle());
}

bool CompareWindow::create(HWND owner) {
    owner_ = owner;
    window_.on(WM_CLOSE, [this](WPARAM, LPARAM) -> win32::Answer {
        close();
        return 0;
    });
    window_.on(WM_COMMAND, [this](WPARAM wParam, LPARAM) -> win32::Answer {
        switch (LOWORD(wParam)) {
            case IDCANCEL:  // Esc
            case kIdCompareClose:
                close();
                break;
            case kIdCompareSave:
                if (view_ && ports_.saveCsv) ports_.saveCsv(*view_);
                break;
            case IDOK:  // Return: on the table it marks the focused row's alarm
                if (GetFocus() == table_) markRow(ListView_GetNextItem(table_, -1, LVNI_FOCUSED));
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
            case NM_CUSTOMDRAW:
                return customDraw(lParam);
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

    const std::string title(kCompareTitle);
    if (!window_.create(kCompareClass,
                        win32::centredWindow(title.c_str(), kStyle, WS_EX_CONTROLPARENT,
                                             kClientWidth, kClientHeight, owner))) {
        return false;
    }
    table_ =
        win32::createListTable(window_.handle(), kIdCompareTable, RECT{4, 4, kClientWidth - 4, 504},
                               ports_.font, kColumns, {true, true});
    if (!table_) return false;
    const win32::ControlDef controls[] = {
        {"STATIC", view_->summary().c_str(), kIdCompareSummary, 8, 510, 740, 20,
         WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, ports_.boldFont},
        {"STATIC",
         "Rot: neu, grün: weggefallen, gelb: häufiger. Doppelklick auf eine Zeile: ihre "
         "Meldungen werden in der Liste markiert (weiter mit F3).",
         -1, 8, 532, 740, 16, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, ports_.font},
        {"BUTTON", "als *.csv speichern", kIdCompareSave, 756, 516, 120, 26,
         WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, ports_.font},
        {"BUTTON", "Schließen", kIdCompareClose, 882, 516, 90, 26,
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

// Paints each row on the colour of its change; a selected row keeps the selection's colour.
win32::Answer CompareWindow::customDraw(LPARAM lParam) {
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
    switch (draw->nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT: {
            const std::int32_t colour = view_->rowColour(static_cast<int>(draw->nmcd.dwItemSpec));
            if (colour >= 0) {
                draw->clrTextBk = static_cast<COLORREF>(colour);
                draw->clrText = RGB(0, 0, 0);
            }
            return CDRF_DODEFAULT;
        }
        default:
            return CDRF_DODEFAULT;
    }
}

void CompareWindow::showRows() {
    ListView_SetItemCountEx(table_, view_->rowCount(), 0);
    if (view_->rowCount() > 0) ListView_SetItemState(table_, 0, LVIS_FOCUSED, LVIS_FOCUSED);
    SetDlgItemTextA(window_.handle(), kIdCompareSummary, view_->summary().c_str());
    InvalidateRect(table_, nullptr, FALSE);
}

void CompareWindow::markRow(int row) {
    if (!view_ || row < 0 || row >= view_->rowCount() || !ports_.showAlarm) return;
    const std::string alarmNo = view_->alarmNo(row);
    ports_.showAlarm(alarmNo);
}

void CompareWindow::close() {
    if (!isOpen()) return;
    const bool active = GetActiveWindow() == window_.handle();
    window_.destroy();
    view_.reset();
    if (active && IsWindow(owner_)) SetActiveWindow(owner_);
}

}  // namespace karvelo
