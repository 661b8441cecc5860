#include "viewer/core/search_rules.hpp"

#include <array>

#include "common/text.hpp"

namespace karvelo {

SearchPattern::SearchPattern(std::string_view text, bool ignoreCase)
    : text_(ignoreCase ? upperAnsi(text) : std::string(text)), ignoreCase_(ignoreCase) {}

namespace {

// Every byte upper-cased, looked up instead of computed for each byte of each row.
constexpr auto kUpper = [] {
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = static_cast<unsigned char>(upperAnsi(static_cast<char>(b)));
    return table;
}();

}  // namespace

bool SearchPattern::foundIn(std::string_view haystack) const {
    if (!ignoreCase_) return haystack.find(text_) != std::string_view::npos;
    // text_ is already upper case, so only the haystack's side needs converting.
    const std::size_t n = text_.size();
    if (n == 0) return true;
    if (haystack.size() < n) return false;
    const auto* h = reinterpret_cast<const unsigned char*>(haystack.data());
    const auto* p = reinterpret_cast<const unsigned char*>(text_.data());
    const std::size_t last = haystack.size() - n;
    for (std::size_t i = 0; i <= last; ++i) {
        if (kUpper[h[i]] != p[0]) continue;
        std::size_t k = 1;
        while (k < n && kUpper[h[i + k]] == p[k]) ++k;
        if (k == n) return true;
    }
    return false;
}

bool rowMatches(const SearchPattern& pattern, std::string_view alarmNo,
                std::string_view alarmText) {
    return pattern.foundIn(alarmNo) || pattern.foundIn(alarmText);
}

}  // namespace karvelo
