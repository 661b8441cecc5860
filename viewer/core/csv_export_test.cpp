#include "viewer/core/csv_export.hpp"

#include <gtest/gtest.h>

namespace karvelo {
namespace {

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

TEST(CsvExport, LinesEndInCrLfWithSemicolonsBetween) {
    std::string out;
    appendAlarmCsvHeader(out);
    appendCsvLine(out, {"1", "", "13.11.12 / 08:15:00", " / ", "", "a;b"});
    appendCsvLine(out, {});
    EXPECT_EQ(out,
              "Lfd.-Nr.;Fehler-Nr.;Kommen;Gehen;L\xF6schen;Fehlertext\r\n"
              "1;;13.11.12 / 08:15:00; / ;;\"a;b\"\r\n"
              "\r\n");
}

}  // namespace
}  // namespace karvelo
