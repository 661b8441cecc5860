/*
 * Turns each "\r" that is not already followed by "\n" into "\r\n", leaving existing pairs
 * unchanged.
 */
#include "setup/win32/setup_windows_kit_win32.hpp"

namespace karvelo::setup {

std::string fieldLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // Example: "a\rb\r" gives "a\r\nb\r\n", while "a\r\nb" stays "a\r\nb".
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) out += '\n';
    }
    return out;
}

}  // namespace karvelo::setup
