#include "viewer/app/alarm_table_model.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <new>
#include <utility>

#include "common/text.hpp"

namespace karvelo {
namespace {

constexpr std::size_t kCellsPerRow = 5;  // columns 2..6; the running number is made when read
constexpr std::string_view kDateTimeSeparator = " / ";

// An alarm text at least this long that stands alone on its line can be shown from the
// file's bytes instead of being copied.
constexpr std::size_t kLongText = 1024;

enum : std::uint8_t { kWhiteIndex = 0, kMintIndex = 1 };

std::uint8_t shadeOf(std::size_t row) { return row % 2 == 0 ? kMintIndex : kWhiteIndex; }

// Length of the parts joined and trimmed of spaces at both ends, as appendTrimmedText
// makes the text, without making it.
std::size_t trimmedSize(std::span<const std::string_view> parts) {
    std::size_t total = 0;
    for (const auto part : parts) total += part.size();
    std::size_t lead = 0;
    for (const auto part : parts) {
        const std::size_t first = part.find_first_not_of(' ');
        if (first == std::string_view::npos) {
            lead += part.size();
            continue;
        }
        lead += first;
        break;
    }
    if (lead == total) return 0;
    std::size_t trail = 0;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        const std::size_t last = part->find_last_not_of(' ');
        if (last == std::string_view::npos) {
            trail += part->size();
            continue;
        }
        trail += part->size() - 1 - last;
        break;
    }
    return total - lead - trail;
}

// The one part of a long alarm text that can be shown from the file, or nothing.
std::string_view longSingleText(std::span<const std::string_view> parts) {
    if (parts.size() != 1) return {};
    const std::string_view text = trimSpaces(parts[0]);
    return text.size() >= kLongText ? text : std::string_view{};
}

}  // namespace

std::string_view AlarmTableModel::cell(int row, int column) const {
    if (column < 1 || column >= kAlarmColumnCount) return {};
    if (row < 0) return kAlarmColumnTitles[column];
    if (row >= rowCount()) return {};
    if (column == 1) {
        const auto result = std::to_chars(number_, number_ + sizeof number_, row + 1);
        return std::string_view(number_, static_cast<std::size_t>(result.ptr - number_));
    }
    if (column == 6 && !sourceTexts_.empty()) {
        const auto found = std::lower_bound(sourceTexts_.begin(), sourceTexts_.end(), row,
                                            [](const SourceText& t, int r) { return t.row < r; });
        if (found != sourceTexts_.end() && found->row == row) {
            return std::string_view(source_[0].data() + found->offset, found->size);
        }
    }
    const std::size_t i = static_cast<std::size_t>(row) * kCellsPerRow + static_cast<std::size_t>(column - 2);
    return std::string_view(arena_).substr(offsets_[i], offsets_[i + 1] - offsets_[i]);
}

void AlarmTableModel::clear() {
    // Swapped with empty ones, so that the memory is really given back.
    std::string().swap(arena_);
    std::vector<std::uint32_t>().swap(offsets_);
    std::vector<std::uint8_t>().swap(colours_);
    std::vector<SourceText>().swap(sourceTexts_);
    source_ = LineList();
}

