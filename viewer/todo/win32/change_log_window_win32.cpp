/*
 * Loads the change log from the snapshot carried in the viewer and shows its entries in a list
 * table inside a window of its own. The rows are built and ordered once, before the window exists.
 * The message lambdas and `paintRow` read the rows and the local flags, so those locals must
 * outlive the modal loop, which runs inside `showChangeLog`. The table is laid out once before
 * filling and again after filling, because only a filled table shows whether it needs a scroll
 * bar. The calling window is hidden while the log is open and is brought back however the loop
 * ended.
 */
#include "viewer/todo/win32/change_log_window_win32.hpp"

#include <commctrl.h>

#include <optional>
#include <string>
#include <vector>

#include "common/win32/controls.hpp"
#include "common/win32/list_table.hpp"
#include "common/win32/modal_loop.hpp"
#include "common/win32/window.hpp"
#include "common/win32/window_helpers.hpp"
#include "viewer/todo/change_log.hpp"
#include "viewer/todo/changelog_snapshot.hpp"

namespace karvelo {
namespace {

const win32::WindowClass kChangeLogClass{"KarveloChangeLogWindow", 0, true};
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;  // title, system menu, sizing border, min/max
constexpr int kMargin = 4;                     // the table's place in the window
// Index of "Änderungstext" in kColumns. `layOut` sets only this column's width, so it takes up
// whatever width the window gains or loses.
constexpr int kTextColumn = 4;

// The first column is zero wide, so the item text that `LVM_INSERTITEMA` needs (cells[0]) never
// shows.
constexpr win32::TableColumn kColumns[] = {
    {"", 0, 0},           {"eingestellt am:", 80, 1}, {"gefixt am:", 80, 1},
    {"Version:", 180, 1}, {"Änderungstext", 610, 0},
};

// The inner area of the scroll area that fills the client area.
SIZE innerSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    // The table starts at kMargin, so subtracting kMargin from the client's right and bottom gives
    // the room to its right and below. For a 980×600 client that is 976×596.
    return {client.right - kMargin, client.bottom - kMargin};
}

// The table is hidden while it is moved and its text column resized, and it repaints once when
// shown again. `first` is true only for the layout done before the rows are filled.
void layOut(HWND window, HWND table, bool first) {
    const SIZE inner = innerSize(window);
    const TableSize size = changeLogTableSize(inner.cx, inner.cy, first);
    ShowWindow(table, SW_HIDE);
    MoveWindow(table, kMargin, kMargin, size.width, size.height, FALSE);
    ListView_SetColumnWidth(
        table, kTextColumn,
        changeLogTextColumnWidth(inner.cx, win32::verticalScrollBarWidth(table)));
    ShowWindow(table, SW_SHOW);
}

HWND createTable(HWND window, HFONT font) {
    // The 100×100 rectangle only lets the table be created; `layOut` gives it its real size
    // straight after.
    return win32::createListTable(window, kIdChangeLogTable,
                                  RECT{kMargin, kMargin, kMargin + 100, kMargin + 100}, font,
                                  kColumns);
}

void fillTable(HWND table, const std::vector<ChangeLogRow>& rows) {
    // Redrawing is off while the rows go in, so the table paints once at the end rather than once
    // per insert.
    SendMessageA(table, WM_SETREDRAW, FALSE, 0);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = r;
        item.pszText = const_cast<char*>(rows[r].cells[0].c_str());
        SendMessageA(table, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        // Cells past the first go in as subitems of the row just inserted. A row with fewer cells
        // than columns leaves the rest empty.
        for (int c = 1; c < static_cast<int>(rows[r].cells.size()); ++c) {
            item.iSubItem = c;
            item.pszText = const_cast<char*>(rows[r].cells[c].c_str());
            SendMessageA(table, LVM_SETITEMTEXTA, r, reinterpret_cast<LPARAM>(&item));
        }
    }
    SendMessageA(table, WM_SETREDRAW, TRUE, 0);
}

LRESULT paintRow(NMLVCUSTOMDRAW& draw, const std::vector<ChangeLogRow>& rows) {
    // Asking for CDRF_NOTIFYITEMDRAW at the pre-paint stage makes the table send an item pre-paint
    // for each row, which is where the colours are set.
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
    const auto row = static_cast<std::size_t>(draw.nmcd.dwItemSpec);
    // dwItemSpec is the row index. A row outside `rows` is drawn with the default colours.
    if (row >= rows.size()) return CDRF_DODEFAULT;
    // Colour values are RGB with red in the low byte, as COLORREF.
    if (rows[row].colours.background) draw.clrTextBk = *rows[row].colours.background;
    if (rows[row].colours.text) draw.clrText = *rows[row].colours.text;
    // CDRF_NEWFONT makes the table use the changed clrText and clrTextBk. Each colour left unset
    // keeps its default.
    return CDRF_NEWFONT;
}

// Shows one window and hides the other, animated when the switch has a duration.
void swapWindows(HWND show, HWND hide, int switchMs) {
    if (switchMs > 0) {
        win32::animateWindows(show, hide, 1, 1, switchMs, nullptr, nullptr);
    } else {
        ShowWindow(hide, SW_HIDE);
        ShowWindow(show, SW_SHOW);
    }
}

}  // namespace

