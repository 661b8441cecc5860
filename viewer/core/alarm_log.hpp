#pragma once
// Conversion of an alarm log's lines into alarm records.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/core/log_lines.hpp"

namespace karvelo {

// One alarm of the log; the fields are columns 1 to 6 of the alarm table.
struct AlarmRecord {
    std::string runningNo;  // 1: "Lfd.-Nr."
    std::string alarmNo;    // 2: "Fehler-Nr."
    std::string come;       // 3: "Kommen"  date " / " time
    std::string go;         // 4: "Gehen"   date " / " time
    std::string clear;      // 5: "Löschen"
    std::string text;       // 6: "Fehlertext"
    friend bool operator==(const AlarmRecord&, const AlarmRecord&) = default;
};

struct AlarmLog {
    std::string head;  // the file's first line
    std::vector<AlarmRecord> records;
};

// One record as it stands in the lines, before it becomes an AlarmRecord: every field
// trimmed of spaces, the alarm text joined from its lines and then trimmed as one text.
struct RecordParts {
    std::size_t number;  // running number, from 1
    std::string_view alarmNo, comeDate, comeTime, goDate, goTime, clear, text;
};

// A record's date and time as the table shows them: "dd.mm.yy / hh:mm:ss", into `out`.
void joinDateTime(std::string& out, std::string_view date, std::string_view time);

// Limits that keep the memory of a conversion small whatever the file holds. A line or a
// record's alarm text (its parts as collected, before trimming) longer than
// kMaxRecordBytes, and a file that has shown no record's first line within its first
// kNoRecordWindowBytes, are refused as a whole: nothing of such a file is converted or
// shown, so no text is ever cut.
inline constexpr std::size_t kMaxRecordBytes = std::size_t{4} << 20;
inline constexpr std::size_t kNoRecordWindowBytes = std::size_t{32} << 20;

struct RecordRefusal {
    enum class Kind { none, longLine, longText, noRecord };
    Kind kind = Kind::none;
    std::size_t line = 0;  // 1-based line of the file where the limit was passed
    explicit operator bool() const { return kind != Kind::none; }
};

// The message for a refused log, naming the line: "Zeile 12: ...".
std::string refusalText(const RecordRefusal& refusal);

// Lines of an alarm log after the head line and the three ignored lines, by their first
// colon: a record's first line has it beyond column 40, a time line before column 40 (it
// holds the times and continues the alarm text), a text line has none (it continues the
// alarm text); a line with its first colon exactly in column 40 fits no kind and is passed
// over.
enum class LogLineKind { First, Time, Text, PassedOver };
struct LogLine {
    LogLineKind kind;
    std::size_t colon;  // 1-based column of the first colon; 0 for a text line
};
LogLine classifyLogLine(std::string_view line);
// Lines before this one (0-based) are the head line and the three ignored lines.
inline constexpr std::size_t kFirstRecordLine = 4;

// The parts of a record's lines: the alarm text on its first line, and on a time or text
// line; the two times of a time line.
std::string_view firstLineText(std::string_view line);
std::string_view continuedText(std::string_view line);
std::string_view timePart(std::string_view timeLine);
// A record's alarm text gathered piece by piece from its lines: a view of its one piece
// while there is only one, joined in `joined` (the caller's buffer, reused from record to
// record) once a second piece comes.
class TextPieces {
  public:
    explicit TextPieces(std::string& joined) : joined_(joined) {}
    // A new record's text, beginning with the piece on its first line.
    void start(std::string_view first) {
        text_ = first;
        isJoined_ = false;
    }
    void add(std::string_view piece) {
        if (piece.empty()) return;
        if (!isJoined_) {
            if (text_.empty()) {
                text_ = piece;
                return;
            }
            joined_.assign(text_);
            isJoined_ = true;
        }
        joined_.append(piece);
    }
    std::string_view text() const { return isJoined_ ? std::string_view(joined_) : text_; }
    // Copies a text that is still a view of its one piece, so that it no longer depends on
    // the line it came from.
    void keep() {
        if (isJoined_ || text_.empty()) return;
        joined_.assign(text_);
        isJoined_ = true;
    }

  private:
    std::string& joined_;
    std::string_view text_;
    bool isJoined_ = false;
};

// The record of a first line (whose colon is in column `colon`) and the time part of its
// time line, with its alarm text; `number` from 1.
RecordParts recordParts(std::size_t number, std::string_view firstLine, std::size_t colon,
                        std::string_view times, std::string_view text);

// The record rules of an alarm log (head line, three ignored lines, then records in fixed
// columns), fed one line at a time, so that a log can be converted while it is read.
// It keeps only the record being collected; the lines fed need not outlive the call.
class RecordParser {
  public:
    using Emit = std::function<void(const RecordParts&)>;
    // `emit` is called for every complete record, in file order; the views are valid
    // during the call.
    explicit RecordParser(Emit emit) : emit_(std::move(emit)) {}
    RecordParser(const RecordParser&) = delete;
    RecordParser& operator=(const RecordParser&) = delete;

    // Says that the lines fed stay valid after the call until keep() is called: the open
    // record then views its lines instead of copying its parts from each.
    void viewLines() { viewLines_ = true; }
    // Copies what the open record views of the lines fed so far; after viewLines(), to be
    // called before those lines go.
    void keep();

    // The next line of the file, the head line first. Once the log is refused (see
    // kMaxRecordBytes), lines are only counted and nothing more is emitted.
    void line(std::string_view line);
    // End of the input: hands on the record still open, unless the log is refused.
    void finish();

    std::size_t lineCount() const { return lines_; }
    const std::string& head() const { return head_; }
    const RecordRefusal& refusal() const { return refusal_; }

    // Only checks the limits: texts are measured, not collected, and no record is emitted.
    static RecordRefusal check(const LineList& lines);

  private:
    void refuse(RecordRefusal::Kind kind) {
        refusal_ = {kind, lines_};
        left_ = {};
        std::string().swap(leftKept_);
        text_.start({});
        std::string().swap(joined_);
    }
    void addText(std::string_view part);
    void firstLine(std::string_view line, std::size_t colon);
    void complete();

    Emit emit_;
    std::size_t lines_ = 0;
    std::size_t number_ = 0;
    std::string head_;
    std::string_view left_;   // the open record's first line up to its colon; empty: none open
    std::string_view times_;  // time part of the last time line
    std::string leftKept_, timesKept_;  // where left_ and times_ are kept (see keep())
    std::string joined_;                // the open record's text parts joined
    TextPieces text_{joined_};          // alarm text of the open record
    std::size_t textBytes_ = 0;         // bytes of the open record's text parts
    std::size_t bytesSeen_ = 0;         // bytes of the lines (with one terminator each) so far
    bool sawRecord_ = false;            // a record's first line has come
    bool measureOnly_ = false;
    bool viewLines_ = false;
    RecordRefusal refusal_;
};

// Calls `emit` for every record of an alarm log's lines, in file order; the views are
// valid during the call.
void forEachRecord(const LineList& lines, const RecordParser::Emit& emit);

// Converts the lines of an alarm log into its head line and records. Every record of the
// file is returned, the one still open at the end of the file included.
AlarmLog parseAlarmLog(const LineList& lines);

}  // namespace karvelo
