#pragma once
// The rows of the alarm table, apart from any window: their texts, their background colours,
// the column titles and the shading. The table window only displays them; searching, saving
// and printing read them here.
//
// A log of a million records must fit beside the file it came from, so the rows are held
// compactly: the cell texts of all rows lie one after the other in one byte arena, found by
// one 32-bit offset per cell; running numbers are made when read; a row's colour is one byte
// (an index into a small palette).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/colour.hpp"
#include "viewer/core/alarm_log.hpp"
#include "viewer/core/log_lines.hpp"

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

    int rowCount() const { return static_cast<int>(colours_.size()); }

    // Column 1..6 of a row (AlarmRecord order); row -1 gives the column titles; a row at or
    // beyond the end, or another column, gives an empty text. The views stay valid until
    // the rows change, except that of a running number (column 1 of a row), which is made
    // in one buffer of the model and stays valid until the next running number is read.
    std::string_view cell(int row, int column) const;

    // The rows of an alarm log, in file order, shaded: takes over the lines, so that the
    // file's bytes are freed once the rows are made (or kept, when very long alarm texts
    // are cheaper shown from there than copied). Throws std::bad_alloc when memory runs
    // out; the model is empty then.
    void load(LineList lines);
    // The given records as rows, shaded; their running numbers are the rows' positions.
    void setRecords(std::span<const AlarmRecord> records);
    // No rows; frees their memory.
    void clear();

    // Bytes the rows take.
    std::size_t memoryBytes() const;

    Colour colour(int row) const;
    // False when the row does not exist or has the colour already.
    bool setColour(int row, Colour colour);
    // Odd running numbers (the 1st, 3rd, ... row) mint, even ones white.
    void shade();

  private:
    struct BigText {  // a very long alarm text, held on its own
        int row;
        std::string text;
    };
    void reserve(std::size_t rows, std::size_t arenaBytes);
    void addCellEnd();

    std::string arena_;                   // cell texts of columns 2..6, row after row
    std::vector<std::uint32_t> offsets_;  // start of every cell, then the arena's end
    std::vector<std::uint8_t> colours_;   // palette index per row
    std::vector<Colour> palette_{kWhite, kMint, kMarkingRed};
    std::vector<BigText> bigTexts_;  // by row
    mutable char number_[24] = {};
};

}  // namespace karvelo
