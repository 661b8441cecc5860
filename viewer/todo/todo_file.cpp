#include "viewer/todo/todo_file.hpp"

#include <algorithm>
#include <limits>

#include "common/product.hpp"
#include "common/text.hpp"

namespace karvelo {
namespace {

constexpr std::string_view kTitleLine = "Karvelo - ToDoListe";
constexpr std::string_view kChangedPrefix = "zuletzt geändert: ";
constexpr std::string_view kStars = "**************************************";
constexpr std::string_view kBeginList = "BegListContents";
constexpr std::string_view kEndList = "EndListContents";
constexpr std::string_view kEndOfFile = "End_of_File";
constexpr std::string_view kStartText =
    "Starteintrag - immer stehen lassen. Datei erstellt bei Version: ";

// Hands out the lines of a text one by one; a line ends at CR LF, LF or CR.
class LineReader {
  public:
    explicit LineReader(std::string_view bytes) : bytes_(bytes) {}
    bool atEnd() const { return position_ >= bytes_.size(); }
    // The next line, or the empty text at the end.
    std::string next() {
        if (atEnd()) return {};
        // A CR directly followed by LF is taken as one ending below; "a\r\rb" gives "a", an empty
        // line, then "b".
        const std::size_t end = bytes_.find_first_of("\r\n", position_);
        if (end == std::string_view::npos) {
            std::string line(bytes_.substr(position_));
            position_ = bytes_.size();
            return line;
        }
        std::string line(bytes_.substr(position_, end - position_));
        position_ = end + 1;
        if (bytes_[end] == '\r' && position_ < bytes_.size() && bytes_[position_] == '\n') {
            ++position_;
        }
        return line;
    }

  private:
    std::string_view bytes_;
    std::size_t position_ = 0;
};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first, so texts of different lengths are never upper-cased.
    return a.size() == b.size() && upperAnsi(a) == upperAnsi(b);
}

std::string oneLine(std::string_view field) {
    std::string text(field);
    // Each break character becomes one blank, so "a\r\nb" is written as "a  b" with two blanks.
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

}  // namespace

std::int64_t leadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // The magnitude is gathered unsigned so that the most negative id reads back too.
    const std::uint64_t limit =
        negative ? static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1
                 : static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // readDigits is given the limit, so a longer run of digits is held there instead of wrapping.
    const std::uint64_t magnitude = readDigits(text.substr(i), limit).value;
    if (!negative) return static_cast<std::int64_t>(magnitude);
    // Negating max + 1 as a signed value would overflow, so the minimum is returned directly;
    // "-9223372036854775808" reads back as itself.
    return magnitude == limit ? std::numeric_limits<std::int64_t>::min()
                              : -static_cast<std::int64_t>(magnitude);
}

ToDoFile parseToDoText(std::string_view bytes) {
    ToDoFile file;
    file.opened = true;
    LineReader reader(bytes);
    bool inList = false;
    while (!reader.atEnd()) {
        std::string line = reader.next();
        // The tag is only seen on lines read by the outer loop; field lines taken inside an entry
        // block are not checked. "TDL-V-002" gives "002" and format version 2.
        if (line.find("TDL-V-") != std::string::npos) {
            file.versionText = line;
            file.formatVersion = static_cast<int>(leadingNumber(line.substr(line.size() - 3)));
        }
        // Checked before the entry test, so the end marker is never read as an id.
        if (equalsIgnoringCase(line, kEndList)) inList = false;
        if (inList) {
            ToDoEntry entry;
            // The block's first line is the id. The next reader calls take the fields in file
            // order, and at the end of the bytes they return empty text.
            entry.id = leadingNumber(line);
            entry.created = reader.next();
            entry.done = reader.next();
            entry.version = reader.next();
            entry.text = reader.next();
            line = entry.text;
            // The format version must already be known here, so a sixth line is read only when the
            // tag line came before the entries.
            if (file.formatVersion > 1) line = entry.priority = reader.next();
            file.entries.push_back(std::move(entry));
        }
        // After an entry this is the entry's last line, as in the original reading loop.
        if (equalsIgnoringCase(line, kBeginList)) inList = true;
    }
    return file;
}

ToDoFile readToDoFile(FileSystem& files, std::string_view path) {
    const auto bytes = files.readFile(path);
    if (!bytes) return {};
    return parseToDoText(*bytes);
}

std::string toDoFileBytes(std::vector<ToDoEntry> entries, const DateTime& writtenOn) {
    // Stable, so entries with equal ids keep their relative order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ToDoEntry& a, const ToDoEntry& b) { return a.id < b.id; });
    std::string out;
    const auto line = [&out](std::string_view text) {
        out += text;
        out += "\r\n";
    };
    line(kTitleLine);
    line(std::string("Karvelo") + std::string(kMakerCredit));
    line(kVersionText);
    line(std::string(kChangedPrefix) + formatDateMask("%yyyy%mm%dd", writtenOn));
    line(kToDoFileName);
    line(kFormatTag);
    line(kStars);
    // An empty list is written without begin and end markers; reading such a file gives no
    // entries.
    if (!entries.empty()) {
        line(kBeginList);
        for (const auto& e : entries) {
            line(std::to_string(e.id));
            // Always five field lines after the id, which matches the six-line entries of format
            // version 2 announced by kFormatTag.
            for (const auto* field : {&e.created, &e.done, &e.version, &e.text, &e.priority}) {
                line(oneLine(*field));
            }
        }
        line(kEndList);
    }
    line(kStars);
    line(kEndOfFile);
    return out;
}

bool writeToDoFile(FileSystem& files, std::string_view path, const std::vector<ToDoEntry>& entries,
                   const DateTime& writtenOn) {
    auto writer = files.createFile(path);
    // The short-circuit commits only after a successful write.
    return writer && writer->write(toDoFileBytes(entries, writtenOn)) && writer->commit();
}

ToDoEntry newStartEntry(const DateTime& now) {
    ToDoEntry entry;
    // The id and the created text come from the same moment, so the id is that time's digits as a
    // number.
    entry.id = leadingNumber(formatDateMask(kIdMask, now));
    entry.created = formatDateMask(kEntryTimeMask, now);
    entry.text = std::string(kStartText) + std::string(kVersionText);
    entry.priority = kStartPriority;
    return entry;
}

std::string toDoFileToRead(FileSystem& files, std::string_view folder) {
    std::string written = toDoFileToWrite(folder);
    // The written spelling wins when it exists; otherwise the path uses the read spelling, whether
    // or not that file exists.
    if (files.fileExists(written)) return written;
    return std::string(folder) + std::string(kToDoFileName);
}

std::string toDoFileToWrite(std::string_view folder) {
    return std::string(folder) + std::string(kToDoFileWrittenName);
}

}  // namespace karvelo
