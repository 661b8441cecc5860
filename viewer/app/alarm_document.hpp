#pragma once
// The loaded alarm log, apart from any window: its rows with their colours, which of them
// are shown (all, or only some in the hits-only view), the file name and the head line.
// The viewer's commands own it; search, saving, CSV, statistics and printing read it, and
// the alarm table only displays it.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/two_halves.hpp"
#include "viewer/app/alarm_table_model.hpp"
#include "viewer/core/alarm_log.hpp"
#include "viewer/core/log_lines.hpp"

namespace karvelo {

// What displays a document (the alarm table), told of every change; it reads the rows from
// the document itself. Row numbers are those of the shown rows.
class DocumentDisplay {
  public:
    // Every shown row may have changed, their number too.
    virtual void rowsChanged() = 0;
    // Every row's colour may have changed.
    virtual void coloursChanged() = 0;
    // A row was given a colour (also the one it had).
    virtual void rowChanged(int row) = 0;
    // The document is going away: nothing is left to display.
    virtual void documentGone() = 0;

  protected:
    ~DocumentDisplay() = default;
};

class AlarmDocument {
  public:
    AlarmDocument() = default;
    AlarmDocument(const AlarmDocument&) = delete;
    AlarmDocument& operator=(const AlarmDocument&) = delete;
    ~AlarmDocument();

    // At most one display; null for none.
    void setDisplay(DocumentDisplay* display) { display_ = display; }

    // Every row of the log, also those the hits-only view hides.
    const AlarmTableModel& log() const { return log_; }

    // The rows shown: every row of the log, or only some of them (the hits-only view).
    // Row numbers are those of the shown rows; logRow() says which row of the log a shown
    // row is, so column 1 keeps the log's running number.
    int rowCount() const;
    // See AlarmTableModel::cell: reading a cell copies nothing, which keeps a search over
    // many rows cheap.
    std::string_view cell(int row, int column) const { return log_.cell(logRow(row), column); }
    Colour rowColour(int row) const { return log_.colour(logRow(row)); }
    // The log's row of a shown row; -1 stays -1, a row beyond the shown ones is beyond the log.
    int logRow(int row) const;
    // The first shown row whose log row is `logRow` or later (rowCount() when none is).
    int shownRowFrom(int logRow) const;
    bool showsOnlySome() const { return onlySome_; }
    // Shows only the given rows of the log (ascending); all rows again.
    void showOnlyRows(std::vector<int> logRows);
    void showAllRows();

    // The file the rows came from, as chosen, and its first line; empty without a log.
    const std::string& fileName() const { return fileName_; }
    const std::string& head() const { return head_; }
    // Counts every change of the log (cleared, loaded, other records), so that windows
    // showing something made from it can tell whether it is still the same log.
    std::uint64_t generation() const { return generation_; }

    // No log: no rows, no file name, no head.
    void clear();
    // The records of an alarm log's lines as rows, shaded alternately mint (odd running
    // numbers) and white; takes over the lines, whose first one is the head. Throws
    // std::bad_alloc when memory runs out (the document is empty then).
    void load(std::string fileName, LineList lines);
    // Rows made beforehand (on another thread, while the window stays responsive), with
    // the log's file name and head line.
    void load(std::string fileName, std::string head, AlarmTableModel rows);
    // The records as rows, shaded the same way; the file name and head stay.
    void setRecords(std::span<const AlarmRecord> records);
    void setRowColour(int row, Colour colour);
    // Gives every shown row from `from` on whose alarm number and text `match(alarmNo,
    // text)` accepts the colour; the display redraws once afterwards instead of once per
    // row, which keeps marking many hits cheap. A large log's rows are read in two halves on
    // two threads: `match` is called from both at once and must change nothing shared.
    template <class Match>
    void markRowsWhere(int from, Colour colour, Match&& match) {
        from = std::max(from, 0);
        const int rows = rowCount();
        if (from >= rows) return;
        std::vector<std::uint8_t> hits(static_cast<std::size_t>(rows - from));
        const auto look = [&](int begin, int end) {
            std::string joined;
            for (int row = begin; row < end; ++row) {
                const auto [alarmNo, text] = log_.alarmNoAndText(logRow(row), joined);
                hits[static_cast<std::size_t>(row - from)] = match(alarmNo, text) ? 1 : 0;
            }
        };
        // Below this many rows a second thread costs more than it saves.
        constexpr int kParallelRows = 100'000;
        if (rows - from < kParallelRows) {
            look(from, rows);
        } else {
            const int middle = from + (rows - from) / 2;
            inTwoHalves([&] { look(from, middle); }, [&] { look(middle, rows); });
        }
        bool marked = false;
        for (int row = from; row < rows; ++row) {
            if (!hits[static_cast<std::size_t>(row - from)]) continue;
            log_.setColour(logRow(row), colour);
            marked = true;
        }
        if (marked && display_) display_->coloursChanged();
    }
    // Mint and white again, as after loading.
    void shade();

  private:
    // Back to showing every row; the list of shown rows gives its memory back.
    void forgetShownRows();
    void rowsChanged();

    AlarmTableModel log_;
    bool onlySome_ = false;
    std::vector<int> shown_;  // log rows shown while onlySome_
    std::string fileName_, head_;
    DocumentDisplay* display_ = nullptr;
    std::uint64_t generation_ = 0;
};

}  // namespace karvelo
