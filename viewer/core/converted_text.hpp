#pragma once
// The converted text file: an alarm log written as plain text with labelled lines.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/dates.hpp"
#include "common/file_system.hpp"
#include "viewer/core/alarm_log.hpp"

namespace karvelo {

// One record's six texts, as the converted text shows them (columns 1 to 6 of the table).
struct RecordTexts {
    std::string_view runningNo, alarmNo, come, go, clear, text;
};

// The converted text in pieces, for writers that produce it in chunks: the head, one
// block per record, and the trailer that counts `n` records and gives the saving time.
void appendConvertedHead(std::string& out, std::string_view sourcePath);
void appendConvertedRecord(std::string& out, const RecordTexts& record);
void appendConvertedTrailer(std::string& out, std::size_t n, const DateTime& saveTime);

// The complete converted text of `records` from the log `sourcePath`, saved at `saveTime`
// (local time). Every line ends in CR LF.
std::string formatConvertedText(std::string_view sourcePath, std::span<const AlarmRecord> records,
                                const DateTime& saveTime);

// The converted text of an alarm log's lines in one pass, without building AlarmRecords;
// the same bytes as formatConvertedText of parseAlarmLog's records. A log of at least
// `parallelLines` lines after the head is converted in two parts on two threads.
inline constexpr std::size_t kParallelConvertLines = 150'000;
std::string convertLogToText(const LineList& lines, std::string_view sourcePath,
                             const DateTime& saveTime,
                             std::size_t parallelLines = kParallelConvertLines);
// The same text in pieces of about kConvertedPieceBytes (a piece ends after a record's
// block), in order, as a writer takes it: no copy of the whole text is made.
inline constexpr std::size_t kConvertedPieceBytes = std::size_t{1} << 20;
std::vector<std::string> convertLogToPieces(const LineList& lines, std::string_view sourcePath,
                                            const DateTime& saveTime,
                                            std::size_t parallelLines = kParallelConvertLines);

// Converts an alarm log that arrives in chunks of bytes into its converted text, which
// leaves in chunks of about `chunkSize` bytes through `sink`: memory stays at a chunk
// each way plus the record being collected, whatever the size of the log. The bytes are
// those of convertLogToText on the whole log.
class ConvertedTextStream {
  public:
    // Takes the next piece of converted text; false when it could not be written. It may
    // keep the text by swapping it with another string, which the stream then clears and
    // fills next.
    using Sink = std::function<bool(std::string& text)>;
    static constexpr std::size_t kDefaultChunkSize = 256 * 1024;

    ConvertedTextStream(std::string_view sourcePath, const DateTime& saveTime, Sink sink,
                        std::size_t chunkSize = kDefaultChunkSize);
    ConvertedTextStream(const ConvertedTextStream&) = delete;
    ConvertedTextStream& operator=(const ConvertedTextStream&) = delete;

    // The next bytes of the log. Text is held back until the log has shown its head line
    // and the three lines after it, so a log too short to convert sends nothing. False
    // once the sink has failed.
    bool feed(std::string_view bytes);
    // The same for a piece of at most about a chunk, with the positions of all its line
    // terminator bytes given (see findAllLineTerminators).
    bool feed(std::string_view bytes, std::span<const std::uint32_t> ends);
    // End of the log: the last record and the trailer join the held text; nothing is sent.
    void endOfLog();
    // Sends all text held back. False when the sink failed, now or before.
    bool flush();

    // Lines of the log so far; after endOfLog, all of them.
    std::size_t lineCount() const { return parser_.lineCount(); }
    // Set once the log passed a limit (see kMaxRecordBytes): it must not be written.
    RecordRefusal refusal() const {
        if (splitter_.holdsOverlongLine())
            return {RecordRefusal::Kind::longLine, parser_.lineCount() + 1};
        return parser_.refusal();
    }

  private:
    void line(std::string_view bytes, std::string_view line);
    void record(const RecordParts& parts);
    // Sends the held text once it fills a chunk and the log has shown its first four
    // lines; false once the sink has failed.
    bool flushIfFull();
    // Room reserved for the text held back: a chunk, the step it grows by, and the trailer.
    std::size_t room() const { return chunkSize_ + kGrowth + 4096; }

    DateTime saveTime_;
    Sink sink_;
    std::size_t chunkSize_;
    // Text held back: out_[0, held_); out_ is grown ahead (see kGrowth).
    static constexpr std::size_t kGrowth = 16 * 1024;
    std::string out_;
    std::size_t held_ = 0;
    std::size_t records_ = 0;
    std::string runningNo_ = "0";  // records_ in decimal digits
    bool failed_ = false;
    LineSplitter splitter_{kMaxRecordBytes};
    RecordParser parser_;
};

// Writes the converted text to `targetPath`, replacing an existing file. False when the
// file cannot be created or written completely; no partial file is left behind then, and
// an older file of that name stays as it was.
bool writeConvertedText(FileSystem& files, std::string_view targetPath, std::string_view sourcePath,
                        std::span<const AlarmRecord> records, const DateTime& saveTime);

// Name of the converted text file of `sourcePath` in `folder` (which ends in a separator):
// folder + file name without its last four characters + ".txt".
std::string convertedTextName(std::string_view folder, std::string_view sourcePath);

}  // namespace karvelo
