#pragma once
// A window beside the main window with one row per alarm number (the statistics, the
// comparison): the table, sortable by a click on a column title and painted in the rows'
// colours, the line below it in bold, a hint, an optional "save" button and "Schließen".
// A double-click on a row (or Return on it) marks that alarm's rows in the main table. The
// window is modeless: the main window's keys and menus keep working beside it, and the main
// loop hands it its dialog keys (translateKeys).
#include <windows.h>

#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "common/win32/list_table.hpp"
#include "common/win32/window.hpp"
#include "viewer/app/summary_view.hpp"

namespace karvelo {

// What makes one such window what it is.
struct SummaryWindowLayout {
    const char* className = nullptr;
    std::string_view title = {};
    // The columns' least widths; each grows to its title, the last one takes the rest.
    std::span<const win32::TableColumn> columns = {};
    std::string_view hint = {};      // the line under the totals
    std::string_view saveText = {};  // the save button's text; none when empty
    int tableId = 0, summaryId = 0, saveId = 0, closeId = 0;
};

struct SummaryWindowPorts {
    HFONT font = nullptr;      // font 1, the table
    HFONT boldFont = nullptr;  // font 2, the line below the table
    // A double-click on a row: mark the rows of this alarm number in the main table.
    std::function<void(std::string_view alarmNo)> showAlarm;
    // The save button: save the rows in the order shown.
    std::function<void(const SummaryView&)> save;
    // For GUI tests and screenshots: called once the window is shown.
    std::function<void(HWND)> shown;
};

class SummaryWindow {
  public:
    SummaryWindow(SummaryWindowLayout layout, SummaryWindowPorts ports)
        : layout_(layout), ports_(std::move(ports)) {}
    SummaryWindow(const SummaryWindow&) = delete;
    SummaryWindow& operator=(const SummaryWindow&) = delete;
    ~SummaryWindow() { close(); }

    // Shows `view` beside `owner`; an open window shows it instead of its rows and comes to
    // the front.
    void show(HWND owner, std::unique_ptr<SummaryView> view);
    // The open window to the front, as it is, with its table in focus; false when closed.
    bool bringToFront();
    // Shows `view` in the open window, where it stands; nothing when closed.
    void refresh(std::unique_ptr<SummaryView> view);
    // Closes it (its button, Esc, Alt+F4, WM_CLOSE do the same); nothing when closed.
    void close();
    bool isOpen() const { return window_.handle() != nullptr; }
    HWND handle() const { return window_.handle(); }

  private:
    bool create(HWND owner);
    void showRows();
    void markRow(int row);
    win32::Answer customDraw(LPARAM lParam);

    SummaryWindowLayout layout_;
    SummaryWindowPorts ports_;
    std::unique_ptr<SummaryView> view_;
    HWND owner_ = nullptr;
    HWND table_ = nullptr;
    win32::Window window_;
};

}  // namespace karvelo
