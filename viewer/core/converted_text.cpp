#include "viewer/core/converted_text.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

#include "common/product.hpp"
#include "common/text.hpp"
#include "common/two_halves.hpp"

namespace karvelo {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kBlockRule = "--------------";

// The fixed text of one record's block around its six values; the labels are 15
// characters wide so that every value starts in column 16.
constexpr std::string_view kLabels[] = {
    "Protokoll-Nr.: ", "Fehler-Nr.   : ", "Kommen       : ",
    "Gehen        : ", "Löschen      : ", "Fehlertext   : ",
};

// Lines up to the first record: the head line and the three ignored lines.
constexpr std::size_t kLinesBeforeRecords = 4;

class LineWriter {
  public:
    explicit LineWriter(std::string& out) : out_(out) {}
    LineWriter& line(std::string_view a = {}, std::string_view b = {}) {
        out_.append(a).append(b).append(kCrLf);
        return *this;
    }

  private:
    std::string& out_;
};

// One record's block straight from its parts, without an AlarmRecord in between: this
// runs for every record of logs of millions of records. The block's size is known
// beforehand, so it is copied into place in one go, and the fixed texts between the
// values (a line end and the next label) are copied with their length known at compile
// time.
constexpr char kAfterNumber[] = "\r\nFehler-Nr.   : ";
constexpr char kAfterAlarmNo[] = "\r\nKommen       : ";
constexpr char kAfterCome[] = "\r\nGehen        : ";
constexpr char kAfterGo[] = "\r\nLöschen      : ";
constexpr char kAfterClear[] = "\r\nFehlertext   : ";
constexpr char kAfterText[] = "\r\n--------------\r\n";
constexpr char kDateTime[] = " / ";
static_assert(std::string_view(kAfterNumber).substr(2) == kLabels[1] &&
              std::string_view(kAfterAlarmNo).substr(2) == kLabels[2] &&
              std::string_view(kAfterCome).substr(2) == kLabels[3] &&
              std::string_view(kAfterGo).substr(2) == kLabels[4] &&
              std::string_view(kAfterClear).substr(2) == kLabels[5] &&
              std::string_view(kAfterText).substr(2, 14) == kBlockRule);

template <std::size_t N>
char* put(char* at, const char (&fixed)[N]) {
    std::memcpy(at, fixed, N - 1);
    return at + N - 1;
}

char* put(char* at, std::string_view value) {
    if (value.empty()) return at;  // an empty view may have no data pointer at all
    std::memcpy(at, value.data(), value.size());
    return at + value.size();
}

// Counts a running number held as decimal digits up by one, in place: cheaper than
// formatting it anew for each of millions of records.
void countUp(std::string& digits) {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0)
        digits.insert(digits.begin(), '1');
    else
        ++digits[i - 1];
}

// Bytes of one record's block.
std::size_t blockSize(std::string_view runningNo, const RecordParts& p) {
    constexpr std::size_t kFixed = kLabels[0].size() + sizeof kAfterNumber + sizeof kAfterAlarmNo +
                                   sizeof kAfterCome + sizeof kAfterGo + sizeof kAfterClear +
                                   sizeof kAfterText + 2 * sizeof kDateTime - 8;
    return kFixed + runningNo.size() + p.alarmNo.size() + p.comeDate.size() + p.comeTime.size() +
           p.goDate.size() + p.goTime.size() + p.clear.size() + p.text.size();
}

// Writes one record's block, of blockSize bytes, at `at`.
void writeBlock(char* at, std::string_view runningNo, const RecordParts& p) {
    at = put(at, kLabels[0]);
    at = put(put(at, runningNo), kAfterNumber);
    at = put(put(at, p.alarmNo), kAfterAlarmNo);
    at = put(put(put(put(at, p.comeDate), kDateTime), p.comeTime), kAfterCome);
    at = put(put(put(put(at, p.goDate), kDateTime), p.goTime), kAfterGo);
    at = put(put(at, p.clear), kAfterClear);
    put(put(at, p.text), kAfterText);
}

// Appends a record's block at out[used, ...), growing (and zero-filling) the string at least
// `step` bytes at a time rather than for every block; `used` counts the bytes written.
// Inlined into its callers' loops, which run for every record.
[[gnu::always_inline]] inline void appendBlock(std::string& out, std::size_t& used,
                                               std::size_t step, std::string_view runningNo,
                                               const RecordParts& p) {
    const std::size_t size = blockSize(runningNo, p);
    if (out.size() - used < size) out.resize(used + std::max(size, step));
    writeBlock(out.data() + used, runningNo, p);
    used += size;
}

