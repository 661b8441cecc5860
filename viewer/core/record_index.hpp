#pragma once
// Where the records of an alarm log's lines stand, so that a record's parts are read from
// the lines when they are needed instead of being copied out of them: a log of a million
// records then costs little more than its own bytes. The rules are those of RecordParser
// (the parts come out the same), applied to a record's lines at once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "viewer/core/alarm_log.hpp"
#include "viewer/core/log_lines.hpp"

namespace karvelo {

class RecordIndex {
  public:
    RecordIndex() = default;
    // Finds the records of `lines`, on two threads when `parallel` and the log is large.
    // Throws std::bad_alloc when memory runs out.
    explicit RecordIndex(const LineList& lines, bool parallel = true);

    std::size_t size() const { return firstLines_.size(); }
    bool empty() const { return firstLines_.empty(); }

    // The parts of record `i` (from 0) of the `lines` the index was made of: views into
    // the lines, or, for an alarm text joined from several lines, into `joined`, which is
    // overwritten.
    RecordParts parts(const LineList& lines, std::size_t i, std::string& joined) const;

    // True when no stretch before the first record and no record of the `lines` the index
    // was made of is longer than the reader's limit (kMaxRecordBytes, terminators counted):
    // then no line, no text and no stretch without a record comes near a limit, and
    // RecordParser::check cannot refuse the lines. False says only that the exact check is
    // needed.
    bool withinReaderLimits(const LineList& lines) const;

    std::size_t memoryBytes() const { return firstLines_.capacity() * sizeof firstLines_[0]; }

  private:
    struct Part;
    static Part scan(const LineList& lines, std::size_t from, std::size_t to);

    std::vector<std::uint32_t> firstLines_;  // a record's first line, record after record
    // The last time line before the first record: its times belong to that record unless
    // it has a time line of its own.
    std::size_t timesBefore_ = kNone;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
};

}  // namespace karvelo
