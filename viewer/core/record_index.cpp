#include "viewer/core/record_index.hpp"

#include <utility>

#include "common/two_halves.hpp"

namespace karvelo {

// What a run of lines holds: the first lines of its records, and its last time line before
// the first of them.
struct RecordIndex::Part {
    std::vector<std::uint32_t> firstLines;
    std::size_t timesBefore = kNone;
};

RecordIndex::Part RecordIndex::scan(const LineList& lines, std::size_t from, std::size_t to) {
    Part part;
    // A record has at least one line; most have two or three.
    part.firstLines.reserve((to - from) / 2 + 1);
    for (std::size_t i = from; i < to; ++i) {
        const LogLineKind kind = classifyLogLine(lines.inOrder(i)).kind;
        if (kind == LogLineKind::First) {
            part.firstLines.push_back(static_cast<std::uint32_t>(i));
        } else if (kind == LogLineKind::Time && part.firstLines.empty()) {
            part.timesBefore = i;
        }
    }
    return part;
}

RecordIndex::RecordIndex(const LineList& lines, bool parallel) {
    const std::size_t from = kFirstRecordLine, to = lines.size();
    if (to <= from) return;
    // Below this many lines a second thread costs more than it saves.
    constexpr std::size_t kParallelLines = 200'000;
    if (!parallel || to - from < kParallelLines) {
        Part all = scan(lines, from, to);
        firstLines_ = std::move(all.firstLines);
        timesBefore_ = all.timesBefore;
    } else {
        // Each half finds the first lines in it; a record that starts in the first half
        // and goes on into the second only has its first line in the first.
        const std::size_t middle = from + (to - from) / 2;
        Part first, second;
        inTwoHalves([&] { first = scan(lines, from, middle); },
                    [&] { second = scan(lines, middle, to); });
        timesBefore_ = !first.firstLines.empty() || second.timesBefore == kNone
                           ? first.timesBefore
                           : second.timesBefore;
        firstLines_ = std::move(first.firstLines);
        firstLines_.insert(firstLines_.end(), second.firstLines.begin(), second.firstLines.end());
    }
    firstLines_.shrink_to_fit();
}

bool RecordIndex::withinReaderLimits(const LineList& lines) const {
    std::size_t from = 0;  // where the stretch before the next record's first line starts
    for (const std::uint32_t first : firstLines_) {
        const std::size_t at = lines.offset(first);
        if (at - from > kMaxRecordBytes) return false;
        from = at;
    }
    return lines.byteCount() - from <= kMaxRecordBytes;
}

RecordParts RecordIndex::parts(const LineList& lines, std::size_t i, std::string& joined) const {
    const std::size_t first = firstLines_[i];
    const std::size_t end = i + 1 < firstLines_.size() ? firstLines_[i + 1] : lines.size();
    const std::string_view firstLine = lines[first];
    const std::size_t colon = classifyLogLine(firstLine).colon;

    std::string_view times =
        i == 0 && timesBefore_ != kNone ? timePart(lines[timesBefore_]) : std::string_view{};
    TextPieces text(joined);
    text.start(firstLineText(firstLine));
    for (std::size_t l = first + 1; l < end; ++l) {
        const std::string_view line = lines[l];
        const LogLineKind kind = classifyLogLine(line).kind;
        if (kind == LogLineKind::PassedOver) continue;
        if (kind == LogLineKind::Time) times = timePart(line);
        text.add(continuedText(line));
    }
    return recordParts(i + 1, firstLine, colon, times, text.text());
}

}  // namespace karvelo
