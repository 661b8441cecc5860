#pragma once
// "Zeilen kopieren" (Ctrl+C): the selected rows of the alarm table as text for the
// clipboard, so that they land in a service report or a spreadsheet.
#include <span>
#include <string>

#include "viewer/app/alarm_document.hpp"

namespace karvelo {

// The column titles, then one line per row; the six columns separated by a tab, each line
// ending in CR LF. Tabs and line breaks inside a cell become spaces, so every row stays
// one line of six cells. Windows-1252 bytes, as the table holds them.
std::string copiedRowsText(const AlarmDocument& document, std::span<const int> rows);

}  // namespace karvelo
