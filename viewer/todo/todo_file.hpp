#pragma once
// The to-do list file: a line-oriented text file with a fixed header, the entries between
// "BegListContents" and "EndListContents" (six lines each in format version 2, five in
// the older versions) and a fixed trailer. The viewer carries a snapshot of such a file as
// its change log, read with the same rules.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/dates.hpp"
#include "common/file_system.hpp"

namespace karvelo {

struct ToDoEntry {
    std::int64_t id = 0;   // creation time as yyyymmddhhiiss; 0 only for the window's input line
    std::string created;   // "%dd.%mm.%yyyy - %hh:%ii:%ss"
    std::string done;      // same format; empty while open
    std::string version;   // "V001.000.015" when done; empty while open
    std::string text;      // at most 250 characters when entered in the window
    std::string priority;  // "hoch", "mittel", "niedrig", "erledigt", "----" or empty
    friend bool operator==(const ToDoEntry&, const ToDoEntry&) = default;
};

inline constexpr std::string_view kFormatTag = "TDL-V-002";
inline constexpr std::string_view kEntryTimeMask = "%dd.%mm.%yyyy - %hh:%ii:%ss";
inline constexpr std::string_view kIdMask = "%yyyy%mm%dd%hh%ii%ss";
inline constexpr std::string_view kStartPriority = "----";
inline constexpr std::string_view kDonePriority = "erledigt";

struct ToDoFile {
    std::vector<ToDoEntry> entries;
    std::string versionText;  // the whole line carrying "TDL-V-", empty when there is none
    int formatVersion = 0;
    bool opened = false;
};

// The leading decimal digits of `text` after optional blanks and a sign, as a 64-bit
// number (0 when there are none; held at the limits when the digits go beyond them).
std::int64_t leadingNumber(std::string_view text);

// Reads the bytes of a to-do file. Lines end at CR LF, LF or CR. An entry cut short by the
// end of the bytes is kept with empty texts for the fields that are missing.
ToDoFile parseToDoText(std::string_view bytes);

// Reads the file; `opened` is false (and the list empty) when it cannot be read.
ToDoFile readToDoFile(FileSystem& files, std::string_view path);

// The bytes of the file as written in format version 2, with the entries in ascending
// order of id (equal ids keep their order) and `writtenOn` as the date of change. A line
// break inside a field is written as a blank, since it would shift every later line.
std::string toDoFileBytes(std::vector<ToDoEntry> entries, const DateTime& writtenOn);

// Writes the file all or nothing; false when it could not be written (an older file of
// that name then stays as it was).
bool writeToDoFile(FileSystem& files, std::string_view path, const std::vector<ToDoEntry>& entries,
                   const DateTime& writtenOn);

// The entry every list created from nothing begins with.
ToDoEntry newStartEntry(const DateTime& now);

// Where the development builds keep their to-do list.
inline constexpr std::string_view kDevelopmentFolder = "C:\\Entwicklung\\Karvelo\\";
// The file is read under the first spelling and written under the second; on Windows both
// name the same file.
inline constexpr std::string_view kToDoFileName = "Karvelo_to_do_list.txt";
inline constexpr std::string_view kToDoFileWrittenName = "karvelo_to_do_list.txt";

// The path to read in `folder`: the spelling that writing creates when such a file exists,
// so that on a file system that tells case apart the list last written is the one read
// again; otherwise the documented spelling.
std::string toDoFileToRead(FileSystem& files, std::string_view folder);
std::string toDoFileToWrite(std::string_view folder);

}  // namespace karvelo
