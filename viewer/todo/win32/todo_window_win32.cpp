#include "viewer/todo/win32/todo_window_win32.hpp"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "common/win32/controls.hpp"
#include "common/win32/gdi.hpp"
#include "common/win32/list_table.hpp"
#include "common/win32/modal_loop.hpp"
#include "common/win32/window.hpp"
#include "common/win32/window_helpers.hpp"

namespace karvelo {
namespace {

const win32::WindowClass kToDoClass{"KarveloToDoWindow", 0, true};
// Without WS_MINIMIZEBOX the window cannot be minimized.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;
constexpr int kClientWidth = 980, kClientHeight = 660;
// Room a push button needs beside its text: frame, focus rectangle and a little air.
constexpr int kButtonTextMargin = 16;
constexpr int kPriorityIds[] = {kIdToDoHigh, kIdToDoMedium, kIdToDoLow};

// As in the change log, the zero-width first column holds the item text out of sight.
constexpr win32::TableColumn kColumns[] = {
    {"", 0, 0},          {"Datum", 120, 1},        {"erledigt", 120, 1},
    {"Version", 200, 1}, {"Beschreibung", 450, 0}, {"Priorität", 50, 1},
};

// The table's rows live in memory, where the logic reads them and the colours are painted
// from; the list view shows the same texts. The list survives the window that way: a
// window destroyed from outside still leaves every row to be written to the file.
class ListViewToDoTable final : public ToDoTable {
  public:
    // Until a list is attached, changes go to memory only.
    void attach(HWND list) { list_ = list; }
    const MemoryToDoTable& rows() const { return rows_; }