void showChangeLog(HWND callingWindow, int switchMs, const ChangeLogWindowPorts& ports,
                   const std::function<void(HWND)>& shown) {
    const std::optional<ChangeLog> log =
        loadChangeLog(ports.files, ports.tempFolder, changeLogSnapshot());
    // Returns without a window when the log cannot be loaded, the calling window no longer exists,
    // or there are no entries.
    if (!log || !IsWindow(callingWindow) || log->entries.empty()) return;
    const std::vector<ChangeLogRow> rows = changeLogRows(orderChangeLog(log->entries));

    win32::Window window;
    HWND table = nullptr;
    bool filled = false, done = false;
    // The close box and Esc only set `done`; the modal loop sees the flag and ends, and the window
    // is destroyed after the loop.
    window.on(WM_CLOSE, [&](WPARAM, LPARAM) -> win32::Answer {
        done = true;
        return 0;
    });
    window.on(WM_COMMAND, [&](WPARAM wParam, LPARAM) -> win32::Answer {
        if (LOWORD(wParam) == IDCANCEL) done = true;  // Esc
        return 0;
    });
    window.on(WM_SIZE, [&](WPARAM wParam, LPARAM) -> win32::Answer {
        // Skipped until the table is filled, so sizes sent during creation do not lay it out
        // early. Skipped when minimized, since the client area is then empty.
        if (filled && table && wParam != SIZE_MINIMIZED) layOut(window.handle(), table, false);
        return 0;
    });
    // The smallest frame whose client area is 600×60.
    const SIZE smallest = win32::frameSize(600, 60, kStyle);
    window.on(WM_GETMINMAXINFO, [smallest](WPARAM, LPARAM lParam) -> win32::Answer {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMinTrackSize = {smallest.cx, smallest.cy};
        return 0;
    });
    window.on(WM_NOTIFY, [&](WPARAM, LPARAM lParam) -> win32::Answer {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // Answers nothing for notifications from other controls or of other kinds.
        if (header->hwndFrom != table || header->code != NM_CUSTOMDRAW) return std::nullopt;
        return paintRow(*reinterpret_cast<NMLVCUSTOMDRAW*>(lParam), rows);
    });

    const std::string title = changeLogTitle(log->versionText);
    if (!window.create(kChangeLogClass,
                       win32::centredWindow(title.c_str(), kStyle, WS_EX_CONTROLPARENT, 980, 600,
                                            callingWindow))) {
        return;
    }
    table = createTable(window.handle(), ports.font);
    if (!table) return;
    layOut(window.handle(), table, true);
    fillTable(table, rows);
    // A scroll bar would take the text column's room: the window grows by its width instead.
    const WindowShift shift =
        changeLogWidening(win32::verticalScrollBarWidth(table), GetSystemMetrics(SM_CXVSCROLL));
    filled = true;  // from here on every resize lays the table out by the second rule
    if (shift.grow != 0) {
        RECT frame{};
        GetWindowRect(window.handle(), &frame);
        // The window moves left by shift.left and widens by shift.grow, keeping its top and
        // height. It is then laid out again for the new width.
        MoveWindow(window.handle(), frame.left - shift.left, frame.top,
                   frame.right - frame.left + shift.grow, frame.bottom - frame.top, FALSE);
        layOut(window.handle(), table, false);
    }

    swapWindows(window.handle(), callingWindow, switchMs);
    SetForegroundWindow(window.handle());
    // Keeps the log above other windows without moving or resizing it.
    SetWindowPos(window.handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetFocus(table);
    if (shown) shown(window.handle());

    const win32::ModalEnd end = win32::runModalLoop(window.handle(), [&] { return done; });
    // When the window was destroyed from outside there is nothing to animate away from, so the
    // calling window is simply shown.
    if (end != win32::ModalEnd::WindowGone) {
        swapWindows(callingWindow, window.handle(), switchMs);
    } else {
        ShowWindow(callingWindow, SW_SHOW);
    }
    window.destroy();
    // The calling window may have gone while the log was open.
    if (IsWindow(callingWindow)) SetActiveWindow(callingWindow);
}

}  // namespace karvelo
