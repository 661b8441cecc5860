#pragma once
// Small text helpers on Windows-1252 byte strings.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace karvelo {

// Removes leading and trailing space characters; tabs and other blanks stay.
std::string_view trimSpaces(std::string_view text);

// Pads `text` on the left with `fill` to `width` characters; a longer text keeps its
// first `width` characters.
std::string alignRight(std::string_view text, std::size_t width, char fill);

// Upper-cases with the Windows ANSI (code page 1252) rules: a-z and the accented
// lower-case letters (š œ ž ÿ included) map to their capitals; ß and µ stay.
constexpr char upperAnsi(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
    // à..þ map to À..Þ, except ÷ (0xF7), which has no capital.
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 32);
    // š, œ, ž and their capitals Š, Œ, Ž sit 16 apart; ÿ maps to Ÿ.
    if (u == 0x9A || u == 0x9C || u == 0x9E) return static_cast<char>(u - 16);
    if (u == 0xFF) return static_cast<char>(0x9F);
    return c;
}
std::string upperAnsi(std::string_view text);

// The run of ASCII digits at the start of a text, read as a number.
struct Digits {
    std::uint64_t value = 0;  // held at the limit asked for: a larger run reads as the limit
    std::size_t count = 0;    // digits read; 0 when the text does not start with one
};

// Reads at most `maxDigits` digits from the start of `text`, stopping at the first other
// character. The value never passes `limit`, so no run of digits overflows.
Digits readDigits(std::string_view text,
                  std::uint64_t limit = std::numeric_limits<std::uint64_t>::max(),
                  std::size_t maxDigits = std::string_view::npos);

// Folder part of a path: everything up to and including the last '\' or '/'.
std::string_view folderPart(std::string_view path);
// File-name part of a path: everything after the last '\' or '/'.
std::string_view fileNamePart(std::string_view path);
// Extension: the text after the last dot of the file-name part, empty when there is none.
std::string_view extensionPart(std::string_view path);

}  // namespace karvelo
