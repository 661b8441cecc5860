/*
 * String helpers on byte strings; the path helpers split at the last '\' or '/', and extensionPart
 * builds on fileNamePart.
 */
#include "common/text.hpp"

namespace karvelo {

std::string_view trimSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    // An empty or all-space text gives an empty view; for "  a b  " first is 2 and last is 4,
    // giving "a b".
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

Digits readDigits(std::string_view text, std::uint64_t limit, std::size_t maxDigits) {
    Digits d;
    while (d.count < maxDigits && d.count < text.size() && text[d.count] >= '0' &&
           text[d.count] <= '9') {
        const auto digit = static_cast<std::uint64_t>(text[d.count] - '0');
        // Testing digit > limit first keeps limit - digit from wrapping below zero; after that,
        // value*10+digit exceeds limit exactly when value > (limit-digit)/10. With limit 1000 and
        // "123456", 100 then 3 gives 100 > 99, so the value holds at 1000 while count still
        // reaches 6.
        d.value = digit > limit || d.value > (limit - digit) / 10 ? limit : d.value * 10 + digit;
        ++d.count;
    }
    return d;
}

std::string alignRight(std::string_view text, std::size_t width, char fill) {
    if (text.size() >= width) return std::string(text.substr(0, width));
    std::string out(width - text.size(), fill);
    out.append(text);
    return out;
}

std::string upperAnsi(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = upperAnsi(c);
    return out;
}

std::string_view folderPart(std::string_view path) {
    const auto slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1);
}

std::string_view fileNamePart(std::string_view path) {
    const auto slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view extensionPart(std::string_view path) {
    const auto name = fileNamePart(path);
    // Searching only the file name keeps a dot in a folder, as in "C:\dir.d\noext", from giving an
    // extension.
    const auto dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

}  // namespace karvelo