// Appends records' blocks to a string (see appendBlock); the destructor cuts it to what
// was written.
class BlockAppender {
  public:
    BlockAppender(std::string& out, std::size_t step) : out_(out), used_(out.size()), step_(step) {}
    BlockAppender(const BlockAppender&) = delete;
    BlockAppender& operator=(const BlockAppender&) = delete;
    ~BlockAppender() { out_.resize(used_); }
    // Bytes of the string written so far (its size includes the room grown ahead).
    std::size_t written() const { return used_; }

    void append(std::string_view runningNo, const RecordParts& p) {
        appendBlock(out_, used_, step_, runningNo, p);
    }

  private:
    std::string& out_;
    std::size_t used_;
    std::size_t step_;
};

// Whether line `i` is a record's first line (asked of lines in order, so read ahead).
bool isFirstLine(const LineList& lines, std::size_t i) {
    return classifyLogLine(lines.inOrder(i)).kind == LogLineKind::First;
}

std::size_t countRecords(const LineList& lines, std::size_t from, std::size_t to) {
    std::size_t n = 0;
    for (std::size_t i = from; i < to; ++i) n += isFirstLine(lines, i);
    return n;
}

// Records' blocks appended to a list of pieces of about kConvertedPieceBytes each. A piece
// is filled while it is still in the processor's cache, and a full one is never copied
// again: the text of a large log is never moved as a whole.
class PieceWriter {
  public:
    explicit PieceWriter(std::vector<std::string>& pieces) : pieces_(pieces) {
        if (pieces_.empty()) pieces_.emplace_back().reserve(kRoom);
        block_.emplace(pieces_.back(), kStep);
    }
    void append(std::string_view runningNo, const RecordParts& parts) {
        if (block_->written() >= kConvertedPieceBytes) {
            block_.reset();  // cuts the full piece to what was written
            pieces_.emplace_back().reserve(kRoom);
            block_.emplace(pieces_.back(), kStep);
        }
        block_->append(runningNo, parts);
    }

  private:
    static constexpr std::size_t kStep = 16 * 1024;
    static constexpr std::size_t kRoom = kConvertedPieceBytes + kStep;
    std::vector<std::string>& pieces_;
    std::optional<BlockAppender> block_;
};

// Appends the blocks of the records in lines[from, to), numbered from `number`, with the
// rules of RecordParser applied to the lines in place. `from` is the first line after the
// head's four or a record's first line; `to` is the end of the lines or a record's first
// line. Returns the number the next record gets.
std::size_t appendRecords(std::vector<std::string>& pieces, const LineList& lines, std::size_t from,
                          std::size_t to, std::size_t number) {
    PieceWriter blocks(pieces);
    std::string runningNo = std::to_string(number);
    std::string_view first;  // the open record's first line; empty: none open
    std::size_t colon = 0;
    std::string_view times;  // a time line before the first record belongs to it
    std::string joined;
    TextPieces text(joined);
    const auto complete = [&] {
        blocks.append(runningNo, recordParts(number, first, colon, times, text.text()));
        countUp(runningNo);
        ++number;
    };
    for (std::size_t i = from; i < to; ++i) {
        const std::string_view line = lines.inOrder(i);
        const LogLine kind = classifyLogLine(line);
        if (kind.kind == LogLineKind::First) {
            if (!first.empty()) {
                complete();
                times = {};
            }
            first = line;  // up to a colon beyond column 40: never empty
            colon = kind.colon;
            text.start(firstLineText(line));
            continue;
        }
        if (kind.kind == LogLineKind::PassedOver) continue;
        if (kind.kind == LogLineKind::Time) times = timePart(line);
        // Alarm text before the first record belongs to no record.
        if (!first.empty()) text.add(continuedText(line));
    }
    if (!first.empty()) complete();
    return number;
}

}  // namespace

void appendConvertedHead(std::string& out, std::string_view sourcePath) {
    LineWriter w(out);
    const std::string rule78(78, '-');
    w.line("Head").line(rule78).line("Originalpfad:").line(folderPart(sourcePath));
    w.line("Dies ist die in eine *.txt Datei umformatierte Fehlerprotokolldatei:");
    w.line(fileNamePart(sourcePath)).line();
    w.line("Umformatierungsprogramm: Karvelo.exe", kMakerCredit);
    w.line("Version: ", kVersionText).line("Datum  : ", kReleaseDate);
    w.line(rule78).line("Head end").line().line("Protokoll lines").line(kBlockRule);
}