    int rowCount() override { return rows_.rowCount(); }
    std::string cell(int row, int column) override { return rows_.cell(row, column); }
    void setCell(int row, int column, std::string_view text) override {
        rows_.setCell(row, column, text);
        // The list shows the text as stored in memory, read back from `rows_` instead of the
        // argument.
        if (list_) setItemText(row, column, rows_.cell(row, column));
    }
    void insertRow(int row, const ToDoRow& cells) override {
        rows_.insertRow(row, cells);
        if (!list_) return;
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        // The clamp keeps the index within the rows now held. For example, inserting at 10 when
        // there are now 3 rows asks the list for index 2.
        item.iItem = std::clamp(row, 0, rows_.rowCount() - 1);
        item.pszText = const_cast<char*>(cells[0].c_str());
        // Subitems go to the index the list reports for the new item, not the requested one.
        const int at = static_cast<int>(
            SendMessageA(list_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        for (int c = 1; c < static_cast<int>(cells.size()); ++c) setItemText(at, c, cells[c]);
    }
    void removeRow(int row) override {
        // Rows outside the table are ignored, so memory and list stay the same length.
        if (row < 0 || row >= rows_.rowCount()) return;
        rows_.removeRow(row);
        if (list_) ListView_DeleteItem(list_, row);
    }
    void setRowColours(int row, const RowColours& colours) override {
        rows_.setRowColours(row, colours);
        // Only a repaint is needed: `paintRow` reads the new colours from memory.
        if (list_) ListView_RedrawItems(list_, row, row);
    }

  private:
    void setItemText(int row, int column, const std::string& text) {
        LVITEMA item{};
        item.iSubItem = column;
        item.pszText = const_cast<char*>(text.c_str());
        SendMessageA(list_, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    }

    MemoryToDoTable rows_;
    HWND list_ = nullptr;
};

HWND createTable(HWND window, HFONT font) {
    return win32::createListTable(window, kIdToDoTable, RECT{10, 70, 970, 650}, font, kColumns);
}

// Works like the change log's row painter, reading the colours from the in-memory rows that the
// list mirrors.
LRESULT paintRow(NMLVCUSTOMDRAW& draw, const MemoryToDoTable& rows) {
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
    const auto row = static_cast<std::size_t>(draw.nmcd.dwItemSpec);
    if (row >= rows.rows.size()) return CDRF_DODEFAULT;
    // Colour values are RGB with red in the low byte, as COLORREF.
    const RowColours& colours = rows.rows[row].colours;
    if (colours.background) draw.clrTextBk = *colours.background;
    if (colours.text) draw.clrText = *colours.text;
    return CDRF_NEWFONT;
}

class ToDoWindow {
  public:
    ToDoWindow(const ToDoWindowPorts& ports, bool openedFromViewer)
        : ports_(ports), logic_(table_, ports.prompts, ports.clock, openedFromViewer) {}

    bool create(const std::string& title);
    void fill(std::vector<ToDoEntry> entries) {
        logic_.fill(std::move(entries));
        // Shows the filled state right away; fill does not go through a command.
        sync();
    }
    void placeAndShow(HWND hideWindow);
    HWND handle() const { return window_.handle(); }
    ToDoWindowLogic& logic() { return logic_; }
    void destroy() { window_.destroy(); }

  private:
    HWND item(int id) const { return GetDlgItem(window_.handle(), id); }
    int selectedRow() const { return ListView_GetNextItem(table(), -1, LVNI_SELECTED); }
    HWND table() const { return item(kIdToDoTable); }
    void command(int id, int code);
    win32::Answer notify(const NMHDR& header, LPARAM lParam);
    void layOut();
    // Shows what the logic holds: texts, option buttons and which controls take input.
    void sync();

    const ToDoWindowPorts& ports_;
    win32::Window window_;
    ListViewToDoTable table_;
    ToDoWindowLogic logic_;
    // True while `sync` writes the controls, so the change and click notifications that writing
    // raises are not fed back to the logic.
    bool syncing_ = false;
};

bool ToDoWindow::create(const std::string& title) {
    window_.on(WM_CLOSE, [this](WPARAM, LPARAM) -> win32::Answer {
        logic_.closeBox();  // warns while a row is open; the loop ends once it is closing
        return 0;
    });
    window_.on(WM_COMMAND, [this](WPARAM wParam, LPARAM) -> win32::Answer {
        command(LOWORD(wParam), HIWORD(wParam));
        return 0;
    });
    window_.on(WM_NOTIFY, [this](WPARAM, LPARAM lParam) -> win32::Answer {
        return notify(*reinterpret_cast<NMHDR*>(lParam), lParam);
    });
    window_.on(WM_SIZE, [this](WPARAM wParam, LPARAM) -> win32::Answer {
        if (wParam != SIZE_MINIMIZED && table()) layOut();
        return 0;
    });
    // The window may not shrink below the size it opens with.
    const SIZE smallest = win32::frameSize(kClientWidth, kClientHeight, kStyle, kExStyle);
    window_.on(WM_GETMINMAXINFO, [smallest](WPARAM, LPARAM lParam) -> win32::Answer {
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {smallest.cx, smallest.cy};
        return 0;
    });

    if (!window_.create(kToDoClass, win32::centredWindow(title.c_str(), kStyle, kExStyle,
                                                         kClientWidth, kClientHeight))) {
        return false;
    }
    const HFONT normal = ports_.normalFont, bold = ports_.boldFont;
    constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    constexpr DWORD kOption = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
    // Copied into strings that live until the controls are made, since ControlDef takes C strings.
    const std::string hint1(kHint1), hint2(kHint2);
    // The priority box's parts stand at the box's place; layOut() moves them with it.
    const win32::ControlDef controls[] = {
        {"EDIT", "", kIdToDoText, 10, 4, 620, 18,
         WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, normal},
        {"STATIC", hint1.c_str(), -1, 10, 34, 450, 14, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, bold},
        {"STATIC", hint2.c_str(), -1, 10, 50, 450, 14, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, bold},
        {"STATIC", "", kIdToDoCounter, 460, 32, 170, 18,
         WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE | WS_BORDER, bold},
        {"BUTTON", "", 1312, 640, 4, 120, 58, WS_VISIBLE | BS_GROUPBOX, normal},
        {"STATIC", "Priorität:", 1313, 644, 26, 50, 14, WS_VISIBLE | SS_LEFT, normal},
        {"BUTTON", "hoch", kIdToDoHigh, 700, 8, 44, 14, kOption | WS_GROUP, normal},
        {"BUTTON", "mittel", kIdToDoMedium, 700, 26, 44, 14, kOption, normal},
        {"BUTTON", "niedrig", kIdToDoLow, 700, 44, 50, 14, kOption, normal},
        {"BUTTON", "OK", kIdToDoOk, 770, 4, 60, 24, kButton | WS_GROUP, bold},
        {"BUTTON", "Cancel", kIdToDoCancel, 840, 4, 60, 24, kButton, bold},
        {"BUTTON", "Checked", kIdToDoChecked, 910, 4, 60, 24, kButton, bold},
        {"BUTTON", "Programm beenden", kIdToDoEndProgram, 770, 38, 130, 24, kButton, bold},
        {"BUTTON", "Weiter", kIdToDoNext, 910, 38, 60, 24, kButton, bold},
    };
    if (!win32::createControls(window_.handle(), controls)) return false;
    // The text field accepts at most kMaxEntryText characters.
    SendMessageA(item(kIdToDoText), EM_LIMITTEXT, kMaxEntryText, 0);
    HWND list = createTable(window_.handle(), normal);
    // Returns false with the window already created; the caller destroys it.
    if (!list) return false;
    table_.attach(list);
    return true;
}

void ToDoWindow::placeAndShow(HWND hideWindow) {
    if (hideWindow && IsWindow(hideWindow)) ShowWindow(hideWindow, SW_HIDE);
    // At the left screen edge, as wide as the desktop allows.
    RECT frame{};
    GetWindowRect(window_.handle(), &frame);
    // Width is the screen width less 6, unless the window is already wider. On a 1920-pixel screen
    // with a 996-pixel frame that gives 1914.
    const int width = std::max<int>(GetSystemMetrics(SM_CXSCREEN) - 6, frame.right - frame.left);
    SetWindowPos(window_.handle(), nullptr, 0, frame.top, width, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    layOut();
    ShowWindow(window_.handle(), SW_SHOW);
    SetForegroundWindow(window_.handle());
    SetFocus(table());
}

void ToDoWindow::layOut() {
    RECT client{};
    GetClientRect(window_.handle(), &client);
    HWND list = table();
    // The table is hidden while everything moves. MoveWindow here does not repaint, so the whole
    // window is invalidated at the end.
    ShowWindow(list, SW_HIDE);
    // The button is as wide as its bold text and the frame around it need.
    const int checkedWidth = win32::textWidth(ports_.boldFont, "Checked") + kButtonTextMargin;
    const ToDoLayout l =
        toDoLayout(client.right, client.bottom, win32::verticalScrollBarWidth(list), checkedWidth);
    const auto place = [this](int id, const Rect& r) {
        MoveWindow(item(id), r.x, r.y, r.width, r.height, FALSE);
    };
    place(kIdToDoTable, l.table);
    place(kIdToDoText, l.textField);
    place(1312, l.priorityBox);
    // The label and options keep fixed offsets inside the priority box: the label at +4/+22, the
    // options 60 pixels in at +4, +22 and +40.
    place(1313, {l.priorityBox.x + 4, l.priorityBox.y + 22, 50, 14});
    place(kIdToDoHigh, {l.priorityBox.x + 60, l.priorityBox.y + 4, 44, 14});
    place(kIdToDoMedium, {l.priorityBox.x + 60, l.priorityBox.y + 22, 44, 14});
    place(kIdToDoLow, {l.priorityBox.x + 60, l.priorityBox.y + 40, 50, 14});
    place(kIdToDoOk, l.ok);
    place(kIdToDoCancel, l.cancel);
    place(kIdToDoChecked, l.checked);
    place(kIdToDoEndProgram, l.endProgram);
    place(kIdToDoNext, l.next);
    ListView_SetColumnWidth(list, kColText, l.textColumnWidth);
    ShowWindow(list, SW_SHOW);
    InvalidateRect(window_.handle(), nullptr, TRUE);
}

void ToDoWindow::command(int id, int code) {
    // Ignores notifications raised by `sync` itself.
    if (syncing_) return;
    switch (id) {
        case kIdToDoText:
            if (code != EN_CHANGE) return;
            logic_.textChanged(win32::windowText(item(kIdToDoText)));
            break;
        case kIdToDoHigh:
        case kIdToDoMedium:
        case kIdToDoLow: {
            if (code != BN_CLICKED) return;
            // Reads all three options after a click, so the logic sees the whole choice and not
            // just the clicked one.
            std::array<bool, 3> chosen{};
            for (std::size_t i = 0; i < chosen.size(); ++i)
                chosen[i] = SendMessageA(item(kPriorityIds[i]), BM_GETCHECK, 0, 0) == BST_CHECKED;
            logic_.optionsChanged(chosen);
            break;
        }
        case kIdToDoOk:
            logic_.ok();
            break;
        case kIdToDoCancel:
            logic_.cancel();
            break;
        case kIdToDoChecked:
            logic_.checked();
            break;
        case kIdToDoNext:
            logic_.next();
            break;
        case kIdToDoEndProgram:
            logic_.endProgram();
            break;
        case IDCANCEL:
            logic_.closeBox();
            break;  // Esc: as the title bar's close box
        default:
            // Unknown ids change nothing, so no sync is needed.
            return;
    }
    sync();
}

win32::Answer ToDoWindow::notify(const NMHDR& header, LPARAM lParam) {
    // Only the table's notifications are handled; the rest get no answer.
    if (header.hwndFrom != table()) return std::nullopt;
    if (header.code == NM_CUSTOMDRAW)
        return paintRow(*reinterpret_cast<NMLVCUSTOMDRAW*>(lParam), table_.rows());
    // The table reports clicks only while a row is selected.
    const int row = selectedRow();
    // Clicks with no row selected are left unanswered.
    if (row < 0) return std::nullopt;
    switch (header.code) {
        case NM_CLICK:
            logic_.leftClick(row);
            break;
        case NM_DBLCLK:
            logic_.doubleClick(row);
            break;
        case NM_RCLICK:
            logic_.rightClick(row);
            break;
        default:
            return std::nullopt;
    }
    sync();
    // When the logic opens the text field for editing, the field takes the focus.
    if (logic_.controls().textField) SetFocus(item(kIdToDoText));
    return 0;
}

void ToDoWindow::sync() {
    const ToDoControls& c = logic_.controls();
    syncing_ = true;
    HWND text = item(kIdToDoText);
    // Writes the text only when it differs, so typing is not disturbed. After a write, the caret
    // goes to the end of the text.
    if (win32::windowText(text) != c.text) {
        SetWindowTextA(text, c.text.c_str());
        SendMessageA(text, EM_SETSEL, c.text.size(), c.text.size());
    }
    if (win32::windowText(item(kIdToDoCounter)) != c.counter)
        SetWindowTextA(item(kIdToDoCounter), c.counter.c_str());
    for (std::size_t i = 0; i < c.priority.size(); ++i) {
        HWND option = item(kPriorityIds[i]);
        SendMessageA(option, BM_SETCHECK, c.priority[i] ? BST_CHECKED : BST_UNCHECKED, 0);
        // The three options are enabled or disabled together.
        EnableWindow(option, c.options);
    }
    EnableWindow(text, c.textField);
    EnableWindow(item(kIdToDoOk), c.ok);
    EnableWindow(item(kIdToDoCancel), c.cancel);
    EnableWindow(item(kIdToDoChecked), c.checked);
    EnableWindow(item(kIdToDoEndProgram), c.endProgram);
    EnableWindow(item(kIdToDoNext), c.next);
    EnableWindow(table(), c.table);
    syncing_ = false;
}

}  // namespace

bool showToDoWindow(HWND hideWindow, bool openedFromViewer, const ToDoWindowPorts& ports,
                    const std::function<void(HWND)>& shown) {
    // Outside a development build no window is made, and the answer is false.
    if (!ports.developmentBuild) return false;
    ToDoOpening opening = openToDoList(ports.files, ports.folder, ports.clock);
    ToDoWindow window(ports, openedFromViewer);
    if (!window.create(toDoWindowTitle(opening.versionText))) {
        window.destroy();
        return false;
    }
    window.fill(std::move(opening.entries));
    window.placeAndShow(hideWindow);
    if (shown) shown(window.handle());

    // The loop ends once the logic reports it is closing.
    win32::runModalLoop(window.handle(), [&] { return window.logic().closing(); });
    // The rows are kept in memory, so the list is written however the window ended.
    closeToDoList(ports.files, ports.folder, window.logic().entries(), ports.clock, ports.prompts);
    if (hideWindow && IsWindow(hideWindow)) {
        ShowWindow(hideWindow, SW_SHOW);
        SetActiveWindow(hideWindow);
    }
    window.destroy();
    // The logic stays alive after the window is destroyed, so it can still be asked whether ending
    // the program was requested.
    return window.logic().endProgramRequested();
}

}  // namespace karvelo
