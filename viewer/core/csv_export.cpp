#include "viewer/core/csv_export.hpp"

namespace karvelo {

void appendCsvField(std::string& out, std::string_view field) {
    if (field.find_first_of(";\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void appendCsvLine(std::string& out, std::span<const std::string_view> fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += ';';
        appendCsvField(out, fields[i]);
    }
    out += "\r\n";
}

void appendCsvLine(std::string& out, std::initializer_list<std::string_view> fields) {
    appendCsvLine(out, std::span<const std::string_view>(fields.begin(), fields.size()));
}

void appendAlarmCsvHeader(std::string& out) {
    appendCsvLine(out, {"Lfd.-Nr.", "Fehler-Nr.", "Kommen", "Gehen", "Löschen", "Fehlertext"});
}

}  // namespace karvelo
