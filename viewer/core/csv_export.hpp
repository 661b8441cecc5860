#pragma once
// CSV as German spreadsheet programs open it directly: Windows-1252 bytes, ";" between the
// fields, CR LF after every line, a field in double quotes (its quotes doubled) when it
// holds ";", a double quote or a line break.
//
// Spreadsheet programs take a field that starts with "=", "+", "-", "@", a tab or a CR as a
// formula. Such a text gets an apostrophe in front, inside the field, so that it shows as
// the text it is ("'=A1", "'-2+3"). Number and date columns keep their numbers, dates and
// times as they are ("-5", "13.11.12"); only a field there that is no such value is
// guarded like a text.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace karvelo {

// What a column holds: free text, or numbers, dates and times.
enum class CsvColumn { text, number };

void appendCsvField(std::string& out, std::string_view field, CsvColumn column = CsvColumn::text);
// One line: the fields separated by ";", then CR LF. A field without a column kind in
// `columns` is a text.
void appendCsvLine(std::string& out, std::span<const std::string_view> fields,
                   std::span<const CsvColumn> columns = {});
void appendCsvLine(std::string& out, std::initializer_list<std::string_view> fields);

// The alarm table as CSV, as the viewer saves it and the converter writes it: the running
// number, the alarm number, come and go each as a date and a time column, the clearing
// text and the alarm text.
inline constexpr int kAlarmCsvColumnCount = 8;
inline constexpr std::string_view kAlarmCsvTitles[kAlarmCsvColumnCount] = {
    "Lfd.-Nr.",    "Fehler-Nr.", "Kommen Datum", "Kommen Zeit",
    "Gehen Datum", "Gehen Zeit", "Löschen",      "Fehlertext"};
void appendAlarmCsvHeader(std::string& out);
// One record from its table texts; come and go are "date / time" as the table shows them
// and are split at their first " / " (a text without one is all date).
void appendAlarmCsvRecord(std::string& out, std::string_view runningNo, std::string_view alarmNo,
                          std::string_view come, std::string_view go, std::string_view clear,
                          std::string_view text);

}  // namespace karvelo
