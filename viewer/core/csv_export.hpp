#pragma once
// CSV as German spreadsheet programs open it directly: Windows-1252 bytes, ";" between the
// fields, CR LF after every line, a field in double quotes (its quotes doubled) when it
// holds ";", a double quote or a line break.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace karvelo {

void appendCsvField(std::string& out, std::string_view field);
// One line: the fields separated by ";", then CR LF.
void appendCsvLine(std::string& out, std::span<const std::string_view> fields);
void appendCsvLine(std::string& out, std::initializer_list<std::string_view> fields);

// The header line of the alarm table's CSV: its column titles "Lfd.-Nr." to "Fehlertext".
void appendAlarmCsvHeader(std::string& out);

}  // namespace karvelo
