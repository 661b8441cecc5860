/*
 * Runs a modeless summary window: a virtual list table fed by a SummaryView, a bold summary line,
 * a hint, an optional save button and the close button. show either creates the window or, when it
 * is open, swaps in the new view and redraws; refresh swaps the view only in an open window. The
 * table fetches cell text and row colours from view_ through WM_NOTIFY, so a view must be set
 * whenever the table exists. Column clicks sort the view in place, and a double-click or Return
 * passes the row's alarm number to showAlarm. close destroys the window, drops the view and hands
 * activation back to the owner.
 */
#include "viewer/app/win32/summary_window_win32.hpp"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/win32/controls.hpp"
#include "common/win32/gdi.hpp"
#include "common/win32/window_helpers.hpp"

namespace karvelo {
namespace {

// No WS_THICKFRAME or maximize box, so the window cannot be resized and the fixed pixel layout
// below holds.
constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr int kClientWidth = 980;
constexpr int kClientHeight = 556;
// The table runs from x 4 to 976, which leaves 4 pixels on each side of the 980-pixel client area.
constexpr int kTableWidth = kClientWidth - 8;
constexpr int kTableBottom = 486;
// Room a column title needs beside its text: the header's margins and the sort arrow.
constexpr int kTitleMargin = 28;
// The buttons span y 516 to 542, below the summary line at 492 and on the same row as the hint at
// 522.
constexpr int kButtonTop = 516, kButtonHeight = 26, kButtonGap = 6;
constexpr int kCloseWidth = 100, kSaveWidth = 120;

// The columns as wide as their titles need in the table's font; the last (the alarm text)
// gives up what the others took and keeps the rest of the table.
std::vector<win32::TableColumn> measuredColumns(std::span<const win32::TableColumn> least,
                                                HFONT font) {
    // Example with the statistics columns and a 17-pixel scroll bar: the first six keep 575 pixels
    // when their titles fit, rest = 972 - 4 - 17 - 575 = 376, so the text column gets 376 instead
    // of its minimum of 375.
    std::vector<win32::TableColumn> columns(least.begin(), least.end());
    // This guard is needed because columns.back() below requires at least one column.
    if (columns.empty()) return columns;
    int used = 0;
    for (auto& column : columns) {
        column.width = std::max(column.width, win32::textWidth(font, column.title) + kTitleMargin);
        used += column.width;
    }
    // The last column's width is taken out of used because it is the one that receives the rest.
    used -= columns.back().width;
    // The table's client area lies inside its 2-pixel border; no scroll bar appears sideways.
    const int rest = kTableWidth - 4 - GetSystemMetrics(SM_CXVSCROLL) - used;
    columns.back().width = std::max(rest, columns.back().width);
    return columns;
}

}  // namespace

// The view is stored before create, because create reads the summary text and the row count from
// it; if creation fails, the window and the view are dropped together.
void SummaryWindow::show(HWND owner, std::unique_ptr<SummaryView> view) {
    view_ = std::move(view);
    if (isOpen()) {
        showRows();
        bringToFront();
    } else if (!create(owner)) {
        window_.destroy();
        view_.reset();
        return;
    }
    if (ports_.shown) ports_.shown(window_.handle());
}

// Returns false when the window is closed, so a caller such as StatisticsWindow::show knows it
// must open a new one.
bool SummaryWindow::bringToFront() {
    if (!isOpen()) return false;
    if (IsIconic(window_.handle())) ShowWindow(window_.handle(), SW_RESTORE);
    SetForegroundWindow(window_.handle());
    SetFocus(table_);
    return true;
}

void SummaryWindow::refresh(std::unique_ptr<SummaryView> view) {
    if (!isOpen()) return;
    view_ = std::move(view);
    showRows();
}

bool SummaryWindow::create(HWND owner) {
    owner_ = owner;
    window_.on(WM_CLOSE, [this](WPARAM, LPARAM) -> win32::Answer {
        close();
        return 0;
    });
    window_.on(WM_COMMAND, [this](WPARAM wParam, LPARAM) -> win32::Answer {
        const int id = LOWORD(wParam);
        // In a dialog-key loop Esc arrives as IDCANCEL, and Return arrives as IDOK.
        if (id == IDCANCEL || id == layout_.closeId) {  // Esc, "Schließen"
            close();
        } else if (id == layout_.saveId) {
            if (view_ && ports_.save) ports_.save(*view_);
        } else if (id == IDOK) {
            // Return: on the table it marks the focused row's alarm; on a button it presses it.
            const HWND focus = GetFocus();
            if (focus == table_)
                markRow(ListView_GetNextItem(table_, -1, LVNI_FOCUSED));
            else if (focus && GetParent(focus) == window_.handle())
                SendMessageA(focus, BM_CLICK, 0, 0);
        }
        return 0;
    });
    window_.on(WM_NOTIFY, [this](WPARAM, LPARAM lParam) -> win32::Answer {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // Notifications from other controls, and any that arrive after the view is reset, go to
        // default handling.
        if (header->hwndFrom != table_ || !view_) return std::nullopt;
        switch (header->code) {
            case LVN_GETDISPINFOA: {
                auto& item = reinterpret_cast<NMLVDISPINFOA*>(lParam)->item;
                if (item.mask & LVIF_TEXT)
                    win32::putCellText(item, view_->cell(item.iItem, item.iSubItem));
                return 0;
            }
            case LVN_COLUMNCLICK:
                // The view reorders its rows itself; the virtual list only has to repaint, and it
                // then asks for the cells again.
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
    // Clearing table_ here covers every way the window can end, including a direct DestroyWindow.
    window_.on(WM_DESTROY, [this](WPARAM, LPARAM) -> win32::Answer {
        table_ = nullptr;
        return std::nullopt;
    });

    const win32::WindowClass windowClass{layout_.className, 0, true};
    const std::string title(layout_.title);
    if (!window_.create(windowClass,
                        win32::centredWindow(title.c_str(), kStyle, WS_EX_CONTROLPARENT,
                                             kClientWidth, kClientHeight, owner))) {
        return false;
    }
    const auto columns = measuredColumns(layout_.columns, ports_.font);
    table_ = win32::createListTable(window_.handle(), layout_.tableId,
                                    RECT{4, 4, 4 + kTableWidth, kTableBottom}, ports_.font, columns,
                                    {true, true});
    if (!table_) return false;

    // The line below the table takes the whole width (it names two logs in the comparison);
    // under it the hint, and the buttons at the right, "Schließen" last.
    const int closeX = kClientWidth - 8 - kCloseWidth;
    // Hint width: closeX is 980 - 8 - 100 = 872, which gives 856 without a save button; with one,
    // saveX is 746 and the hint gets 730.
    const bool saves = !layout_.saveText.empty();
    const int saveX = closeX - kButtonGap - kSaveWidth;
    const int hintWidth = (saves ? saveX : closeX) - 8 - 8;
    const std::string hint(layout_.hint), saveText(layout_.saveText);
    const DWORD button = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    std::vector<win32::ControlDef> controls = {
        {"STATIC", view_->summary().c_str(), layout_.summaryId, 8, 492, kClientWidth - 16, 18,
         WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, ports_.boldFont},
        {"STATIC", hint.c_str(), -1, 8, 522, hintWidth, 16, WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
         ports_.font},
    };
    if (saves) {
        controls.push_back({"BUTTON", saveText.c_str(), layout_.saveId, saveX, kButtonTop,
                            kSaveWidth, kButtonHeight, button, ports_.font});
    }
    controls.push_back({"BUTTON", "Schließen", layout_.closeId, closeX, kButtonTop, kCloseWidth,
                        kButtonHeight, button, ports_.font});
    // On failure show destroys the half-built window.
    if (!win32::createControls(window_.handle(), controls)) return false;
    showRows();
    ShowWindow(table_, SW_SHOW);
    ShowWindow(window_.handle(), SW_SHOW);
    SetForegroundWindow(window_.handle());
    SetFocus(table_);
    return true;
}

// Paints each row on its colour; a selected row keeps the selection's colour.
win32::Answer SummaryWindow::customDraw(LPARAM lParam) {
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
    switch (draw->nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT: {
            const std::int32_t colour = view_->rowColour(static_cast<int>(draw->nmcd.dwItemSpec));
            // A negative colour means the row keeps the list's default colours.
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

void SummaryWindow::showRows() {
    ListView_SetItemCountEx(table_, view_->rowCount(), 0);
    // Focusing the first row lets Return mark an alarm at once; with no focused item, markRow gets
    // -1 and does nothing.
    if (view_->rowCount() > 0) ListView_SetItemState(table_, 0, LVIS_FOCUSED, LVIS_FOCUSED);
    SetDlgItemTextA(window_.handle(), layout_.summaryId, view_->summary().c_str());
    InvalidateRect(table_, nullptr, FALSE);
}

void SummaryWindow::markRow(int row) {
    if (!view_ || row < 0 || row >= view_->rowCount() || !ports_.showAlarm) return;
    // The alarm number is copied: marking may refresh this window's rows.
    const std::string alarmNo = view_->alarmNo(row);
    ports_.showAlarm(alarmNo);
}

void SummaryWindow::close() {
    if (!isOpen()) return;
    // Activity is read before the destroy, because afterwards the window can no longer be the
    // active one.
    const bool active = GetActiveWindow() == window_.handle();
    window_.destroy();
    view_.reset();
    if (active && IsWindow(owner_)) SetActiveWindow(owner_);
}

}  // namespace karvelo
