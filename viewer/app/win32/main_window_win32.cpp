/*
 * Builds and runs the viewer's main window: a frame with a menu bar, a scroll area holding a
 * fixed-size panel of labels, and two virtual list views that share one place on that panel. Frame
 * messages become the callbacks onCommand, onDropFile, onClose and onTableEvent, which
 * connectCommands binds to ViewerCommands. Panel notifications supply cell texts and row colours
 * only when rows are drawn. Win32AlarmTable wraps the alarm list and avoids walks over every row,
 * so selecting and scrolling stay quick for very long logs. create must succeed before the other
 * methods are used; placement turns the frame's normal rectangle back into the inner size that
 * create takes.
 */
#include "viewer/app/win32/main_window_win32.hpp"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <thread>

#include "common/win32/gdi.hpp"
#include "common/win32/list_table.hpp"
#include "common/win32/window_helpers.hpp"
#include "common/window_rules.hpp"
#include "viewer/app/commands.hpp"
#include "viewer/app/recent_logs.hpp"

namespace karvelo {
namespace {

// The panel's fixed size in pixels; the scroll area scrolls over it wherever its client area is
// smaller (see resizeContent).
constexpr int kPanelWidth = 790;
constexpr int kPanelHeight = 490;
// Pixels moved by one line step of a scroll bar in scrollBy.
constexpr int kScrollStep = 30;
// Smallest inner size the frame can be dragged to, applied in the WM_GETMINMAXINFO handler.
constexpr int kMinInnerWidth = 600;
constexpr int kMinInnerHeight = 400;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kSearchCaptionBack = RGB(210, 210, 100);
constexpr COLORREF kSearchSeparatorBack = RGB(250, 252, 100);
constexpr COLORREF kSearchTextBack = RGB(250, 250, 100);
constexpr COLORREF kFrameBack = RGB(100, 100, 100);
// create and currentPlacement both convert between inner and outer size with this style, so the
// two stay inverses of each other.
constexpr DWORD kFrameStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

const win32::WindowClass kFrameClass{"KarveloMain", kFrameBack, false, 1};
const win32::WindowClass kAreaClass{"KarveloScrollArea"};
const win32::WindowClass kPanelClass{"KarveloPanel"};

// Keys have their own command numbers: an accelerator of a disabled menu item would not
// arrive, and F3 must work also while "weiter suchen (F3)" is disabled.
constexpr int kKeyBase = 300;
// The frame's WM_COMMAND handler subtracts kKeyBase again, so F3 arrives as kKeyBase +
// kCmdContinueSearch and reaches onCommand as kCmdContinueSearch. Every menu command number must
// therefore stay below kKeyBase, or it would be shifted down too.
const ACCEL kKeys[] = {
    {FVIRTKEY, VK_F1, kKeyBase + kCmdHelp},
    {FVIRTKEY, VK_F2, kKeyBase + kCmdNewSearch},
    {FVIRTKEY, VK_F3, kKeyBase + kCmdContinueSearch},
    {FVIRTKEY, VK_F4, kKeyBase + kCmdScrollTop},
    {FVIRTKEY, VK_F5, kKeyBase + kCmdScrollEnd},
    {FVIRTKEY, VK_F6, kKeyBase + kCmdClearMarks},
    {FVIRTKEY, VK_F7, kKeyBase + kCmdStatistics},
    {FVIRTKEY, VK_F8, kKeyBase + kCmdCompare},
    {FVIRTKEY, VK_RETURN, kKeyBase + kCmdReturn},
    {FVIRTKEY | FCONTROL, 'O', kKeyBase + kCmdLoad},
    {FVIRTKEY | FCONTROL, 'F', kKeyBase + kCmdNewSearch},
    {FVIRTKEY | FCONTROL, 'P', kKeyBase + kCmdPrintAll},
    {FVIRTKEY | FCONTROL, 'S', kKeyBase + kCmdSaveAsText},
    {FVIRTKEY | FCONTROL, 'G', kKeyBase + kCmdGoTo},
    {FVIRTKEY | FCONTROL, 'C', kKeyBase + kCmdCopyRows},
    {FVIRTKEY | FCONTROL, 'A', kKeyBase + kCmdSelectAll},
};

constexpr win32::TableColumn kAlarmColumns[kAlarmColumnCount] = {
    {kAlarmColumnTitles[0], 0, 0},   {kAlarmColumnTitles[1], 50, 0},
    {kAlarmColumnTitles[2], 70, 0},  {kAlarmColumnTitles[3], 110, 0},
    {kAlarmColumnTitles[4], 110, 0}, {kAlarmColumnTitles[5], 90, 0},
    {kAlarmColumnTitles[6], 330, 0},
};
// Like the alarm table it begins with an untitled column; handleNotify fills columns 1 and 2 by
// index and leaves any other column empty.
constexpr win32::TableColumn kErrorTextColumns[] = {
    {"", 0, 0}, {"Fehler-Nr.", 100, 0}, {"Fehlertext", 660, 0}};
// Both tables fill the same place; the rows' texts are asked for as they are shown.
constexpr RECT kListPlace{6, 40, 786, 408};
constexpr win32::ListTableOptions kListOptions{true, true, true, 0};
// Several alarm rows can be selected for copying.
constexpr win32::ListTableOptions kAlarmListOptions{true, true, true, 0, true};

// Gives the menu command number for a MenuItem, so callers can enable or check an item without
// knowing the number; a value outside the listed cases gives 0.
int menuCommand(MenuItem item) {
    switch (item) {
        case MenuItem::ContinueSearch:
            return kCmdContinueSearch;
        case MenuItem::PrintAll:
            return kCmdPrintAll;
        case MenuItem::PrintRange:
            return kCmdPrintRange;
        case MenuItem::PrintPreview:
            return kCmdPrintPreview;
        case MenuItem::SaveAsText:
            return kCmdSaveAsText;
        case MenuItem::ProgramUpdate:
            return kCmdProgramUpdate;
        case MenuItem::RegisterFileType:
            return kCmdRegisterFileType;
        case MenuItem::Statistics:
            return kCmdStatistics;
        case MenuItem::SaveAsCsv:
            return kCmdSaveAsCsv;
        case MenuItem::HitsOnly:
            return kCmdHitsOnly;
        case MenuItem::CopyRows:
            return kCmdCopyRows;
        case MenuItem::GoTo:
            return kCmdGoTo;
        case MenuItem::Compare:
            return kCmdCompare;
    }
    return 0;
}

}  // namespace

// Scales 8 points to the given dpi for all three fonts. The row height is the height of a sample
// with ascenders and descenders plus one pixel; when the measurement fails (cy 0) it keeps the
// MainWindowFonts default.
MainWindowFonts createViewerFonts(int dpi) {
    const int points = scaledPointSize(8, dpi);
    MainWindowFonts fonts;
    fonts.normal = win32::createFont({"Arial", points});
    fonts.bold = win32::createFont({"Arial", points, true});
    fonts.underline = win32::createFont({"Arial", points, true, true});
    if (const SIZE size = win32::textExtent(fonts.normal, "Tgp"); size.cy > 0)
        fonts.rowHeight = size.cy + 1;
    return fonts;
}

// Returns true when the message was used as an accelerator or a dialog message, and the caller
// must then not dispatch it again. Bit 29 of lParam is the context code, set while Alt is held.
bool Win32MainWindow::translateKeys(MSG& msg, std::span<const HWND> modeless) {
    // A key pressed with Alt (Alt+F4 above all) is never one of the main window's keys: it
    // belongs to the window it was typed in, whatever the key state says.
    if (msg.message == WM_SYSKEYDOWN && (msg.lParam & (1 << 29))) return false;
    // Only the first modeless window that the message's window belongs to is tried; null and
    // destroyed handles are skipped.
    for (HWND beside : modeless) {
        if (!beside || !IsWindow(beside) || !win32::belongsTo(beside, msg.hwnd)) continue;
        // Return and Esc belong to the window that has the focus, not to the main window.
        const bool dialogKey =
            msg.message == WM_KEYDOWN &&
            (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE || msg.wParam == VK_TAB);
        // Inside a modeless window the main window's keys still work, except Return, Esc and Tab,
        // which go on to IsDialogMessageA for the dialog's own keyboard handling.
        if (!dialogKey && TranslateAcceleratorA(handle(), accelerators_, &msg)) return true;
        return IsDialogMessageA(beside, &msg) != FALSE;
    }
    // Messages outside every modeless window go only through the accelerator table.
    return TranslateAcceleratorA(handle(), accelerators_, &msg) != 0;
}

// The lambdas hold commands by reference, so commands must outlive the window or the callbacks
// must be replaced first. onClose only sets ending, and the WM_CLOSE handler then answers 0, so
// the frame itself stays open at that point.
void connectCommands(Win32MainWindow& window, ViewerCommands& commands) {
    window.onCommand = [&commands](int command) { commands.dispatch(command); };
    window.onTableEvent = [&commands] { commands.tableEvent(); };
    window.onClose = [&commands] { commands.ending = true; };
    window.onDropFile = [&commands](const std::string& path) { commands.openFile(path); };
}

// ---- alarm table

void Win32AlarmTable::rowsChanged() {
    // Does nothing while no list view is attached. LVSICF_NOINVALIDATEALL stops the count change
    // from repainting everything; the InvalidateRect after it repaints without erasing the
    // background.
    if (!list_) return;
    ListView_SetItemCountEx(list_, rowCount(), LVSICF_NOINVALIDATEALL);
    InvalidateRect(list_, nullptr, FALSE);
}

void Win32AlarmTable::rowChanged(int row) {
    // Only a row in view needs drawing now; the others take their colour when they are
    // drawn. This keeps marking thousands of hits as cheap as the rows it marks.
    const int top = ListView_GetTopIndex(list_);
    // The count per page is the number of fully visible rows, so top plus that count also covers a
    // partly visible last row. With top 100 and 20 rows per page, rows 100 to 120 are redrawn.
    if (row >= top && row <= top + ListView_GetCountPerPage(list_))
        ListView_RedrawItems(list_, row, row);
}

// Returns -1 when nothing is selected.
int Win32AlarmTable::selectedRow() {
    // Asking the list for its focused or selected row walks the rows before it (every row
    // of a long log when there is none): the selected count and the selection mark, which
    // a click and selectRow set, answer the common cases without a walk.
    if (ListView_GetSelectedCount(list_) == 0) return -1;
    constexpr UINT kBoth = LVIS_SELECTED | LVIS_FOCUSED;
    const int mark = ListView_GetSelectionMark(list_);
    // The mark counts only while that row is both selected and focused; otherwise the click or key
    // that moved the selection may not have set it.
    if (mark >= 0 && mark < rowCount() && ListView_GetItemState(list_, mark, kBoth) == kBoth)
        return mark;
    // With several rows selected, the one the user moved to last (the focused one) counts.
    const int focused = ListView_GetNextItem(list_, -1, LVNI_FOCUSED);
    if (focused >= 0 && ListView_GetItemState(list_, focused, LVIS_SELECTED)) return focused;
    // Last resort: the lowest-numbered selected row.
    return ListView_GetNextItem(list_, -1, LVNI_SELECTED);
}

// Rows come in ascending order as the list walks them from the top; the vector is empty when
// nothing is selected.
std::vector<int> Win32AlarmTable::selectedRows() {
    std::vector<int> rows;
    rows.reserve(ListView_GetSelectedCount(list_));
    for (int row = ListView_GetNextItem(list_, -1, LVNI_SELECTED); row >= 0;
         row = ListView_GetNextItem(list_, row, LVNI_SELECTED)) {
        rows.push_back(row);
    }
    return rows;
}

// A row outside 0 to rowCount() - 1, such as -1, clears the selection and the focus, so that no
// row is selected afterwards.
void Win32AlarmTable::selectRow(int row) {
    constexpr UINT kStates = LVIS_SELECTED | LVIS_FOCUSED;
    // Clearing all rows (item -1) walks every row of a long log, seconds for a million: it
    // is done only when more than one row is selected; a single one is cleared alone.
    const UINT count = ListView_GetSelectedCount(list_);
    if (count > 1) {
        ListView_SetItemState(list_, -1, 0, LVIS_SELECTED);
    } else if (count == 1) {
        const int current = ListView_GetNextItem(list_, -1, LVNI_SELECTED);
        // The row about to be selected is left alone, so it is not cleared and then set again.
        if (current >= 0 && current != row) ListView_SetItemState(list_, current, 0, LVIS_SELECTED);
    }
    if (row >= 0 && row < rowCount()) {
        ListView_SetItemState(list_, row, kStates, kStates);
        // This mark is what selectedRow checks first, so its common case needs no walk.
        ListView_SetSelectionMark(list_, row);
        return;
    }
    const int focused = ListView_GetNextItem(list_, -1, LVNI_FOCUSED);
    if (focused >= 0) ListView_SetItemState(list_, focused, 0, kStates);
}

void Win32AlarmTable::selectAllRows() {
    // Item -1 applies the state to every row; it is skipped on an empty table.
    if (rowCount() > 0) ListView_SetItemState(list_, -1, LVIS_SELECTED, LVIS_SELECTED);
}

void Win32AlarmTable::scrollRowToTop(int row) {
    // Back to the top first (however long the log), then down by whole rows; the list
    // stops at its end by itself.
    ListView_Scroll(list_, 0, -std::max(10000, rowCount() + 1) * rowHeight_);
    if (row > 0) ListView_Scroll(list_, 0, row * rowHeight_);
}

// ---- main window

void Win32MainWindow::whileBusy(std::string_view status, const std::function<void()>& work) {
    // The worker writes failure and done; join() below makes the write to failure visible before
    // it is rethrown here.
    std::exception_ptr failure;
    std::atomic<bool> done{false};
    const HWND frame = frame_.handle();
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        // frame is a copy of the handle, so the worker needs nothing from this object to wake the
        // loop.
        PostMessageA(frame, WM_NULL, 0, 0);  // ends the wait below at once
    });
    const DWORD start = GetTickCount();
    bool statusShown = false;
    std::optional<int> quit;  // kept for the main loop, which ends on it once the work is done
    std::string previous;
    while (!done) {
        // The status appears only after kBusyStatusDelayMs, so short work never changes it; the
        // text shown before is saved to restore it afterwards.
        if (!statusShown && GetTickCount() - start >= kBusyStatusDelayMs) {
            previous = win32::windowText(control(kIdSearchStatus));
            setSearchStatus(status);
            UpdateWindow(frame);
            statusShown = true;
        }
        // Each round waits at most 50 ms, so done is checked again even when no message arrives;
        // the frame keeps painting and answering meanwhile.
        win32::pumpMessagesKeepingQuit(50, quit);
    }
    // Anything thrown by work is rethrown on the calling thread, only after the status text is
    // restored and a held quit code is posted again.
    worker.join();
    if (statusShown) setSearchStatus(previous);
    if (quit) PostQuitMessage(*quit);
    if (failure) std::rethrow_exception(failure);
}

