/*
 * Serves table cells either from kept file lines, cut into record parts through the RecordIndex,
 * or from ready records when setRecords was used. A non-empty records_ picks the second path.
 * Colours are kept apart as one palette index per row, and colours_.size() is the row count on
 * both paths. cell() caches the last row's parts and formats into mutable buffers, so it is cheap
 * for successive columns of one row. Concurrent readers must use alarmNoAndText instead.
 */
#include "viewer/app/alarm_table_model.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

namespace karvelo {
namespace {

enum : std::uint8_t { kWhiteIndex = 0, kMintIndex = 1 };

std::uint8_t shadeOf(std::size_t row) {
    // Row index 0 (running number 1) is mint and index 1 is white, giving the odd/even rule.
    return row % 2 == 0 ? kMintIndex : kWhiteIndex;
}

}  // namespace

const RecordParts& AlarmTableModel::partsOf(int row) const {
    // Reading another row overwrites parts_ and joined_, so a joined text returned earlier for a
    // different row goes stale.
    if (row != partsRow_) {
        parts_ = index_.parts(lines_, static_cast<std::size_t>(row), joined_);
        partsRow_ = row;
    }
    return parts_;
}

std::string_view AlarmTableModel::cell(int row, int column) const {
    if (column < 1 || column >= kAlarmColumnCount) return {};
    if (row < 0) return kAlarmColumnTitles[column];
    if (row >= rowCount()) return {};
    if (column == 1) {
        // 24 chars hold any int's digits. Row 0 prints as 1.
        const auto result = std::to_chars(number_, number_ + sizeof number_, row + 1);
        return std::string_view(number_, static_cast<std::size_t>(result.ptr - number_));
    }
    if (!records_.empty()) {
        const AlarmRecord& r = records_[static_cast<std::size_t>(row)];
        const std::string* texts[] = {&r.alarmNo, &r.come, &r.go, &r.clear, &r.text};
        // Indexed by column - 2: column 2 is alarmNo and column 6 is text.
        return *texts[column - 2];
    }
    const RecordParts& p = partsOf(row);
    switch (column) {
        case 2:
            return p.alarmNo;
        case 3:
            // Joined into come_, which stays valid until column 3 is read again. Column 4 uses go_
            // the same way.
            joinDateTime(come_, p.comeDate, p.comeTime);
            return come_;
        case 4:
            joinDateTime(go_, p.goDate, p.goTime);
            return go_;
        case 5:
            return p.clear;
        default:
            return p.text;
    }
}

std::pair<std::string_view, std::string_view> AlarmTableModel::alarmNoAndText(
    int row, std::string& joined) const {
    if (!records_.empty()) {
        const AlarmRecord& r = records_[static_cast<std::size_t>(row)];
        return {r.alarmNo, r.text};
    }
    // A local RecordParts and the caller's buffer keep this path free of the model's mutable
    // state.
    const RecordParts p = index_.parts(lines_, static_cast<std::size_t>(row), joined);
    return {p.alarmNo, p.text};
}

void AlarmTableModel::clear() {
    // Swapped with empty ones, so that the memory is really given back.
    lines_ = LineList();
    index_ = RecordIndex();
    std::vector<AlarmRecord>().swap(records_);
    std::vector<std::uint8_t>().swap(colours_);
    std::string().swap(joined_);
    // Without this reset, the cache could hand back a row of the old log.
    partsRow_ = -1;
}

void AlarmTableModel::load(LineList lines) {
    clear();
    try {
        // The index is built before lines_ takes over the lines. On any throw the model is cleared
        // again, so no partial index is left behind.
        index_ = RecordIndex(lines);
        colours_.resize(index_.size());
        shade();
        lines_ = std::move(lines);
    } catch (...) {
        clear();
        throw;
    }
}

void AlarmTableModel::setRecords(std::span<const AlarmRecord> records) {
    clear();
    try {
        records_.assign(records.begin(), records.end());
        colours_.resize(records.size());
        shade();
    } catch (...) {
        clear();
        throw;
    }
}

std::size_t AlarmTableModel::memoryBytes() const {
    std::size_t bytes =
        lines_.memoryBytes() + index_.memoryBytes() + colours_.capacity() + joined_.capacity();
    for (const AlarmRecord& r : records_) {
        for (const std::string* text : {&r.alarmNo, &r.come, &r.go, &r.clear, &r.text})
            bytes += text->capacity();
    }
    return bytes;
}

Colour AlarmTableModel::colour(int row) const {
    return row >= 0 && row < rowCount() ? palette_[colours_[static_cast<std::size_t>(row)]]
                                        : kWhite;
}

bool AlarmTableModel::setColour(int row, Colour colour) {
    if (row < 0 || row >= rowCount()) return false;
    // Example: the first colour that is not white, mint or red is appended at index 3.
    auto found = std::find(palette_.begin(), palette_.end(), colour);
    if (found == palette_.end()) {
        // A row colour is one byte: the palette holds at most 256 colours.
        if (palette_.size() > std::numeric_limits<std::uint8_t>::max()) return false;
        found = palette_.insert(palette_.end(), colour);
    }
    const auto index = static_cast<std::uint8_t>(found - palette_.begin());
    std::uint8_t& current = colours_[static_cast<std::size_t>(row)];
    // Returns false when the colour is unchanged, so a caller can tell whether anything changed.
    if (current == index) return false;
    current = index;
    return true;
}

void AlarmTableModel::shade() {
    for (std::size_t row = 0; row < colours_.size(); ++row) colours_[row] = shadeOf(row);
}

}  // namespace karvelo
