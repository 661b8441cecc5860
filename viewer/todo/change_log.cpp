/*
 * Builds the change log from a to-do file snapshot. The snapshot is written to a temporary file,
 * read back and parsed; versions are normalised to a fixed width and done texts become time
 * values. orderChangeLog sorts the entries for display and changeLogRows turns them into table
 * rows with two header rows per version. The remaining functions give the window title and layout
 * numbers.
 */
#include "viewer/todo/change_log.hpp"

#include <algorithm>

#include "common/text.hpp"

namespace karvelo {
namespace {

constexpr std::string_view kTitle = "Karvelo - Show-Change-Log [V006.121.114] / Fileversion: ";

// The n-th field (from 0) of `text` split at '.', empty when there are fewer.
std::string_view field(std::string_view text, int n) {
    // Each pass drops one field and its dot; with "1.0.14" and n = 2, "1." and "0." go and "14" is
    // returned.
    for (; n > 0; --n) {
        const auto dot = text.find('.');
        if (dot == std::string_view::npos) return {};
        text.remove_prefix(dot + 1);
    }
    return text.substr(0, text.find('.'));
}

}  // namespace

std::string normaliseVersion(std::string_view version) {
    // Worked example: "V1.2" gives rest "1.2", the fields "1", "2" and an empty one, and
    // alignRight makes them "001", "002" and "000", so the result is "V001.002.000".
    const auto v = version.find('V');
    if (v == std::string_view::npos) return std::string(version);
    const std::string_view rest = version.substr(v + 1);
    // Eleven characters is the length of "001.000.014", so text already in that form is kept as it
    // is.
    if (rest.size() == 11) return std::string(version);
    // Anything before the first "V" is kept, so "xV1.0.2" becomes "xV001.000.002".
    std::string out(version.substr(0, v + 1));
    for (int n = 0; n < 3; ++n) {
        if (n > 0) out += '.';
        out += alignRight(field(rest, n), 3, '0');
    }
    return out;
}

ChangeLog changeLogFromText(std::string_view bytes) {
    ToDoFile file = parseToDoText(bytes);
    ChangeLog log;
    log.versionText = std::move(file.versionText);
    for (auto& e : file.entries) {
        ChangeLogEntry c;
        c.doneTime = readDateMask(e.done, kEntryTimeMask);
        c.entry = std::move(e);
        // Normalised here so that the plain text comparison in orderChangeLog puts "V1.0.14" and
        // "V001.000.014" into the same group.
        c.entry.version = normaliseVersion(c.entry.version);
        log.entries.push_back(std::move(c));
    }
    return log;
}

std::optional<ChangeLog> loadChangeLog(FileSystem& files, std::string_view tempFolder,
                                       std::string_view snapshot) {
    const std::string path = std::string(tempFolder) + std::string(kChangeLogFileName);
    auto writer = files.createFile(path);
    // When writing or committing fails, nothing is read, so a file left at that path is never
    // parsed.
    if (!writer || !writer->write(snapshot) || !writer->commit()) return std::nullopt;
    const auto bytes = files.readFile(path);
    // Deleted whether or not the read succeeded, so the temporary folder is left without the file.
    files.deleteFile(path);
    if (!bytes) return std::nullopt;
    return changeLogFromText(*bytes);
}

std::vector<ChangeLogEntry> orderChangeLog(std::vector<ChangeLogEntry> entries) {
    // Descending text order; an empty version compares lowest and so comes last.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.entry.version > b.entry.version;
    });
    // Each run of equal versions is sorted on its own by doneTime, descending, so an entry with -1
    // (no done time) goes to the end of its run.
    for (auto group = entries.begin(); group != entries.end();) {
        const auto end = std::find_if(group, entries.end(), [&](const auto& e) {
            return e.entry.version != group->entry.version;
        });
        std::stable_sort(group, end,
                         [](const auto& a, const auto& b) { return a.doneTime > b.doneTime; });
        group = end;
    }
    return entries;
}

std::vector<ChangeLogRow> changeLogRows(const std::vector<ChangeLogEntry>& ordered) {
    std::vector<ChangeLogRow> rows;
    const RowColours header{kHeaderBackground, kHeaderText};
    const std::string* headedVersion = nullptr;
    bool firstShade = true;
    for (const auto& c : ordered) {
        const ToDoEntry& e = c.entry;
        // Skipped before the header check, so a version whose entries are all open gets no header
        // rows.
        if (e.done.empty()) continue;
        if (!headedVersion || *headedVersion != e.version) {
            rows.push_back({{"", "", "", "Änderung", ""}, header});
            rows.push_back({{"", "", "", "in Version:", ""}, header});
            headedVersion = &e.version;
            firstShade = true;
        }
        rows.push_back({{std::to_string(e.id), e.created.substr(0, 10), e.done.substr(0, 10),
                         e.version, e.text},
                        {firstShade ? kFirstShade : kSecondShade, std::nullopt}});
        firstShade = !firstShade;
    }
    return rows;
}

std::string changeLogTitle(std::string_view versionText) {
    return std::string(kTitle) + std::string(versionText);
}

TableSize changeLogTableSize(int innerWidth, int innerHeight, bool first) {
    // Worked example: an inner area of 976 by 596 gives 960 by 520 before filling and 970 by 590
    // afterwards.
    if (first) return {innerWidth - 16, innerHeight - 76};
    return {innerWidth - 6, innerHeight - 6};
}

int changeLogTextColumnWidth(int innerWidth, int scrollBarWidth) {
    // For 976 with a 17-wide bar this gives 609; any width below 976 gets the fixed 610.
    return innerWidth >= 976 ? innerWidth - 350 - scrollBarWidth : 610;
}

WindowShift changeLogWidening(int tableScrollBarWidth, int systemScrollBarWidth) {
    if (tableScrollBarWidth == 0) return {};
    // With a 17-wide system bar the window moves 8 to the left (integer halving) and grows by the
    // table's bar width.
    return {systemScrollBarWidth / 2, tableScrollBarWidth};
}

}  // namespace karvelo
