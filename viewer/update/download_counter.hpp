#pragma once
// The download counter on the maker's server: its data file tells when the product was last
// downloaded and how often, and a request for its script registers the coming download.
#include <string>
#include <string_view>

#include "viewer/update/http_client.hpp"

namespace karvelo {

// The counter id: the text after the first "?id=" of the script's address. Without "?id="
// it is the address from its fourth character on, which matches no counter line.
std::string counterIdOf(std::string_view scriptUrl);

struct CounterLookup {
    bool found = false;
    std::string text;  // date - time " Uhr / Anzahl der Downloads bisher: " count
};
// Finds the last line (CR LF, CR or LF ends a line) whose first "|" field is exactly `id`.
CounterLookup findCounterLine(std::string_view data, std::string_view id);

// Fetches the data file without a window, looks up this product's line and registers the
// download. Returns the counter text or the failure text 1, 2 or 3.
std::string readDownloadCounter(HttpContext& context, std::string_view counterDataUrl,
                                std::string_view counterScriptUrl);

}  // namespace karvelo
