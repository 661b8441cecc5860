/*
 * Turns an alarm log's lines into records, one line at a time. RecordParser::line skips the head
 * line and the three ignored lines, then sorts each later line by the column of its first colon.
 * It gathers the open record's first-line part, its times and its alarm text until the next first
 * line, or finish(), completes the record. Each completed record goes to the emit callback as
 * RecordParts views cut from fixed columns. Limits on line length, text length and the bytes read
 * before the first record refuse the whole log. forEachRecord and parseAlarmLog run the parser
 * over a whole LineList, and check() runs it only to measure.
 */
#include "viewer/core/alarm_log.hpp"

#include <cstring>

namespace karvelo {
namespace {

// 1-based column range [from, from + count) of `line`, clipped to the line.
inline std::string_view columns(std::string_view line, std::size_t from,
                                std::size_t count = std::string_view::npos) {
    // from is 1-based, so from - 1 is the index; from 0 wraps to the largest size_t and gives an
    // empty view. Example: columns("abcdef", 3, 2) is "cd", and a 44-byte line read from column 45
    // gives an empty view.
    return from - 1 < line.size() ? line.substr(from - 1, count) : std::string_view{};
}

// Columns where the parts of a record stand. The first colon of a line decides its kind.
constexpr std::size_t kTextOfFirstLine = 45;   // alarm text on a record's first line
constexpr std::size_t kTextOfOtherLine = 42;   // alarm text on time and text lines
constexpr std::size_t kColonOfFirstLine = 40;  // a first line has its first colon beyond this
// Width of the two times on a time line, counted after its leading spaces.
constexpr std::size_t kTimePartLength = 20;

// trimSpaces, inline: it runs seven times for every record.
inline std::string_view trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // Only ' ' is removed; tabs stay part of the text.
    return text;
}

}  // namespace

// The line number comes from RecordRefusal::line; a refusal of kind none gives an empty string.
std::string refusalText(const RecordRefusal& refusal) {
    const std::string at = "Zeile " + std::to_string(refusal.line) + ": ";
    switch (refusal.kind) {
        case RecordRefusal::Kind::longLine:
            return at + "Zeile länger als 4 MB, die Datei wird nicht umgewandelt.";
        case RecordRefusal::Kind::longText:
            return at + "Fehlertext länger als 4 MB, die Datei wird nicht umgewandelt.";
        case RecordRefusal::Kind::noRecord:
            return at + "kein Fehlerprotokoll, in den ersten 32 MB steht kein Eintrag.";
        case RecordRefusal::Kind::none:
            break;
    }
    return {};
}

void RecordParser::addText(std::string_view part) {
    // The size is counted before anything is stored, and in measure-only mode too, so check()
    // refuses the same logs as a real conversion.
    textBytes_ += part.size();
    if (textBytes_ > kMaxRecordBytes) {
        refuse(RecordRefusal::Kind::longText);
        return;
    }
    if (!measureOnly_) text_.add(part);
}

void RecordParser::keep() {
    // A view is copied only when it does not already point into its kept string, so keep() after
    // every line copies a part once, not again for each line.
    if (!left_.empty() && left_.data() != leftKept_.data()) {
        leftKept_.assign(left_);
        left_ = leftKept_;
    }
    if (!times_.empty() && times_.data() != timesKept_.data()) {
        timesKept_.assign(times_);
        times_ = timesKept_;
    }
    text_.keep();
}

LogLine classifyLogLine(std::string_view line) {
    const void* colonAt = std::memchr(line.data(), ':', line.size());
    if (!colonAt) return {LogLineKind::Text, 0};
    // The colon's 1-based column: a colon at index 40 gives 41, a First line; index 38 gives 39, a
    // Time line; index 39 gives exactly 40, and the line is passed over.
    const std::size_t colon = static_cast<const char*>(colonAt) - line.data() + 1;
    if (colon > kColonOfFirstLine) return {LogLineKind::First, colon};
    if (colon < kColonOfFirstLine) return {LogLineKind::Time, colon};
    return {LogLineKind::PassedOver, colon};
}

std::string_view firstLineText(std::string_view line) {
    return columns(line, kTextOfFirstLine);
}

std::string_view continuedText(std::string_view line) {
    return columns(line, kTextOfOtherLine);
}

std::string_view timePart(std::string_view timeLine) {
    // Leading spaces go before the 20 characters are taken: "      23:59:59    00:00:01 extra"
    // becomes "23:59:59    00:00:01".
    return trim(trim(timeLine).substr(0, kTimePartLength));
}