void appendConvertedRecord(std::string& out, const RecordTexts& r) {
    LineWriter w(out);
    w.line(kLabels[0], r.runningNo).line(kLabels[1], r.alarmNo).line(kLabels[2], r.come);
    w.line(kLabels[3], r.go).line(kLabels[4], r.clear).line(kLabels[5], r.text);
    w.line(kBlockRule);
}

void appendConvertedTrailer(std::string& out, std::size_t n, const DateTime& saveTime) {
    LineWriter w(out);
    const std::string rule32(32, '-');
    w.line("Protokoll lines end").line().line("Protokoll items").line(rule32);
    w.line("this protokoll have:");
    w.line(std::to_string(n), " Protokoll itmes").line(std::to_string(7 * n), " Protokoll lines");
    w.line("Saving date yyyy-mm-dd / hh:mm:ss");
    w.line(formatDateMask("%yyyy-%mm-%dd / %hh:%ii:%ss", saveTime));
    w.line(rule32).line("Protokoll itmes end");
}

std::string formatConvertedText(std::string_view sourcePath, std::span<const AlarmRecord> records,
                                const DateTime& saveTime) {
    std::size_t estimate = 1024;
    for (const auto& r : records) {
        estimate += 7 * 17 + 14 + r.runningNo.size() + r.alarmNo.size() + r.come.size() +
                    r.go.size() + r.clear.size() + r.text.size();
    }
    std::string out;
    out.reserve(estimate);
    appendConvertedHead(out, sourcePath);
    for (const auto& r : records)
        appendConvertedRecord(out, {r.runningNo, r.alarmNo, r.come, r.go, r.clear, r.text});
    appendConvertedTrailer(out, records.size(), saveTime);
    return out;
}

std::vector<std::string> convertLogToPieces(const LineList& lines, std::string_view sourcePath,
                                            const DateTime& saveTime, std::size_t parallelLines) {
    std::vector<std::string> pieces(1);
    // The text is about a fifth longer than the log.
    pieces[0].reserve(
        std::min(kConvertedPieceBytes, lines.byteCount() + lines.byteCount() / 4 + 1024));
    appendConvertedHead(pieces[0], sourcePath);
    const std::size_t from = kLinesBeforeRecords, to = lines.size();
    // A large log is cut at a record's first line a little past its middle, and the second
    // part is converted on a worker while this thread converts the first. The worker first
    // counts the records before its part (a fifth of converting them, measured), so the
    // first part is the larger one: both then end at about the same time. The log's first
    // record stays in the first part, since a time line before it belongs to it.
    std::size_t middle = to;
    if (to > from && to - from >= parallelLines) {
        std::size_t firstRecord = from;
        while (firstRecord < to && !isFirstLine(lines, firstRecord)) ++firstRecord;
        middle = std::max(from + (to - from) * 56 / 100, firstRecord + 1);
        while (middle < to && !isFirstLine(lines, middle)) ++middle;
    }
    std::size_t n = 0;
    if (middle >= to) {
        n = appendRecords(pieces, lines, from, to, 1) - 1;
    } else {
        std::vector<std::string> second;
        std::size_t next = 0;
        inTwoHalves([&] { appendRecords(pieces, lines, from, middle, 1); },
                    [&] {
                        const std::size_t before = countRecords(lines, from, middle);
                        next = appendRecords(second, lines, middle, to, before + 1);
                    });
        pieces.insert(pieces.end(), std::make_move_iterator(second.begin()),
                      std::make_move_iterator(second.end()));
        n = next - 1;
    }
    appendConvertedTrailer(pieces.back(), n, saveTime);
    return pieces;
}

std::string convertLogToText(const LineList& lines, std::string_view sourcePath,
                             const DateTime& saveTime, std::size_t parallelLines) {
    std::vector<std::string> pieces =
        convertLogToPieces(lines, sourcePath, saveTime, parallelLines);
    if (pieces.size() == 1) return std::move(pieces[0]);
    std::size_t size = 0;
    for (const auto& piece : pieces) size += piece.size();
    std::string text;
    text.reserve(size);
    for (const auto& piece : pieces) text.append(piece);
    return text;
}

