#pragma once
// The main window as the viewer's logic sees it: the alarm table, the alarm-text table,
// the text fields of the panel and the menu items' enabled states. The Win32 window
// implements it; tests use testing::FakeMainWindow.
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/app/alarm_document.hpp"
#include "viewer/core/alarm_log.hpp"

namespace karvelo {

// Command numbers of the menu items and keys.
enum CommandId : int {
    kCmdLoad = 100,
    kCmdSaveAsText,
    kCmdExit,
    kCmdNewSearch,
    kCmdContinueSearch,
    kCmdScrollTop,
    kCmdScrollEnd,
    kCmdClearMarks,
    kCmdPrintAll,
    kCmdPrintRange,
    kCmdAbout,
    kCmdChangeLog,
    kCmdToDoList,
    kCmdHelp,
    kCmdEditErrorTexts,
    kCmdViewErrorTexts,
    kCmdProgramUpdate,
    kCmdRegisterFileType,
    kCmdReturn,
    kCmdPrintPreview,
    kCmdStatistics,
    kCmdSaveAsCsv,
    kCmdHitsOnly,
    kCmdCompare,
    kCmdCopyRows,
    kCmdSelectAll,
    kCmdGoTo,
    // The recently opened logs of the "Datei" menu, 1 to 8.
    kCmdRecentLog1,
    kCmdRecentLog8 = kCmdRecentLog1 + 7,
};

// Menu items whose enabled state the logic changes.
enum class MenuItem {
    ContinueSearch,
    PrintAll,
    PrintRange,
    PrintPreview,
    SaveAsText,
    ProgramUpdate,
    RegisterFileType,
    Statistics,
    SaveAsCsv,
    HitsOnly,
    CopyRows,
    GoTo,
    Compare
};

// One pair of the alarm-text table.
struct ErrorTextRow {
    std::string alarmNo;
    std::string text;
    friend bool operator==(const ErrorTextRow&, const ErrorTextRow&) = default;
};

// The alarm table: displays an AlarmDocument (a list view, or a fake in tests) and keeps
// the selection and the scroll position. Its rows are the document's shown rows.
class AlarmTable : public DocumentDisplay {
  public:
    virtual ~AlarmTable();

    // Displays `document` from now on (until it goes or another one is shown).
    void show(AlarmDocument& document);
    // The document displayed; an empty one while there is none.
    const AlarmDocument& document() const;
    int rowCount() const { return document().rowCount(); }

    // The focused row when it is selected, else the first selected one; -1 when none. The
    // detail line and the search work on it.
    virtual int selectedRow() = 0;
    // Every selected row, ascending (several with Shift, Ctrl and Ctrl+A).
    virtual std::vector<int> selectedRows() {
        const int row = selectedRow();
        return row < 0 ? std::vector<int>{} : std::vector<int>{row};
    }
    // Selects this row alone and focuses it; -1 clears the selection.
    virtual void selectRow(int row) = 0;
    // Selects every shown row (Ctrl+A); a display with single selection does nothing.
    virtual void selectAllRows() {}
    // Brings the row to the top as far as the table can scroll (10000 scrolls to the end).
    virtual void scrollRowToTop(int row) = 0;
    virtual void focus() = 0;

  protected:
    void documentGone() override;

  private:
    AlarmDocument* document_ = nullptr;
};

// The detail line shows at most this many bytes of the alarm text: the field shows about a
// hundred characters, and handing it a text of many megabytes would block the window.
inline constexpr std::size_t kDetailTextLimit = 1024;

class MainWindowView;

inline constexpr std::string_view kNoSelection = "keine Auswahl";

// The detail line for the table's selected row; "keine Auswahl" (number and text empty)
// when no data row is selected.
void showSelectedRow(MainWindowView& window);

class MainWindowView {
  public:
    virtual ~MainWindowView() = default;
    virtual AlarmTable& alarmTable() = 0;
    virtual void setErrorTexts(std::vector<ErrorTextRow> rows) = 0;
    // Exactly one of the two tables is visible.
    virtual void showAlarmTable() = 0;
    virtual void showErrorTextTable() = 0;

    virtual void setFileName(std::string_view text) = 0;
    virtual void setHead(std::string_view text) = 0;
    virtual void setDetail(std::string_view row, std::string_view alarmNo,
                           std::string_view text) = 0;
    virtual void setDetailRow(std::string_view row) = 0;
    virtual void setSearchStatus(std::string_view text) = 0;
    virtual void setSearchText(std::string_view text) = 0;
    virtual void enableMenuItem(MenuItem item, bool enabled) = 0;
    // The tick of a menu item that switches a view on and off.
    virtual void checkMenuItem(MenuItem item, bool checked) = 0;
    // The recently opened logs in the "Datei" menu, most recent first (kCmdRecentLog1 ...).
    virtual void setRecentLogs(const std::vector<std::string>& paths) = 0;
    // Runs `work`, which touches no window, keeping the window responsive; should it take
    // long, the status line shows `status` meanwhile. What `work` throws comes out of here.
    virtual void whileBusy(std::string_view status, const std::function<void()>& work) = 0;
};

}  // namespace karvelo
