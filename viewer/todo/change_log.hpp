#pragma once
// The change log: the done entries of the snapshot carried inside the viewer, grouped by
// version (newest first) and, within a version, latest finished first; plus the window's
// title and layout rules.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_system.hpp"
#include "viewer/todo/colours.hpp"
#include "viewer/todo/todo_file.hpp"

namespace karvelo {

struct ChangeLogEntry {
    ToDoEntry entry;             // version normalised
    std::int64_t doneTime = -1;  // the done text as a date value; -1 when it is none
    friend bool operator==(const ChangeLogEntry&, const ChangeLogEntry&) = default;
};

struct ChangeLog {
    std::vector<ChangeLogEntry> entries;  // in file order
    std::string versionText;
};

// The temporary file the snapshot passes through, in the viewer's temporary folder.
inline constexpr std::string_view kChangeLogFileName = "Karvelochangelog.txt";

// "V1.0.14" -> "V001.000.014": after the first "V", three fields of three digits, so that
// the text order of versions is their numeric order. A text without "V", or with exactly
// 11 characters after it, stays as it is.
std::string normaliseVersion(std::string_view version);

// The entries of a to-do file's bytes with normalised versions and parsed done times.
ChangeLog changeLogFromText(std::string_view bytes);

// Writes the snapshot as "Karvelochangelog.txt" into `tempFolder` (ending in "\"), reads
// it back and deletes it. Nothing when the file cannot be written or read: an older file
// of that name, left by an earlier run, is never taken for the snapshot.
std::optional<ChangeLog> loadChangeLog(FileSystem& files, std::string_view tempFolder,
                                       std::string_view snapshot);

// Versions descending (an empty version last); within a version the latest done time first.
// Equal keys keep their order.
std::vector<ChangeLogEntry> orderChangeLog(std::vector<ChangeLogEntry> entries);

struct ChangeLogRow {
    // 0 id (hidden), 1 created date, 2 done date, 3 version, 4 text.
    std::array<std::string, 5> cells;
    RowColours colours;
    friend bool operator==(const ChangeLogRow&, const ChangeLogRow&) = default;
};

inline constexpr Colour kHeaderBackground = rgb(100, 100, 100);
inline constexpr Colour kHeaderText = rgb(255, 255, 255);
inline constexpr Colour kFirstShade = rgb(160, 160, 180);
inline constexpr Colour kSecondShade = rgb(228, 228, 228);

// The table rows of ordered entries: the done entries only, each version introduced by two
// header rows, entry rows shaded alternately from the first shade after every header.
std::vector<ChangeLogRow> changeLogRows(const std::vector<ChangeLogEntry>& ordered);

std::string changeLogTitle(std::string_view versionText);

// Layout of the change-log window for the inner width and height of its scroll area.
struct TableSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const TableSize&, const TableSize&) = default;
};
// Before the rows are filled (first) and afterwards and on every resize (not first).
TableSize changeLogTableSize(int innerWidth, int innerHeight, bool first);
// The "Änderungstext" column.
int changeLogTextColumnWidth(int innerWidth, int scrollBarWidth);
// How the window moves and grows once filled, so that a scroll bar does not take the
// text column's room: left by half the system scroll-bar width, wider by the table's bar.
struct WindowShift {
    int left = 0;
    int grow = 0;
    friend bool operator==(const WindowShift&, const WindowShift&) = default;
};
WindowShift changeLogWidening(int tableScrollBarWidth, int systemScrollBarWidth);

}  // namespace karvelo