ConvertedTextStream::ConvertedTextStream(std::string_view sourcePath, const DateTime& saveTime,
                                         Sink sink, std::size_t chunkSize)
    : saveTime_(saveTime),
      sink_(std::move(sink)),
      chunkSize_(chunkSize),
      parser_([this](const RecordParts& p) { record(p); }) {
    parser_.viewLines();
    out_.reserve(room());
    appendConvertedHead(out_, sourcePath);
    held_ = out_.size();
}

void ConvertedTextStream::record(const RecordParts& parts) {
    // The parser numbers its records 1, 2, 3, ...: the digits follow along.
    records_ = parts.number;
    countUp(runningNo_);
    appendBlock(out_, held_, kGrowth, runningNo_, parts);
    // A full chunk leaves at once, so that the string stays within the room reserved for
    // it: growing would move it to fresh memory, whose first touch costs more than
    // converting into it.
    flushIfFull();
}

bool ConvertedTextStream::flushIfFull() {
    if (held_ < chunkSize_ || parser_.lineCount() < kLinesBeforeRecords) return !failed_;
    return flush();
}

// Hands a line of `bytes` to the parser, whose open record views it until the parser is
// told to keep its parts. A line that began in an earlier piece of the log is the
// splitter's own copy, which it reuses: the record keeps what it needs of that one at once.
void ConvertedTextStream::line(std::string_view bytes, std::string_view line) {
    parser_.line(line);
    const auto at = reinterpret_cast<std::uintptr_t>(line.data());
    const auto from = reinterpret_cast<std::uintptr_t>(bytes.data());
    if (at < from || at - from >= bytes.size()) parser_.keep();
}

bool ConvertedTextStream::feed(std::string_view bytes) {
    if (failed_) return false;
    // Sends at most a chunk's worth of lines at a time, so that the text held back stays
    // near one chunk even when a single piece of input is large.
    while (!bytes.empty()) {
        const std::string_view piece = bytes.substr(0, chunkSize_);
        bytes.remove_prefix(piece.size());
        splitter_.feed(piece, [&](std::string_view l) { line(piece, l); });
        parser_.keep();
        if (!flushIfFull()) return false;
    }
    return true;
}

bool ConvertedTextStream::feed(std::string_view bytes, std::span<const std::uint32_t> ends) {
    if (failed_) return false;
    splitter_.feed(bytes, ends, [&](std::string_view l) { line(bytes, l); });
    parser_.keep();  // the caller's bytes go after this call
    return flushIfFull();
}

void ConvertedTextStream::endOfLog() {
    splitter_.finish([this](std::string_view l) { line({}, l); });
    parser_.finish();
    out_.resize(held_);
    appendConvertedTrailer(out_, records_, saveTime_);
    held_ = out_.size();
}

bool ConvertedTextStream::flush() {
    if (failed_) return false;
    out_.resize(held_);
    if (!out_.empty() && !sink_(out_)) failed_ = true;
    out_.clear();
    held_ = 0;
    if (out_.capacity() < room()) out_.reserve(room());
    return !failed_;
}

bool writeConvertedText(FileSystem& files, std::string_view targetPath, std::string_view sourcePath,
                        std::span<const AlarmRecord> records, const DateTime& saveTime) {
    // In chunks through an all-or-nothing writer: an older file of that name stays intact
    // until the new one is complete, and the text is never held whole beside the records.
    const auto writer = files.createFile(targetPath);
    if (!writer) return false;
    constexpr std::size_t kChunk = ConvertedTextStream::kDefaultChunkSize;
    std::string chunk;
    chunk.reserve(kChunk + 4096);
    appendConvertedHead(chunk, sourcePath);
    for (const auto& r : records) {
        appendConvertedRecord(chunk, {r.runningNo, r.alarmNo, r.come, r.go, r.clear, r.text});
        if (chunk.size() >= kChunk) {
            if (!writer->write(chunk)) return false;
            chunk.clear();
        }
    }
    appendConvertedTrailer(chunk, records.size(), saveTime);
    return writer->write(chunk) && writer->commit();
}

std::string convertedTextName(std::string_view folder, std::string_view sourcePath) {
    const std::string_view name = fileNamePart(sourcePath);
    std::string out(folder);
    out.append(name.substr(0, name.size() >= 4 ? name.size() - 4 : 0)).append(".txt");
    return out;
}

}  // namespace karvelo
