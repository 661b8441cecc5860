#pragma once
// The rows of the alarm table, apart from any window: their texts, their background colours,
// the column titles and the shading.
//
// A log of a million records must fit beside the file it came from, so the rows are not
// copied out of the file: the model keeps the file's lines and where each record starts,
// and makes a row's texts from its lines when they are read. A row's colour is one byte
// (an index into a small palette).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/colour.hpp"
#include "viewer/core/alarm_log.hpp"
#include "viewer/core/log_lines.hpp"
#include "viewer/core/record_index.hpp"

namespace karvelo {

inline constexpr Colour kMint = rgb(140, 240, 220);        // every other row
inline constexpr Colour kMarkingRed = rgb(240, 100, 100);  // search hits

// Titles of the alarm table's columns; column 0 is the empty, zero-width one.
inline constexpr int kAlarmColumnCount = 7;
inline constexpr const char* kAlarmColumnTitles[kAlarmColumnCount] = {
    "", "Lfd.-Nr.", "Fehler-Nr.", "Kommen", "Gehen", "Löschen", "Fehlertext"};

class AlarmTableModel {
  public:
    AlarmTableModel() = default;
    AlarmTableModel(const AlarmTableModel&) = delete;
    AlarmTableModel& operator=(const AlarmTableModel&) = delete;
    AlarmTableModel(AlarmTableModel&&) = default;
    AlarmTableModel& operator=(AlarmTableModel&&) = default;

    int rowCount() const { return static_cast<int>(colours_.size()); }

    // Column 1..6 of a row (AlarmRecord order); row -1 gives the column titles; a row at or
    // beyond the end, or another column, gives an empty text. Columns 2 and 5 are views of
    // the rows' own bytes, valid until the rows change; the running number (1), the come
    // and go times (3, 4) and an alarm text joined from several lines (6) are made in
    // buffers of the model, valid until a cell of another row is read.
    std::string_view cell(int row, int column) const;

    // A row's alarm number (column 2) and alarm text (column 6), read without the model's
    // buffers: a text joined from several lines is made in `joined`. Two threads may read
    // rows this way at once, while the rows do not change. The row must exist.
    std::pair<std::string_view, std::string_view> alarmNoAndText(int row,
                                                                 std::string& joined) const;

    // Whether the rows' lines are sure to pass the reader's limits without the reader's
    // own check (see RecordIndex::withinReaderLimits); rows given as records are.
    bool withinReaderLimits() const { return lines_.empty() || index_.withinReaderLimits(lines_); }

    // The rows of an alarm log, in file order, shaded: takes over the lines and keeps them.
    // Throws std::bad_alloc when memory runs out; the model is empty then.
    void load(LineList lines);
    // The given records as rows, shaded; their running numbers are the rows' positions.
    void setRecords(std::span<const AlarmRecord> records);
    // No rows; frees their memory.
    void clear();
    // The lines the rows were made of (head included); null when the rows were given as
    // records or there are none.
    const LineList* lines() const { return lines_.empty() ? nullptr : &lines_; }

    // Bytes the rows take.
    std::size_t memoryBytes() const;

    Colour colour(int row) const;
    // False when the row does not exist or has the colour already.
    bool setColour(int row, Colour colour);
    // Odd running numbers (the 1st, 3rd, ... row) mint, even ones white.
    void shade();

  private:
    // The parts of a log row, made once for all the cells read of it in a row.
    const RecordParts& partsOf(int row) const;

    LineList lines_;
    RecordIndex index_;
    std::vector<AlarmRecord> records_;   // rows given as records instead of lines
    std::vector<std::uint8_t> colours_;  // palette index per row
    std::vector<Colour> palette_{kWhite, kMint, kMarkingRed};

    mutable int partsRow_ = -1;
    mutable RecordParts parts_{};
    mutable std::string joined_, come_, go_;
    mutable char number_[24] = {};
};

}  // namespace karvelo
