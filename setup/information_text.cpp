/*
 * Builds the licence window's text. It starts with a "\r" and the program data header. Each fixed
 * paragraph follows, laid out to kInformationWidth in bold Arial at the given size. Then come a
 * warning heading with the uninstall advice, and the closing line.
 */
#include "setup/information_text.hpp"

#include <string_view>

#include "common/product.hpp"
#include "common/text_layout.hpp"

namespace karvelo::setup {
namespace {

constexpr std::string_view kParagraphs[] = {
    "ALLE RECHTE AN DIESEM PROGRAMM, SEINER HILFE UND SEINEN BILDERN LIEGEN BEIM AUTOR. "
    "KEIN TEIL DARF OHNE SEINE ZUSTIMMUNG IN ANDERE PROGRAMME ÜBERNOMMEN WERDEN.",
    "DAS PROGRAMM IST FREEWARE UND WIRD OHNE JEDE GEWÄHRLEISTUNG ÜBERLASSEN. DIE NUTZUNG "
    "GESCHIEHT AUF EIGENE GEFAHR. SIE DÜRFEN ES NUR UNVERÄNDERT UND ZUSAMMEN MIT DIESEM "
    "SETUPPROGRAMM WEITERGEBEN.",
    "ANMERKUNGEN, WÜNSCHE UND FEHLERMELDUNGEN SIND JEDERZEIT WILLKOMMEN; SCHREIBEN SIE DEM "
    "AUTOR ÜBER SEINE INTERNETSEITE.",
    "ALLE GENANNTEN NAMEN UND WARENZEICHEN GEHÖREN IHREN JEWEILIGEN INHABERN UND WERDEN NUR "
    "ZUR KENNZEICHNUNG GENANNT.",
};

constexpr std::string_view kUninstallAdvice =
    "ENTFERNEN SIE DAS PROGRAMM NUR ÜBER DEN STARTMENÜ-EINTRAG <UNINSTALL> ODER ÜBER DIESES "
    "SETUPPROGRAMM, DAMIT AUCH SEINE EINTRÄGE IN DER REGISTRY ENTFERNT WERDEN.";

}  // namespace

std::string buildInformationText(TextMeasuring& measuring, int pointSize) {
    // Each laid-out paragraph gets "\r\r", which ends its last line and leaves one empty line
    // before the next.
    const auto layout = [&](std::string_view paragraph) {
        return layoutText(measuring, paragraph, kInformationWidth, "Arial", pointSize,
                          FontStyle::Bold) +
               "\r\r";
    };
    std::string text = "\r" + programDataHeader();
    for (const std::string_view paragraph : kParagraphs) text += layout(paragraph);
    // The heading is not laid out, so exactly five texts are measured: the four paragraphs and the
    // advice.
    text += "ACHTUNG!\r\r" + layout(kUninstallAdvice);
    return text + "DER AUTOR";
}

}  // namespace karvelo::setup
