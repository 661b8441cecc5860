#include "viewer/core/alarm_log.hpp"

#include <cstring>

namespace karvelo {
namespace {

// 1-based column range [from, from + count) of `line`, clipped to the line.
inline std::string_view columns(std::string_view line, std::size_t from,
                                std::size_t count = std::string_view::npos) {
    return from - 1 < line.size() ? line.substr(from - 1, count) : std::string_view{};
}

// Columns where the parts of a record stand. The first colon of a line decides its kind.
constexpr std::size_t kIgnoredLines = 3;       // after the head line
constexpr std::size_t kTextOfFirstLine = 45;   // alarm text on a record's first line
constexpr std::size_t kTextOfOtherLine = 42;   // alarm text on time and text lines
constexpr std::size_t kColonOfFirstLine = 40;  // a first line has its first colon beyond this
constexpr std::size_t kTimePartLength = 20;

// trimSpaces, inline: it runs seven times for every record.
inline std::string_view trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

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
    textBytes_ += part.size();
    if (textBytes_ > kMaxRecordBytes) {
        refuse(RecordRefusal::Kind::longText);
        return;
    }
    if (!measureOnly_) text_.append(part);
}

void RecordParser::line(std::string_view line) {
    ++lines_;
    if (refusal_) return;
    if (line.size() > kMaxRecordBytes) {
        refuse(RecordRefusal::Kind::longLine);
        return;
    }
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
    if (lines_ <= 1 + kIgnoredLines) return;

    const void* colonAt = std::memchr(line.data(), ':', line.size());
    if (!colonAt) {
        addText(columns(line, kTextOfOtherLine));
        return;
    }
    const std::size_t colon = static_cast<const char*>(colonAt) - line.data() + 1;
    if (colon > kColonOfFirstLine) {
        firstLine(line, colon);
    } else if (colon < kColonOfFirstLine) {
        times_.assign(trim(trim(line).substr(0, kTimePartLength)));
        addText(columns(line, kTextOfOtherLine));
    }
    // A first colon exactly in column 40 fits no kind of line: the line is passed over.
}

void RecordParser::firstLine(std::string_view line, std::size_t colon) {
    if (!left_.empty()) {
        complete();
        // The times belong to the record just completed; a time line read before the
        // first record stays with that record.
        times_.clear();
    }
    // Columns 1 to P-1 with P > 40: never empty, so `left_` also marks an open record.
    sawRecord_ = true;
    left_.assign(line.substr(0, colon - 1));
    text_.clear();
    textBytes_ = 0;
    addText(columns(line, kTextOfFirstLine));
}

void RecordParser::finish() {
    if (!left_.empty() && !refusal_) complete();
    left_.clear();
}

RecordRefusal RecordParser::check(const LineList& lines) {
    RecordParser parser([](const RecordParts&) {});
    parser.measureOnly_ = true;
    for (std::size_t i = 0; i < lines.size() && !parser.refusal_; ++i) parser.line(lines[i]);
    return parser.refusal_;
}

void RecordParser::complete() {
    if (measureOnly_) return;
    ++number_;
    const std::string_view left = left_, times = times_;
    emit_(RecordParts{number_, trim(columns(left, 1, 8)), trim(columns(left, 9, 8)),
                      trim(columns(times, 1, 8)), trim(columns(left, 20, 8)),
                      trim(columns(times, 9, 18)), trim(columns(left, 30)), trim(text_), &text_});
}

void forEachRecord(const LineList& lines, const RecordParser::Emit& emit) {
    RecordParser parser(emit);
    for (std::size_t i = 0; i < lines.size(); ++i) parser.line(lines[i]);
    parser.finish();
}

AlarmLog parseAlarmLog(const LineList& lines) {
    AlarmLog log;
    if (lines.empty()) return log;
    log.head = lines[0];
    forEachRecord(lines, [&](const RecordParts& p) {
        AlarmRecord& r = log.records.emplace_back();
        r.runningNo = std::to_string(p.number);
        r.alarmNo = p.alarmNo;
        r.come.reserve(p.comeDate.size() + 3 + p.comeTime.size());
        r.come.append(p.comeDate).append(" / ").append(p.comeTime);
        r.go.reserve(p.goDate.size() + 3 + p.goTime.size());
        r.go.append(p.goDate).append(" / ").append(p.goTime);
        r.clear = p.clear;
        r.text = p.text;
    });
    return log;
}

}  // namespace karvelo
