#include "viewer/about/info_texts.hpp"

#include <string_view>

#include "common/product.hpp"
#include "common/text_layout.hpp"

namespace karvelo {
namespace {

// Each entry is one paragraph, wrapped on its own so that the blank lines between paragraphs stay.
constexpr std::string_view kTerms[] = {
    "DIESES PROGRAMM IST FREEWARE UND DARF OHNE GEBÜHR GENUTZT WERDEN. ALLE RECHTE AM PROGRAMM "
    "UND AN SEINER DOKUMENTATION BLEIBEN BEIM AUTOR. DIE NUTZUNG GESCHIEHT AUF EIGENE GEFAHR; FÜR "
    "SCHÄDEN AN DATEN, PROGRAMMEN ODER MASCHINEN, DIE AUS DER NUTZUNG ENTSTEHEN, WIRD KEINE "
    "HAFTUNG ÜBERNOMMEN.",
    "DAS PROGRAMM DARF NUR UNVERÄNDERT UND ZUSAMMEN MIT SEINEM SETUPPROGRAMM WEITERGEGEBEN "
    "WERDEN. EIN VERKAUF ODER EINE WEITERGABE GEGEN ENTGELT IST NICHT ERLAUBT.",
    "WÜNSCHE, ANREGUNGEN UND FEHLERMELDUNGEN NIMMT DER AUTOR GERNE ÜBER SEINE INTERNETSEITE "
    "ENTGEGEN.",
    "ALLE GENANNTEN PRODUKT- UND FIRMENNAMEN SIND WARENZEICHEN ODER EINGETRAGENE WARENZEICHEN "
    "IHRER JEWEILIGEN INHABER UND WERDEN NUR ZUR KENNZEICHNUNG GENANNT.",
};

// Set apart below its own heading.
constexpr std::string_view kUninstallNotice =
    "BITTE DAS PROGRAMM IMMER MIT DEM STARTMENU-EINTRAG <UNINSTALL> ODER ÜBER DAS SETUPPROGRAMM "
    "ENTFERNEN, UM AUCH DIE REGISTRY-EINTRÄGE SICHER ZU BESEITIGEN.";

constexpr std::string_view kAboutParagraphs[] = {
    "Dieses Programm ist Freeware und darf kostenlos genutzt werden. Die Nutzung geschieht auf "
    "eigene Gefahr; eine Haftung für Schäden jeder Art ist ausgeschlossen. Sie dürfen das "
    "Programm unverändert zusammen mit seinem Setupprogramm weitergeben. Über Rückmeldungen, "
    "Wünsche und Fehlerberichte freue ich mich.",
    "Das Programm dient der Umwandlung eines Fehlerprotokolls der Siemens 840 D Steuerung in ein "
    "direkt lesbares Textformat. Dieses können Sie nachfolgend abspeichern und mit einschlägigen "
    "Texteditoren für Auswertungszwecke bearbeiten. Ein vollständiger oder ein teilweiser Ausdruck "
    "der Liste ist ebenfalls möglich.",
    "SINUMERIK ist ein eingetragenes Warenzeichen der Siemens AG. Der Name wird nur genannt, um "
    "die Herkunft der Protokolldatei zu bezeichnen.",
};

}  // namespace

InfoTexts buildInfoTexts(TextMeasuring& measuring, int pointSize) {
    // Only the paragraph and the width change between calls; font, size and style are the same for
    // every paragraph.
    const auto layout = [&](std::string_view paragraph, int width) {
        return layoutText(measuring, paragraph, width, "Arial", pointSize, FontStyle::Normal);
    };
    InfoTexts texts;
    texts.copyright = "\r" + programDataHeader();
    // Every terms paragraph ends in a blank line, so the notice heading comes after the last one
    // with a blank line between.
    for (const auto terms : kTerms) texts.copyright += layout(terms, kCopyrightTextWidth) + "\r\r";
    texts.copyright +=
        "ACHTUNG!\r\r" + layout(kUninstallNotice, kCopyrightTextWidth) + "\r\rDER AUTOR";
    for (const auto paragraph : kAboutParagraphs) {
        // The separator goes only between paragraphs, so the about text neither starts nor ends
        // with a blank line.
        if (!texts.about.empty()) texts.about += "\r\r";
        texts.about += layout(paragraph, kAboutTextWidth);
    }
    return texts;
}

}  // namespace karvelo
