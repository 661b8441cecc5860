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

// An alarm text at least this long is taken over from the parser instead of being copied
// into the arena, so that a log of one huge record is not held three times while it loads.
constexpr std::size_t kBigText = std::size_t{1} << 20;

enum : std::uint8_t { kWhiteIndex = 0, kMintIndex = 1 };

std::uint8_t shadeOf(std::size_t row) {
    return row % 2 == 0 ? kMintIndex : kWhiteIndex;
}

}  // namespace

std::string_view AlarmTableModel::cell(int row, int column) const {
    if (column < 1 || column >= kAlarmColumnCount) return {};
    if (row < 0) return kAlarmColumnTitles[column];
    if (row >= rowCount()) return {};
    if (column == 6 && !bigTexts_.empty()) {
        const auto found = std::lower_bound(bigTexts_.begin(), bigTexts_.end(), row,
                                            [](const BigText& t, int r) { return t.row < r; });
        if (found != bigTexts_.end() && found->row == row) return found->text;
    }
    if (column == 1) {
        const auto result = std::to_chars(number_, number_ + sizeof number_, row + 1);
        return std::string_view(number_, static_cast<std::size_t>(result.ptr - number_));
    }
    const std::size_t i =
        static_cast<std::size_t>(row) * kCellsPerRow + static_cast<std::size_t>(column - 2);
    return std::string_view(arena_).substr(offsets_[i], offsets_[i + 1] - offsets_[i]);
}

void AlarmTableModel::clear() {
    // Swapped with empty ones, so that the memory is really given back.
    std::string().swap(arena_);
    std::vector<std::uint32_t>().swap(offsets_);
    std::vector<std::uint8_t>().swap(colours_);
    std::vector<BigText>().swap(bigTexts_);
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

void AlarmTableModel::addCellEnd() {
    offsets_.push_back(static_cast<std::uint32_t>(arena_.size()));
}

void AlarmTableModel::load(LineList lines) {
    clear();
    try {
        // First pass: how many rows and text bytes, so that every buffer is allocated once.
        std::size_t rows = 0, bytes = 0;
        forEachRecord(lines, [&](const RecordParts& p) {
            ++rows;
            bytes += p.alarmNo.size() + p.comeDate.size() + p.comeTime.size() + p.goDate.size() +
                     p.goTime.size() + 2 * kDateTimeSeparator.size() + p.clear.size() +
                     (p.text.size() >= kBigText ? 0 : p.text.size());
        });
        reserve(rows, bytes);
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
            if (p.text.size() >= kBigText && p.joinedText) {
                // Moving keeps the buffer, so the trimmed text stays where the view says.
                const std::size_t lead =
                    static_cast<std::size_t>(p.text.data() - p.joinedText->data());
                const std::size_t size = p.text.size();
                std::string text = std::move(*p.joinedText);
                text.resize(lead + size);
                text.erase(0, lead);
                bigTexts_.push_back({static_cast<int>(row), std::move(text)});
            } else {
                arena_.append(p.text);
            }
            addCellEnd();
            colours_.push_back(shadeOf(row));
        });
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
            bytes +=
                r.alarmNo.size() + r.come.size() + r.go.size() + r.clear.size() + r.text.size();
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
    std::size_t bytes =
        arena_.capacity() + offsets_.capacity() * sizeof offsets_[0] + colours_.capacity();
    for (const BigText& t : bigTexts_) bytes += sizeof t + t.text.capacity();
    return bytes;
}

Colour AlarmTableModel::colour(int row) const {
    return row >= 0 && row < rowCount() ? palette_[colours_[static_cast<std::size_t>(row)]]
                                        : kWhite;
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