void AlarmTableModel::reserve(std::size_t rows, std::size_t arenaBytes) {
    // Offsets are 32 bits wide; a log whose texts do not fit cannot be held.
    if (arenaBytes > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
    // Reserved exactly: a growing buffer would hold its old and new copy at once, which a
    // log of a million records cannot afford.
    arena_.reserve(arenaBytes);
    offsets_.reserve(rows * kCellsPerRow + 1);
    colours_.reserve(rows);
    offsets_.push_back(0);
}

void AlarmTableModel::addCellEnd() { offsets_.push_back(static_cast<std::uint32_t>(arena_.size())); }

void AlarmTableModel::load(LineList lines) {
    clear();
    try {
        // First pass: how many rows and text bytes, so that every buffer is allocated once.
        // An alarm text is appended whole and trimmed afterwards, so the arena needs room for
        // the most spaces one text loses beyond the texts' own bytes.
        std::size_t rows = 0, bytes = 0, longBytes = 0, trimmedAway = 0;
        forEachRecord(lines, [&](const RecordParts& p) {
            ++rows;
            const std::size_t text = trimmedSize(p.textParts);
            std::size_t joined = 0;
            for (const auto part : p.textParts) joined += part.size();
            trimmedAway = std::max(trimmedAway, joined - text);
            bytes += p.alarmNo.size() + p.comeDate.size() + p.comeTime.size() + p.goDate.size() +
                     p.goTime.size() + 2 * kDateTimeSeparator.size() + p.clear.size() + text;
            longBytes += longSingleText(p.textParts).size();
        });
        // Keeping the file costs its size. That pays only when long texts are most of it (a
        // log of one huge record): they then need no second copy while the rows are made.
        const bool fromSource = longBytes > 0 && longBytes >= lines.byteCount() / 2;
        if (fromSource) bytes -= longBytes;
        reserve(rows, bytes + trimmedAway);

        const char* base = lines.empty() ? nullptr : lines[0].data();
        forEachRecord(lines, [&](const RecordParts& p) {
            const std::size_t row = colours_.size();
            arena_.append(p.alarmNo);
            addCellEnd();
            arena_.append(p.comeDate).append(kDateTimeSeparator).append(p.comeTime);
            addCellEnd();
            arena_.append(p.goDate).append(kDateTimeSeparator).append(p.goTime);
            addCellEnd();
            arena_.append(p.clear);
            addCellEnd();
            const std::string_view longText = fromSource ? longSingleText(p.textParts) : std::string_view{};
            if (!longText.empty()) {
                sourceTexts_.push_back({static_cast<int>(row), static_cast<std::size_t>(longText.data() - base),
                                        longText.size()});
            } else {
                appendTrimmedText(arena_, p.textParts);
            }
            addCellEnd();
            colours_.push_back(shadeOf(row));
        });
        // The texts are found by their offset in the bytes, which moving the lines keeps.
        if (fromSource) source_ = std::move(lines);
    } catch (...) {
        clear();
        throw;
    }
}

void AlarmTableModel::setRecords(std::span<const AlarmRecord> records) {
    clear();
    try {
        std::size_t bytes = 0;
        for (const AlarmRecord& r : records) {
            bytes += r.alarmNo.size() + r.come.size() + r.go.size() + r.clear.size() + r.text.size();
        }
        reserve(records.size(), bytes);
        for (const AlarmRecord& r : records) {
            for (const std::string* text : {&r.alarmNo, &r.come, &r.go, &r.clear, &r.text}) {
                arena_.append(*text);
                addCellEnd();
            }
            colours_.push_back(shadeOf(colours_.size()));
        }
    } catch (...) {
        clear();
        throw;
    }
}

std::size_t AlarmTableModel::memoryBytes() const {
    return arena_.capacity() + offsets_.capacity() * sizeof offsets_[0] + colours_.capacity() +
           sourceTexts_.capacity() * sizeof(SourceText) + source_.byteCount();
}

Colour AlarmTableModel::colour(int row) const {
    return row >= 0 && row < rowCount() ? palette_[colours_[static_cast<std::size_t>(row)]] : kWhite;
}

bool AlarmTableModel::setColour(int row, Colour colour) {
    if (row < 0 || row >= rowCount()) return false;
    auto found = std::find(palette_.begin(), palette_.end(), colour);
    if (found == palette_.end()) {
        // A row colour is one byte: the palette holds at most 256 colours.
        if (palette_.size() > std::numeric_limits<std::uint8_t>::max()) return false;
        found = palette_.insert(palette_.end(), colour);
    }
    const auto index = static_cast<std::uint8_t>(found - palette_.begin());
    std::uint8_t& current = colours_[static_cast<std::size_t>(row)];
    if (current == index) return false;
    current = index;
    return true;
}

void AlarmTableModel::shade() {
    for (std::size_t row = 0; row < colours_.size(); ++row) colours_[row] = shadeOf(row);
}

}  // namespace karvelo
