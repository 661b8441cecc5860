/*
 * Reads the maker's download counter. The data file is fetched as a windowless download into the
 * temp folder, read, then deleted. The line whose first "|" field equals the id cut from the
 * script's address becomes the display text. A header request to the script registers the
 * download. counterIdOf and findCounterLine depend only on their inputs and feed
 * readDownloadCounter; firstFields cuts each line.
 */
#include "viewer/update/download_counter.hpp"

#include <array>

namespace karvelo {
namespace {

// Cuts at most four "|" fields; fields a short line lacks stay empty and anything past the fourth
// is dropped, so "9|5" gives "9", "5", "", "".
std::array<std::string_view, 4> firstFields(std::string_view line) {
    std::array<std::string_view, 4> fields{};
    for (auto& field : fields) {
        const auto bar = line.find('|');
        field = line.substr(0, bar);
        if (bar == std::string_view::npos) break;
        line.remove_prefix(bar + 1);
    }
    return fields;
}

}  // namespace

std::string counterIdOf(std::string_view scriptUrl) {
    const auto at = scriptUrl.find("?id=");
    // The std::min keeps a short address from throwing: "ab" gives an empty id.
    if (at == std::string_view::npos)
        return std::string(scriptUrl.substr(std::min<std::size_t>(3, scriptUrl.size())));
    return std::string(scriptUrl.substr(at + 4));
}

CounterLookup findCounterLine(std::string_view data, std::string_view id) {
    CounterLookup lookup;
    // At least one line is read, also from an empty file.
    do {
        const auto end = data.find_first_of("\r\n");
        const std::string_view line = data.substr(0, end);
        if (end == std::string_view::npos) {
            data = {};
        } else {
            // A CR LF pair is skipped as one line end, so it yields no empty line between; a final
            // line end leaves data empty and stops the loop.
            data.remove_prefix(end + (data.substr(end, 2) == "\r\n" ? 2 : 1));
        }
        const auto fields = firstFields(line);
        // Each match overwrites the lookup, so the last matching line wins; an empty id matches an
        // empty line.
        if (fields[0] == id) {
            lookup.found = true;
            lookup.text = std::string(fields[2]) + " - " + std::string(fields[3]) +
                          " Uhr / Anzahl der Downloads bisher: " + std::string(fields[1]);
        }
    } while (!data.empty());
    return lookup;
}

std::string readDownloadCounter(HttpContext& context, std::string_view counterDataUrl,
                                std::string_view counterScriptUrl) {
    const std::string id = counterIdOf(counterScriptUrl);
    DownloadRequest inner;
    inner.url = counterDataUrl;
    inner.fileName = kCounterFileName;
    const std::string fetched = downloadFile(context, inner);
    // The inner failure's own message, the text between its first and second "|", is appended to
    // failure 2.
    if (isFailure(fetched)) return failureText(2) + failureMessage(fetched);

    const std::string path = context.tempFolder + std::string(kCounterFileName);
    const auto data = context.files.readFile(path);
    // The copy is only needed for the lookup; it never stays behind.
    context.files.deleteFile(path);
    if (!data) return failureText(1);
    const CounterLookup lookup = findCounterLine(*data, id);

    // The registration raises the count on the server; its answer does not matter.
    fetchHeader(context, counterScriptUrl, context.limits.counterScript);
    // The registration above comes before this check, so an unknown id is still counted, while an
    // unreadable file returned earlier without it.
    if (!lookup.found) return failureText(3) + id + "\rBitte informieren Sie den Autor.";
    return lookup.text;
}

}  // namespace karvelo