RecordParts recordParts(std::size_t number, std::string_view firstLine, std::size_t colon,
                        std::string_view times, std::string_view text) {
    // colon - 1 drops the colon itself; complete() passes left_.size() as colon, because left_
    // ends with the colon.
    const std::string_view left = firstLine.substr(0, colon - 1);
    // Alarm number is columns 1-8, come date 9-16, go date 20-27 and clear from 30 up to the
    // colon, all of the first line. Come time is columns 1-8 and go time 9-26 of the time part, so
    // "08:15:00  08:20:30" gives "08:15:00" and "08:20:30".
    return RecordParts{number,
                       trim(columns(left, 1, 8)),
                       trim(columns(left, 9, 8)),
                       trim(columns(times, 1, 8)),
                       trim(columns(left, 20, 8)),
                       trim(columns(times, 9, 18)),
                       trim(columns(left, 30)),
                       trim(text)};
}

void RecordParser::line(std::string_view line) {
    // Counted before the refusal test, so lineCount() stays right after a refusal.
    ++lines_;
    if (refusal_) return;
    if (line.size() > kMaxRecordBytes) {
        refuse(RecordRefusal::Kind::longLine);
        return;
    }
    // Every byte up to the first record's first line counts, the head and ignored lines included,
    // plus one byte per line for its terminator.
    if (!sawRecord_) {
        bytesSeen_ += line.size() + 1;
        if (bytesSeen_ > kNoRecordWindowBytes) {
            refuse(RecordRefusal::Kind::noRecord);
            return;
        }
    }
    if (lines_ == 1) {
        head_.assign(line);
        return;
    }
    if (lines_ <= kFirstRecordLine) return;

    const LogLine kind = classifyLogLine(line);
    switch (kind.kind) {
        case LogLineKind::Text:
            addText(continuedText(line));
            break;
        case LogLineKind::First:
            firstLine(line, kind.colon);
            break;
        case LogLineKind::Time:
            times_ = timePart(line);
            addText(continuedText(line));
            break;
        case LogLineKind::PassedOver:
            break;
    }
    // Without viewLines() the line may go after this call, so the open record's views are copied
    // now.
    if (!viewLines_) keep();
}

void RecordParser::firstLine(std::string_view line, std::size_t colon) {
    if (!left_.empty()) {
        complete();
        // The times belong to the record just completed; a time line read before the
        // first record stays with that record.
        times_ = {};
    }
    // The line up to its colon P > 40: never empty, so `left_` also marks an open record.
    sawRecord_ = true;
    // left_ keeps the colon itself, so its size is the colon's column.
    left_ = line.substr(0, colon);
    // An empty start and a zeroed byte count discard any text read before the first record and
    // begin this record's text limit afresh.
    text_.start({});
    textBytes_ = 0;
    addText(firstLineText(line));
}

void RecordParser::finish() {
    // Clearing left_ makes a second finish() emit nothing.
    if (!left_.empty() && !refusal_) complete();
    left_ = {};
}

RecordRefusal RecordParser::check(const LineList& lines) {
    // The callback does nothing, since complete() returns early in measure-only mode; the loop
    // stops at the first refusal.
    RecordParser parser([](const RecordParts&) {});
    parser.measureOnly_ = true;
    for (std::size_t i = 0; i < lines.size() && !parser.refusal_; ++i) parser.line(lines[i]);
    return parser.refusal_;
}

void RecordParser::complete() {
    if (measureOnly_) return;
    // Running numbers count only completed records, starting at 1.
    ++number_;
    emit_(recordParts(number_, left_, left_.size(), times_, text_.text()));
}

void forEachRecord(const LineList& lines, const RecordParser::Emit& emit) {
    RecordParser parser(emit);
    parser.viewLines();  // a line list keeps its lines
    for (std::size_t i = 0; i < lines.size(); ++i) parser.line(lines[i]);
    parser.finish();
}

AlarmLog parseAlarmLog(const LineList& lines) {
    AlarmLog log;
    // An empty list gives an empty head and no records; otherwise the head is the first line, even
    // when no record lines follow.
    if (lines.empty()) return log;
    log.head = lines[0];
    // The views in p are valid only during the call, so each field is copied into the record's own
    // strings.
    forEachRecord(lines, [&](const RecordParts& p) {
        AlarmRecord& r = log.records.emplace_back();
        r.runningNo = std::to_string(p.number);
        r.alarmNo = p.alarmNo;
        joinDateTime(r.come, p.comeDate, p.comeTime);
        joinDateTime(r.go, p.goDate, p.goTime);
        r.clear = p.clear;
        r.text = p.text;
    });
    return log;
}

void joinDateTime(std::string& out, std::string_view date, std::string_view time) {
    // An empty date and time give " / ", as a record without a time line shows.
    out.reserve(date.size() + 3 + time.size());
    out.assign(date).append(" / ").append(time);
}

}  // namespace karvelo