// Returns false if the frame already exists or if the frame, menu, scroll area or panel cannot be
// created. Each window's message handlers are registered before that window is created, buildPanel
// needs the panel's handle, and resizeContent runs last to fit the scroll range to the real client
// size.
bool Win32MainWindow::create(HINSTANCE, const MainWindowFonts& fonts, int left, int top,
                             int innerWidth, int innerHeight, bool developmentBuild) {
    if (frame_.handle()) return false;
    closing_ = false;
    normalFont_ = fonts.normal;
    boldFont_ = fonts.bold;
    underlineFont_ = fonts.underline;
    rowHeight_ = fonts.rowHeight;
    // The list view class must be registered before buildPanel creates the two tables.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);

    handleFrameMessages();
    // The stored inner height includes the menu bar, so the frame is computed without it.
    const SIZE size = win32::frameSize(innerWidth, innerHeight, kFrameStyle);
    if (!frame_.create(kFrameClass, {"Karvelo - Alarmprotokolle lesen, suchen, drucken - Brenmoor",
                                     kFrameStyle, 0, left, top, size.cx, size.cy})) {
        return false;
    }
    buildMenu(developmentBuild);
    if (!menu_) return false;

    // Both scroll bars belong to the scroll area, not to the frame, so their messages arrive here.
    scroller_.on(WM_VSCROLL, [this](WPARAM wParam, LPARAM) -> win32::Answer {
        scrollBy(SB_VERT, LOWORD(wParam), HIWORD(wParam));
        return 0;
    });
    scroller_.on(WM_HSCROLL, [this](WPARAM wParam, LPARAM) -> win32::Answer {
        scrollBy(SB_HORZ, LOWORD(wParam), HIWORD(wParam));
        return 0;
    });
    // The 10 by 10 size is a placeholder; resizeContent at the end of create gives it the frame's
    // client size.
    scroller_.create(
        kAreaClass, {"", WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN, 0, 0, 0,
                     10, 10, frame_.handle()});

    // List view notifications go to their parent, the panel, so texts, colours and table events
    // are handled through this handler.
    panel_.on(WM_NOTIFY, [this](WPARAM, LPARAM lParam) -> win32::Answer {
        return handleNotify(reinterpret_cast<NMHDR*>(lParam));
    });
    // colours_ is filled by createControls with the colours of the labels, and it answers the
    // colour messages of static labels and group boxes alike.
    const auto paintControl = [this](WPARAM wParam, LPARAM lParam) -> win32::Answer {
        return colours_.paint(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    };
    panel_.on(WM_CTLCOLORSTATIC, paintControl);
    panel_.on(WM_CTLCOLORBTN, paintControl);
    // Commands of the panel's children go to the frame.
    panel_.on(WM_COMMAND, [this](WPARAM wParam, LPARAM lParam) -> win32::Answer {
        return SendMessageA(frame_.handle(), WM_COMMAND, wParam, lParam);
    });
    // No WS_CLIPCHILDREN: the group frames are transparent, so the panel must paint under them.
    panel_.create(kPanelClass, {"", WS_CHILD | WS_VISIBLE, 0, 0, 0, kPanelWidth, kPanelHeight,
                                scroller_.handle()});
    // The scroll area's and panel's creations are checked only here, together, before the panel is
    // filled.
    if (!scroller_.handle() || !panel_.handle()) return false;
    buildPanel();
    accelerators_ =
        CreateAcceleratorTableA(const_cast<ACCEL*>(kKeys), sizeof kKeys / sizeof kKeys[0]);
    // Without this the frame would receive no WM_DROPFILES.
    DragAcceptFiles(frame_.handle(), TRUE);
    RECT client{};
    GetClientRect(frame_.handle(), &client);
    resizeContent(client.right, client.bottom);
    return true;
}

void Win32MainWindow::handleFrameMessages() {
    // Menu items, accelerator keys and, through the panel, its child controls all arrive here;
    // LOWORD holds the command number.
    frame_.on(WM_COMMAND, [this](WPARAM wParam, LPARAM) -> win32::Answer {
        int command = LOWORD(wParam);
        if (command >= kKeyBase) command -= kKeyBase;
        if (onCommand) onCommand(command);
        return 0;
    });
    frame_.on(WM_SIZE, [this](WPARAM, LPARAM lParam) -> win32::Answer {
        // LOWORD and HIWORD of lParam are the new client width and height.
        resizeContent(LOWORD(lParam), HIWORD(lParam));
        return 0;
    });
    frame_.on(WM_GETMINMAXINFO, [](WPARAM, LPARAM lParam) -> win32::Answer {
        // The least outer size is the frame size for the least inner size, so the inner area never
        // gets smaller than 600 by 400.
        const SIZE least = win32::frameSize(kMinInnerWidth, kMinInnerHeight, WS_OVERLAPPEDWINDOW);
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {least.cx, least.cy};
        return 0;
    });
    frame_.on(WM_DROPFILES, [this](WPARAM wParam, LPARAM) -> win32::Answer {
        auto drop = reinterpret_cast<HDROP>(wParam);
        char path[MAX_PATH + 1] = {};
        // Only the first dropped file is taken. DragFinish releases the drop data and runs whether
        // or not the query succeeded.
        const bool got = DragQueryFileA(drop, 0, path, sizeof path) != 0;
        DragFinish(drop);
        if (got && onDropFile) onDropFile(path);
        return 0;
    });
    frame_.on(WM_CLOSE, [this](WPARAM, LPARAM) -> win32::Answer {
        // With no onClose the handler answers std::nullopt, which leaves WM_CLOSE to the frame's
        // other handling; with it, the message is answered here.
        if (!onClose) return std::nullopt;
        onClose();
        return 0;
    });
    frame_.on(WM_DESTROY, [this](WPARAM, LPARAM) -> win32::Answer {
        // The placement is saved while the frame still exists, so placement() can answer after
        // destruction; closing_ stops the table events that handleNotify would otherwise pass on
        // during teardown.
        lastPlacement_ = currentPlacement();
        closing_ = true;
        return std::nullopt;
    });
}

// Items added greyed are enabled later with enableMenuItem. If SetMenu fails, menu_ stays null,
// which create treats as failure.
void Win32MainWindow::buildMenu(bool developmentBuild) {
    // The file menu is kept so setRecentLogs can insert and remove recent entries in it.
    HMENU file = fileMenu_ = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, kCmdLoad, "Laden");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_STRING | MF_GRAYED, kCmdSaveAsText, "als *.txt speichern");
    AppendMenuA(file, MF_STRING | MF_GRAYED, kCmdSaveAsCsv, "als *.csv speichern");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_STRING, kCmdExit, "Beenden");

    HMENU search = CreatePopupMenu();
    AppendMenuA(search, MF_STRING, kCmdNewSearch, "Suchtext eingeben (F2)");
    AppendMenuA(search, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(search, MF_STRING | MF_GRAYED, kCmdContinueSearch, "weiter suchen (F3)");
    AppendMenuA(search, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(search, MF_STRING, kCmdScrollTop, "gehe zu Tabellenanfang (F4)");
    AppendMenuA(search, MF_STRING, kCmdScrollEnd, "gehe zu Tabellenende (F5)");
    AppendMenuA(search, MF_STRING | MF_GRAYED, kCmdGoTo, "gehe zu ... (Strg+G)");
    AppendMenuA(search, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(search, MF_STRING, kCmdClearMarks, "Markierungen löschen (F6)");
    AppendMenuA(search, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(search, MF_STRING | MF_GRAYED, kCmdHitsOnly, "nur markierte Zeilen zeigen");

    HMENU print = CreatePopupMenu();
    AppendMenuA(print, MF_STRING | MF_GRAYED, kCmdPrintAll, "ganze Liste drucken");
    AppendMenuA(print, MF_STRING | MF_GRAYED, kCmdPrintRange, "Ausschnitt drucken");
    AppendMenuA(print, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(print, MF_STRING | MF_GRAYED, kCmdPrintPreview, "Seitenansicht");

    HMENU extras = CreatePopupMenu();
    AppendMenuA(extras, MF_POPUP, reinterpret_cast<UINT_PTR>(search), "Suchen");
    AppendMenuA(extras, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(extras, MF_POPUP, reinterpret_cast<UINT_PTR>(print), "Drucken");
    AppendMenuA(extras, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(extras, MF_STRING | MF_GRAYED, kCmdCopyRows, "Zeilen kopieren (Strg+C)");
    AppendMenuA(extras, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(extras, MF_STRING | MF_GRAYED, kCmdStatistics, "Statistik (F7)");
    AppendMenuA(extras, MF_STRING | MF_GRAYED, kCmdCompare, "Protokolle vergleichen ... (F8)");
    AppendMenuA(extras, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(extras, MF_STRING, kCmdAbout, "über das Programm");
    AppendMenuA(extras, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(extras, MF_STRING, kCmdChangeLog, "Change-Log anzeigen");
    if (developmentBuild) AppendMenuA(extras, MF_STRING, kCmdToDoList, "ToDo-Liste anzeigen");
    AppendMenuA(extras, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(extras, MF_STRING, kCmdHelp, "Hilfe (F1)");

    HMENU errorTexts = CreatePopupMenu();
    AppendMenuA(errorTexts, MF_STRING, kCmdEditErrorTexts, "Fehlertexte editieren");
    AppendMenuA(errorTexts, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(errorTexts, MF_STRING, kCmdViewErrorTexts, "Fehlertextdatei betrachten");

    HMENU update = CreatePopupMenu();
    AppendMenuA(update, MF_STRING, kCmdProgramUpdate, "Programm UpDate");
    AppendMenuA(update, MF_STRING | MF_GRAYED, kCmdRegisterFileType, "Dateityp anmelden");

    menu_ = CreateMenu();
    AppendMenuA(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "Datei");
    AppendMenuA(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(extras), "Extras");
    AppendMenuA(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(errorTexts), "Fehlertexteditor");
    AppendMenuA(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(update), "UpDate");
    if (!SetMenu(frame_.handle(), menu_)) {
        DestroyMenu(menu_);
        menu_ = nullptr;
    }
}

// All coordinates are fixed panel pixels within kPanelWidth by kPanelHeight. Controls with id -1
// are never addressed again; the others are written later through setText and GetDlgItem.
void Win32MainWindow::buildPanel() {
    const DWORD groupBox = WS_VISIBLE | BS_GROUPBOX;
    const DWORD label = WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
    const HFONT bold = boldFont_;
    const win32::ControlDef controls[] = {
        {"BUTTON", "", -1, 4, 0, 784, 484, groupBox, bold},
        {"BUTTON", "", -1, 6, 2, 780, 38, groupBox, bold},
        {"STATIC", "Datei :", -1, 10, 10, 46, 14, label, bold},
        {"STATIC", "kein File geladen", kIdFileName, 56, 10, 726, 14, label, bold},
        {"STATIC", "Head :", -1, 10, 24, 46, 14, label, bold},
        {"STATIC", "", kIdHead, 56, 24, 726, 14, label, bold},
        {"BUTTON", "", -1, 6, 402, 780, 80, groupBox, bold},
        {"STATIC", "ausgewählter Fehler:", -1, 10, 410, 126, 14, label, underlineFont_},
        {"STATIC", "Zeile", -1, 10, 428, 56, 14, label, bold},
        {"STATIC", "Fehler-Nr.", -1, 10, 446, 56, 14, label, bold},
        {"STATIC", "Text", -1, 10, 464, 56, 14, label, bold},
        {"STATIC", ":", -1, 66, 428, 10, 14, label, bold},
        {"STATIC", ":", -1, 66, 446, 10, 14, label, bold},
        {"STATIC", ":", -1, 66, 464, 10, 14, label, bold},
        {"STATIC", "keine Auswahl", kIdDetailRow, 76, 428, 90, 14, label, bold, kRed},
        {"STATIC", "keine Auswahl", kIdDetailNumber, 76, 446, 90, 14, label, bold, kRed},
        {"STATIC", "keine Auswahl", kIdDetailText, 76, 464, 698, 14, label, bold, kRed},
        {"STATIC", "Suchfunktion nicht aktiv", kIdSearchStatus, 238, 410, 470, 14, label, bold},
        {"BUTTON", "", -1, 238, 422, 532, 41, groupBox, bold},
        {"STATIC", "aktueller Suchtext", kIdSearchCaption, 239, 430, 66, 30, WS_VISIBLE | SS_CENTER,
         bold, std::nullopt, kSearchCaptionBack},
        {"STATIC", "", kIdSearchSeparator, 306, 430, 2, 30, label, bold, std::nullopt,
         kSearchSeparatorBack},
        {"STATIC", "kein Text", kIdSearchText, 308, 430, 459, 30, label, bold, std::nullopt,
         kSearchTextBack},
    };
    // Passing colours_ lets it record the red text and the background colours given in the
    // definitions above.
    win32::createControls(panel_.handle(), controls, &colours_);
    // The row height handed to the table is what scrollRowToTop multiplies to get pixel distances.
    table_.attach(win32::createListTable(panel_.handle(), kIdAlarmList, kListPlace, normalFont_,
                                         kAlarmColumns, kAlarmListOptions),
                  rowHeight_);
    errorList_ = win32::createListTable(panel_.handle(), kIdErrorTextList, kListPlace, normalFont_,
                                        kErrorTextColumns, kListOptions);
    // Only the alarm table is shown here; showAlarmTable and showErrorTextTable swap the two
    // tables, which share one place.
    ShowWindow(table_.handle(), SW_SHOW);
}

// Scrolls only where the client area is smaller than the panel. With a client height of 300 and
// scrollY_ 250, the offset clamps to 490 - 300 = 190; with a client height of 600 it clamps to
// max(0, -110) = 0.
void Win32MainWindow::resizeContent(int innerWidth, int innerHeight) {
    const HWND scroller = scroller_.handle();
    // WM_SIZE can arrive before create has made the scroll area; it is ignored then.
    if (!scroller) return;
    MoveWindow(scroller, 0, 0, innerWidth, innerHeight, TRUE);
    RECT client{};
    GetClientRect(scroller, &client);
    for (int bar : {SB_HORZ, SB_VERT}) {
        const int page = bar == SB_HORZ ? client.right : client.bottom;
        const int size = bar == SB_HORZ ? kPanelWidth : kPanelHeight;
        int& pos = bar == SB_HORZ ? scrollX_ : scrollY_;
        // The clamp keeps the panel from being scrolled past its end after the window grows.
        pos = std::max(0, std::min(pos, size - page));
        // The range 0 to size - 1 with page the visible length; once the page covers the whole
        // range, the bar has nothing to scroll.
        SCROLLINFO info{sizeof info,
                        SIF_RANGE | SIF_PAGE | SIF_POS,
                        0,
                        size - 1,
                        static_cast<UINT>(std::max(page, 0)),
                        pos,
                        0};
        SetScrollInfo(scroller, bar, &info, TRUE);
    }
    // The panel is moved by the negative offset, which is how scrolling shows another part of it.
    SetWindowPos(panel_.handle(), nullptr, -scrollX_, -scrollY_, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// scrollPosition returns nothing for codes that move nothing, which becomes -1 and leaves
// everything as it was.
void Win32MainWindow::scrollBy(int bar, int code, int thumb) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(scroller_.handle(), bar, &info);
    const int pos = win32::scrollPosition(info, code, thumb, kScrollStep).value_or(-1);
    if (pos < 0) return;
    info.fMask = SIF_POS;
    info.nPos = pos;
    SetScrollInfo(scroller_.handle(), bar, &info, TRUE);
    (bar == SB_HORZ ? scrollX_ : scrollY_) = pos;
    SetWindowPos(panel_.handle(), nullptr, -scrollX_, -scrollY_, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

Win32MainWindow::~Win32MainWindow() {
    // The frame is destroyed first, so its WM_DESTROY handler still runs on this object and saves
    // the placement.
    frame_.destroy();
    if (accelerators_) DestroyAcceleratorTable(accelerators_);
}

void Win32MainWindow::setText(int id, std::string_view text) {
    // The view is copied into a std::string because SetWindowTextA needs a terminated string.
    SetWindowTextA(GetDlgItem(panel_.handle(), id), std::string(text).c_str());
}

void Win32MainWindow::setDetail(std::string_view row, std::string_view alarmNo,
                                std::string_view text) {
    setText(kIdDetailRow, row);
    setText(kIdDetailNumber, alarmNo);
    setText(kIdDetailText, text);
}

WindowPlacement Win32MainWindow::placement() const {
    // After the frame is gone, the placement saved in the WM_DESTROY handler is returned.
    return frame_.handle() ? currentPlacement() : lastPlacement_;
}

WindowPlacement Win32MainWindow::currentPlacement() const {
    // The normal rectangle: a minimised or maximised window's own rectangle says nothing
    // about where the user keeps it.
    WINDOWPLACEMENT where{};
    where.length = sizeof where;
    // If the placement cannot be read, the last saved one is returned instead.
    if (!GetWindowPlacement(frame_.handle(), &where)) return lastPlacement_;
    RECT normal = where.rcNormalPosition;
    // Given in workspace coordinates, which begin at the work area (beside a task bar).
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoA(MonitorFromWindow(frame_.handle(), MONITOR_DEFAULTTONEAREST), &monitor)) {
        // Shifts workspace coordinates to screen coordinates by the offset of the work area: with
        // a task bar 40 pixels high at the top, the rectangle moves down by 40.
        OffsetRect(&normal, monitor.rcWork.left - monitor.rcMonitor.left,
                   monitor.rcWork.top - monitor.rcMonitor.top);
    }
    // The inverse of create(): the inner size includes the menu bar.
    const SIZE borders = win32::frameSize(0, 0, kFrameStyle);
    return {normal.top, normal.left, (normal.right - normal.left) - borders.cx,
            (normal.bottom - normal.top) - borders.cy};
}

void Win32MainWindow::setErrorTexts(std::vector<ErrorTextRow> rows) {
    // The rows are moved in; handleNotify reads their texts from here whenever the list draws a
    // row.
    errorTexts_ = std::move(rows);
    // Flags 0 let the list repaint every row, since the contents may change entirely.
    ListView_SetItemCountEx(errorList_, errorTexts_.size(), 0);
    InvalidateRect(errorList_, nullptr, FALSE);
}

void Win32MainWindow::showAlarmTable() {
    ShowWindow(errorList_, SW_HIDE);
    ShowWindow(table_.handle(), SW_SHOW);
}

void Win32MainWindow::showErrorTextTable() {
    ShowWindow(table_.handle(), SW_HIDE);
    ShowWindow(errorList_, SW_SHOW);
}

void Win32MainWindow::enableMenuItem(MenuItem item, bool enabled) {
    // Found by command number, so it works whichever submenu holds the item.
    EnableMenuItem(menu_, menuCommand(item), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

// Removes the previous recent entries and their separator, then inserts up to kRecentLogCount new
// ones, numbered from 1, above "Beenden". Each entry is inserted at the current exit position, so
// the entries keep the order of paths and the separator lands between the last entry and
// "Beenden".
void Win32MainWindow::setRecentLogs(const std::vector<std::string>& paths) {
    if (!fileMenu_) return;
    for (int command = kCmdRecentLog1; command <= kCmdRecentLog8; ++command)
        DeleteMenu(fileMenu_, command, MF_BYCOMMAND);
    // The entries and their own separator stand just above "Beenden".
    const auto exitPosition = [this] {
        for (int i = 0; i < GetMenuItemCount(fileMenu_); ++i) {
            if (GetMenuItemID(fileMenu_, i) == kCmdExit) return i;
        }
        return GetMenuItemCount(fileMenu_);
    };
    if (recentSeparator_) {
        // The separator always sits just above "Beenden"; recentSeparator_ records that one was
        // inserted, so a separator of the fixed menu is never removed.
        DeleteMenu(fileMenu_, exitPosition() - 1, MF_BYPOSITION);
        recentSeparator_ = false;
    }
    // Paths beyond kRecentLogCount are dropped; entry i gets the command kCmdRecentLog1 + i.
    const int count = std::min<int>(static_cast<int>(paths.size()), kRecentLogCount);
    for (int i = 0; i < count; ++i) {
        const std::string text = recentLogMenuText(i + 1, paths[static_cast<std::size_t>(i)]);
        InsertMenuA(fileMenu_, exitPosition(), MF_BYPOSITION | MF_STRING, kCmdRecentLog1 + i,
                    text.c_str());
    }
    if (count > 0) {
        InsertMenuA(fileMenu_, exitPosition(), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
        recentSeparator_ = true;
    }
    // A change to a submenu becomes visible only after the menu bar is redrawn.
    DrawMenuBar(frame_.handle());
}

void Win32MainWindow::checkMenuItem(MenuItem item, bool checked) {
    CheckMenuItem(menu_, menuCommand(item), MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

// Both tables are virtual: each cell's text is asked for here when it is drawn, the alarm rows'
// colours are set while drawing, and selection changes, clicks and keys in the alarm table are
// passed on as table events.
LRESULT Win32MainWindow::handleNotify(NMHDR* header) {
    if (header->code == LVN_GETDISPINFOA) {
        auto* info = reinterpret_cast<NMLVDISPINFOA*>(header);
        // Other requests, such as images or states, are answered with nothing.
        if (!(info->item.mask & LVIF_TEXT)) return 0;
        const int row = info->item.iItem;
        const int column = info->item.iSubItem;
        std::string_view text;
        if (header->hwndFrom == table_.handle()) {
            // The alarm table's texts come straight from its document by row and column.
            if (row >= 0) text = table_.document().cell(row, column);
        } else if (row >= 0 && row < static_cast<int>(errorTexts_.size())) {
            const ErrorTextRow& r = errorTexts_[row];
            text = column == 1   ? std::string_view(r.alarmNo)
                   : column == 2 ? std::string_view(r.text)
                                 : std::string_view{};
        }
        // The document's texts are not terminated: copied, they are terminated in the table's
        // buffer.
        win32::putCellText(info->item, text);
        return 0;
    }
    if (header->code == NM_CUSTOMDRAW && header->hwndFrom == table_.handle()) {
        auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
        // Asking for notification per item is what lets each row get its own background below.
        if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
        if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
            // Only the background colour is set; default drawing does the rest of the row.
            draw->clrTextBk = table_.colourOf(static_cast<int>(draw->nmcd.dwItemSpec));
            return CDRF_DODEFAULT;
        }
        return CDRF_DODEFAULT;
    }
    // closing_ is set in WM_DESTROY, so changes the list reports while it is torn down never reach
    // onTableEvent.
    if (header->hwndFrom == table_.handle() && !closing_ &&
        (header->code == LVN_ITEMCHANGED || header->code == NM_CLICK ||
         header->code == LVN_KEYDOWN)) {
        if (onTableEvent) onTableEvent();
    }
    return 0;
}

}  // namespace karvelo
