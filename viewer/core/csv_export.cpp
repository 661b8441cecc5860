/*
 * Writes CSV into a caller's string. appendCsvLine joins fields with ";" and ends each line with
 * CR LF, passing each field to appendCsvField with its column kind. appendCsvField quotes a field
 * only when it holds ";", a double quote or a line break, and puts an apostrophe before a field
 * that starts like a formula. In a number column, a field that is a plain number, date or time
 * stays as it is. The alarm helpers split come and go into date and time before building the line.
 */
#include "viewer/core/csv_export.hpp"

#include <utility>

namespace karvelo {
namespace {

bool startsLikeAFormula(std::string_view field) {
    if (field.empty()) return false;
    switch (field.front()) {
        case '=':
        case '+':
        case '-':
        case '@':
        case '\t':
        case '\r':
            return true;
        default:
            return false;
    }
}

// A number, date or time as the logs and the statistics write them: a sign at most in
// front, then digits and the separators of dates, times and decimals.
bool isPlainValue(std::string_view field) {
    // Only one leading sign is dropped, so "-13.11.12" passes while "-2+3" fails at its "+" and is
    // guarded.
    if (!field.empty() && (field.front() == '-' || field.front() == '+')) field.remove_prefix(1);
    for (const char c : field) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == ',' || c == ':' || c == '/' || c == ' '))
            return false;
    }
    return true;
}

std::pair<std::string_view, std::string_view> splitDateTime(std::string_view cell) {
    // Only the first " / " splits; the cell " / " gives two empty parts, and a cell without one is
    // all date with an empty time.
    const auto at = cell.find(" / ");
    if (at == std::string_view::npos) return {cell, {}};
    return {cell.substr(0, at), cell.substr(at + 3)};
}

}  // namespace

void appendCsvField(std::string& out, std::string_view field, CsvColumn column) {
    // An empty field is never guarded, since startsLikeAFormula rejects it first.
    const bool guard =
        startsLikeAFormula(field) && (column == CsvColumn::text || !isPlainValue(field));
    if (field.find_first_of(";\"\r\n") == std::string_view::npos) {
        if (guard) out += '\'';
        out += field;
        return;
    }
    out += '"';
    // The apostrophe comes after the opening quote, so it lands inside the field.
    if (guard) out += '\'';
    for (const char c : field) {
        // Each double quote is doubled, e.g. "12" becomes ""12"".
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void appendCsvLine(std::string& out, std::span<const std::string_view> fields,
                   std::span<const CsvColumn> columns) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += ';';
        // Fields beyond `columns`, or all fields when it is empty, count as text.
        appendCsvField(out, fields[i], i < columns.size() ? columns[i] : CsvColumn::text);
    }
    out += "\r\n";
}

void appendCsvLine(std::string& out, std::initializer_list<std::string_view> fields) {
    // An empty list writes only CR LF.
    appendCsvLine(out, std::span<const std::string_view>(fields.begin(), fields.size()));
}

void appendAlarmCsvHeader(std::string& out) {
    appendCsvLine(out, kAlarmCsvTitles);
}

void appendAlarmCsvRecord(std::string& out, std::string_view runningNo, std::string_view alarmNo,
                          std::string_view come, std::string_view go, std::string_view clear,
                          std::string_view text) {
    // The date and time halves are number columns, so "-13.11.12" stays as it is; the clearing and
    // alarm texts are text, so "=RESET" gets an apostrophe.
    static constexpr CsvColumn kColumns[kAlarmCsvColumnCount] = {
        CsvColumn::number, CsvColumn::number, CsvColumn::number, CsvColumn::number,
        CsvColumn::number, CsvColumn::number, CsvColumn::text,   CsvColumn::text};
    const auto [comeDate, comeTime] = splitDateTime(come);
    const auto [goDate, goTime] = splitDateTime(go);
    const std::string_view fields[kAlarmCsvColumnCount] = {runningNo, alarmNo, comeDate, comeTime,
                                                           goDate,    goTime,  clear,    text};
    appendCsvLine(out, fields, kColumns);
}

}  // namespace karvelo
