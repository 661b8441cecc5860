/*
 * Checks appendCsvField's quoting and formula guard field by field, then the whole alarm layout
 * from header to an empty line.
 */
#include "viewer/core/csv_export.hpp"

#include <gtest/gtest.h>

namespace karvelo {
namespace {

// Bytes above ASCII pass through unchanged, an empty field stays empty, and a lone LF is enough to
// force quotes; leading and trailing blanks are neither trimmed nor quoted.
TEST(CsvExport, QuotesOnlyFieldsThatNeedIt) {
    const struct {
        std::string field, expected;
    } cases[] = {
        {"Achse X1", "Achse X1"},
        {"", ""},
        {"Schutzt\xFCr \xF6"
         "ffnen \xDF",
         "Schutzt\xFCr \xF6"
         "ffnen \xDF"},  // bytes as they are
        {"a;b", "\"a;b\""},
        {"Zoll \"12\"", "\"Zoll \"\"12\"\"\""},
        {"\"", "\"\"\"\""},
        {"Zeile 1\r\nZeile 2", "\"Zeile 1\r\nZeile 2\""},
        {"nur\nLF", "\"nur\nLF\""},
        {" Leerzeichen ", " Leerzeichen "},
    };
    for (const auto& c : cases) {
        std::string out;
        appendCsvField(out, c.field);
        EXPECT_EQ(out, c.expected) << c.field;
    }
}

// The same leading characters are guarded in text columns but pass in number columns only when the
// rest is digits and separators. A field that already starts with an apostrophe is left alone.
TEST(CsvExport, TextsThatSpreadsheetsTakeForFormulasGetAnApostrophe) {
    const struct {
        std::string field;
        CsvColumn column;
        std::string expected;
    } cases[] = {
        {"=cmd|' /C calc'!A0", CsvColumn::text, "'=cmd|' /C calc'!A0"},
        {"+49 170", CsvColumn::text, "'+49 170"},
        {"-2+3 Achsen", CsvColumn::text, "'-2+3 Achsen"},
        {"@SUMME(A1)", CsvColumn::text, "'@SUMME(A1)"},
        {"\tTab", CsvColumn::text, "'\tTab"},
        {"\rCR", CsvColumn::text, "\"'\rCR\""},  // quoted for its CR, the apostrophe inside
        {"=\"x\";y", CsvColumn::text, "\"'=\"\"x\"\";y\""},
        {"Achse = 0", CsvColumn::text, "Achse = 0"},  // only the first character counts
        {"'=schon", CsvColumn::text, "'=schon"},
        {"-5", CsvColumn::number, "-5"},  // numbers, dates and times stay as they are
        {"+12", CsvColumn::number, "+12"},
        {"-13.11.12", CsvColumn::number, "-13.11.12"},
        {"-2+3", CsvColumn::number, "'-2+3"},  // no number: guarded like a text
        {"=1+1", CsvColumn::number, "'=1+1"},
        {"@A1", CsvColumn::number, "'@A1"},
    };
    for (const auto& c : cases) {
        std::string out;
        appendCsvField(out, c.field, c.column);
        EXPECT_EQ(out, c.expected) << c.field;
    }
}

TEST(CsvExport, AlarmRecordsSplitComeAndGoIntoDateAndTime) {
    std::string out;
    appendAlarmCsvHeader(out);
    // A go of " / " yields two empty columns; "a;b" is quoted for its semicolon.
    appendAlarmCsvRecord(out, "1", "700012", "13.11.12 / 08:15:00", " / ", "", "a;b");
    // "-7" stays bare in the number column, "=RESET" and "-2+3 offen" are guarded as texts, and
    // the come text without " / " gives an empty time.
    appendAlarmCsvRecord(out, "2", "-7", "13.11.12", "", "=RESET", "-2+3 offen");
    // An empty line adds only CR LF.
    appendCsvLine(out, {});
    EXPECT_EQ(out,
              "Lfd.-Nr.;Fehler-Nr.;Kommen Datum;Kommen Zeit;Gehen Datum;Gehen Zeit;L\xF6schen;"
              "Fehlertext\r\n"
              "1;700012;13.11.12;08:15:00;;;;\"a;b\"\r\n"
              "2;-7;13.11.12;;;;'=RESET;'-2+3 offen\r\n"
              "\r\n");
}

}  // namespace
}  // namespace karvelo
