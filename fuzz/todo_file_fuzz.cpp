// Arbitrary bytes read as a to-do list file. Whatever the reader takes from them, writing
// that list and reading it back must give the same entries, in ascending order of id
// (equal ids in their order), with line breaks inside fields written as blanks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "viewer/todo/todo_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using karvelo::ToDoEntry;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const karvelo::ToDoFile read = karvelo::parseToDoText(bytes);
    if (!read.versionText.empty() && read.versionText.find("TDL-V-") == std::string::npos) {
        __builtin_trap();
    }

    const karvelo::DateTime writtenOn{2012, 12, 27, 10, 53, 39};
    const std::string written = karvelo::toDoFileBytes(read.entries, writtenOn);
    const karvelo::ToDoFile again = karvelo::parseToDoText(written);
    if (again.versionText != karvelo::kFormatTag || again.formatVersion != 2) __builtin_trap();

    auto expected = read.entries;
    for (auto& e : expected) {
        for (auto* field : {&e.created, &e.done, &e.version, &e.text, &e.priority}) {
            std::replace(field->begin(), field->end(), '\r', ' ');
            std::replace(field->begin(), field->end(), '\n', ' ');
        }
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const ToDoEntry& a, const ToDoEntry& b) { return a.id < b.id; });
    if (again.entries != expected) __builtin_trap();
    // A list read back writes the very same bytes.
    if (karvelo::toDoFileBytes(again.entries, writtenOn) != written) __builtin_trap();
    return 0;
}
