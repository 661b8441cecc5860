#pragma once
// The viewer's main window on Win32: menu, a fixed 790 x 490 panel in a scroll area, the
// alarm table as a virtual list view with one background colour per row, the alarm-text
// table in the same place, the detail line and the search fields.
#include <windows.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "common/win32/controls.hpp"
#include "common/win32/gdi.hpp"
#include "common/win32/window.hpp"
#include "viewer/app/main_window_view.hpp"
#include "viewer/app/settings.hpp"

namespace karvelo {

class ViewerCommands;

// The viewer's three fonts, released when this goes; they must outlive every window that
// uses them.
struct MainWindowFonts {
    win32::Font normal;     // font 1
    win32::Font bold;       // font 2
    win32::Font underline;  // font 3
    int rowHeight = 14;     // pixels of one table row
};

// The list view that displays the alarm document: it asks for the texts and colours of the
// rows it draws, so a log of any length is shown at once.
class Win32AlarmTable final : public AlarmTable {
  public:
    void attach(HWND list, int rowHeight) {
        list_ = list;
        rowHeight_ = rowHeight;
    }
    HWND handle() const { return list_; }

    int selectedRow() override;
    std::vector<int> selectedRows() override;
    void selectRow(int row) override;
    void selectAllRows() override;
    void scrollRowToTop(int row) override;
    void focus() override { SetFocus(list_); }

    Colour colourOf(int row) const { return document().rowColour(row); }

  protected:
    void rowsChanged() override;
    void coloursChanged() override { InvalidateRect(list_, nullptr, FALSE); }
    void rowChanged(int row) override;

  private:
    HWND list_ = nullptr;
    int rowHeight_ = 14;
};

class Win32MainWindow final : public MainWindowView {
  public:
    Win32MainWindow() = default;
    Win32MainWindow(const Win32MainWindow&) = delete;
    Win32MainWindow& operator=(const Win32MainWindow&) = delete;
    ~Win32MainWindow() override;

    // Creates the window (hidden) at the frame position with the given inner size.
    // The fonts are used, not copied: they must outlive the window.
    bool create(HINSTANCE instance, const MainWindowFonts& fonts, int left, int top, int innerWidth,
                int innerHeight, bool developmentBuild);
    HWND handle() const { return frame_.handle(); }
    HACCEL accelerators() const { return accelerators_; }
    // The main loop's keys: the main window's keys (F2 ... F8, Ctrl+O ...) wherever the
    // focus is, and the dialog keys (Tab, Return, Esc) of the open windows beside the main
    // window (`modeless`; closed ones are null), each for its own messages. True when the
    // message was handled.
    bool translateKeys(MSG& msg, std::span<const HWND> modeless);
    bool translateKeys(MSG& msg, HWND modeless = nullptr) {
        return translateKeys(msg, std::span<const HWND>(&modeless, 1));
    }
    HWND alarmListHandle() const { return table_.handle(); }
    HWND errorTextListHandle() const { return errorList_; }
    HWND control(int id) const { return GetDlgItem(panel_.handle(), id); }

    // Menu items and keys, a click or key in the alarm table, the close box (Alt+F4,
    // WM_CLOSE) and a file dropped onto the window; set by the viewer's main loop. Without
    // onClose, closing destroys the window.
    std::function<void(int command)> onCommand;
    std::function<void()> onTableEvent;
    std::function<void()> onClose;
    std::function<void(const std::string& path)> onDropFile;

    // Frame position and inner size (menu bar included), as the settings keep them: the
    // normal (restored) rectangle also while the window is minimised or maximised, and the
    // last one once the window is gone.
    WindowPlacement placement() const;

    // MainWindowView
    AlarmTable& alarmTable() override { return table_; }
    void setErrorTexts(std::vector<ErrorTextRow> rows) override;
    void showAlarmTable() override;
    void showErrorTextTable() override;
    void setFileName(std::string_view text) override { setText(kIdFileName, text); }
    void setHead(std::string_view text) override { setText(kIdHead, text); }
    void setDetail(std::string_view row, std::string_view alarmNo, std::string_view text) override;
    void setDetailRow(std::string_view row) override { setText(kIdDetailRow, row); }
    void setSearchStatus(std::string_view text) override { setText(kIdSearchStatus, text); }
    void setSearchText(std::string_view text) override { setText(kIdSearchText, text); }
    void enableMenuItem(MenuItem item, bool enabled) override;
    void checkMenuItem(MenuItem item, bool checked) override;
    void setRecentLogs(const std::vector<std::string>& paths) override;
    // The work runs on a thread of its own while this thread keeps dispatching messages;
    // after kBusyStatusDelayMs the search status field shows `status` until it is done.
    void whileBusy(std::string_view status, const std::function<void()>& work) override;
    static constexpr DWORD kBusyStatusDelayMs = 250;

    // Control numbers of the panel.
    enum : int {
        kIdFileName = 10,
        kIdHead,
        kIdAlarmList,
        kIdErrorTextList,
        kIdDetailRow,
        kIdDetailNumber,
        kIdDetailText,
        kIdSearchStatus,
        kIdSearchCaption,
        kIdSearchSeparator,
        kIdSearchText,
    };

  private:
    void handleFrameMessages();
    LRESULT handleNotify(NMHDR* header);
    void buildMenu(bool developmentBuild);
    void buildPanel();
    void resizeContent(int innerWidth, int innerHeight);
    void scrollBy(int bar, int code, int thumb);
    void setText(int id, std::string_view text);
    WindowPlacement currentPlacement() const;

    HWND errorList_ = nullptr;
    HMENU menu_ = nullptr;
    HMENU fileMenu_ = nullptr;
    bool recentSeparator_ = false;  // the separator below the recent logs is in the menu
    HACCEL accelerators_ = nullptr;
    HFONT normalFont_ = nullptr, boldFont_ = nullptr, underlineFont_ = nullptr;
    int rowHeight_ = 14;
    Win32AlarmTable table_;
    std::vector<ErrorTextRow> errorTexts_;
    int scrollX_ = 0, scrollY_ = 0;
    bool closing_ = false;  // no table events while the window is being destroyed
    WindowPlacement lastPlacement_{};
    win32::ControlColours colours_{RGB(255, 255, 255)};
    // Last, so the windows go before what their handlers use.
    win32::Window frame_, scroller_, panel_;
};

// The standard fonts of the viewer ("Arial" 8 points scaled by 96 / dpi); the row height
// is the height of "Tgp" plus 1.
MainWindowFonts createViewerFonts(int dpi);

// Wires the window's events to the viewer's commands, as the main loop runs them.
void connectCommands(Win32MainWindow& window, ViewerCommands& commands);

}  // namespace karvelo
