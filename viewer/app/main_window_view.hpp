#pragma once
// The main window as the viewer's logic sees it: the alarm table, the alarm-text table,
// the text fields of the panel and the menu items' enabled states. The Win32 window
// implements it; tests use testing::FakeMainWindow.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/app/alarm_table_model.hpp"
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
    Compare
};

// One pair of the alarm-text table.
struct ErrorTextRow {
    std::string alarmNo;
    std::string text;
    friend bool operator==(const ErrorTextRow&, const ErrorTextRow&) = default;
};

// The alarm table: its rows live in an AlarmTableModel, the display (a list view, or a fake
// in tests) shows them and keeps the selection and the scroll position.
class AlarmTable {
  public:
    virtual ~AlarmTable() = default;

    const AlarmTableModel& model() const { return model_; }
    // The rows shown: every row of the log, or only some of them (the hits-only view). Row
    // numbers of the table are those of the shown rows; logRow() says which row of the log
    // a shown row is, so column 1 keeps the log's running number.
    int rowCount() const { return onlySome_ ? static_cast<int>(shown_.size()) : model_.rowCount(); }
    // See AlarmTableModel::cell: reading a cell copies nothing, which keeps a search over
    // many rows cheap.
    std::string_view cell(int row, int column) const { return model_.cell(logRow(row), column); }
    Colour rowColour(int row) const { return model_.colour(logRow(row)); }
    // The log's row of a shown row; -1 stays -1, a row beyond the shown ones is beyond the log.
    int logRow(int row) const;
    // The first shown row whose log row is `logRow` or later (rowCount() when none is).
    int shownRowFrom(int logRow) const;
    bool showsOnlySome() const { return onlySome_; }
    // Shows only the given rows of the log (ascending); all rows again.
    void showOnlyRows(std::vector<int> logRows);
    void showAllRows();

    void clear();
    // The records of an alarm log's lines as rows, shaded alternately mint (odd running
    // numbers) and white; takes over the lines. Throws std::bad_alloc when memory runs out
    // (the table is empty then).
    void showLog(LineList lines);
    // The records as rows, shaded the same way.
    void setRecords(std::span<const AlarmRecord> records);
    virtual void setRowColour(int row, Colour colour);
    // Mint and white again, as after loading.
    void shadeRows();

    virtual int selectedRow() = 0;  // -1 when none
    virtual void selectRow(int row) = 0;
    // Brings the row to the top as far as the table can scroll (10000 scrolls to the end).
    virtual void scrollRowToTop(int row) = 0;
    virtual void focus() = 0;

  protected:
    // The display's part: every row may have changed (their number too), every row's
    // colour, or one row's colour.
    virtual void rowsChanged() = 0;
    virtual void coloursChanged() = 0;
    virtual void rowChanged(int row) = 0;

  private:
    // Back to showing every row; the list of shown rows gives its memory back.
    void forgetShownRows();

    AlarmTableModel model_;
    bool onlySome_ = false;
    std::vector<int> shown_;  // log rows shown while onlySome_
};

// The detail line shows at most this many bytes of the alarm text: the field shows about a
// hundred characters, and handing it a text of many megabytes would block the window.
inline constexpr std::size_t kDetailTextLimit = 1024;

class MainWindowView;

// The detail line for the table's selected row (the column titles when none is selected).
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
};

}  // namespace karvelo
