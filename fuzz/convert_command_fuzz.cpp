// The converter's command line against an in-memory file system and a fixed clock.
// Input: one argument per line up to the first empty line; the bytes after it are the
// alarm log C:\Logs\Alarmlog.com. Beside it lie a log too short, an unreadable log, an
// existing text file, a read-only target and an empty output folder.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/testing/fixed_clock.hpp"
#include "common/testing/memory_file_system.hpp"
#include "tools/convert_command.hpp"

namespace {

const std::pair<std::string_view, std::string_view> kLogs[] = {
    {"C:\\Logs\\kurz.com", "Kopf\r\nzwei\r\n"},
    {"C:\\Logs\\gesperrt.com", "Kopf\r\n2\r\n3\r\n4\r\n"},
    {"C:\\Fest\\Alarmlog.com", "Kopf\r\n2\r\n3\r\n4\r\n"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto blank = input.find("\n\n");
    const std::string_view argText = input.substr(0, blank);
    const std::string log(blank == std::string_view::npos ? std::string_view{}
                                                          : input.substr(blank + 2));
    std::vector<std::string_view> args;
    for (std::size_t pos = 0; pos < argText.size();) {
        const auto end = std::min(argText.find('\n', pos), argText.size());
        args.push_back(argText.substr(pos, end - pos));
        pos = end + 1;
    }

    karvelo::testing::MemoryFileSystem files;
    files.putFile("C:\\Logs\\Alarmlog.com", log);
    for (const auto& [path, bytes] : kLogs) files.putFile(path, bytes);
    files.makeUnreadable("C:\\Logs\\gesperrt.com");
    files.putFile("C:\\Logs\\Alarmlog.txt", "alt\r\n");
    files.putFile("C:\\Fest\\Alarmlog.txt", "fest\r\n");
    files.makeReadOnly("C:\\Fest\\Alarmlog.txt");
    files.addFolder("C:\\Out");
    karvelo::testing::FixedClock clock;
    std::ostringstream out, err;

    const int code = karvelo::runConvert(args, files, clock, out, err);

    if (code != karvelo::kExitOk && code != karvelo::kExitSomeFailed &&
        code != karvelo::kExitUsage) {
        __builtin_trap();
    }
    // A message when something failed; a successful run says only which targets it renamed
    // (a log named like one converted before in the same run). A wrong call shows how to call.
    const std::string messages = err.str();
    if (code != karvelo::kExitOk && messages.empty()) __builtin_trap();
    if (code == karvelo::kExitOk) {
        std::istringstream lines(messages);
        for (std::string line; std::getline(lines, line);) {
            if (!line.starts_with("karvelo-convert: ") ||
                line.find(" ist in diesem Aufruf schon vergeben, gespeichert als ") ==
                    std::string::npos) {
                __builtin_trap();
            }
        }
    }
    if (code == karvelo::kExitUsage &&
        messages.find("Aufruf: karvelo-convert") == std::string::npos) {
        __builtin_trap();
    }
    if (code == karvelo::kExitSomeFailed) {
        std::istringstream lines(messages);
        for (std::string line; std::getline(lines, line);) {
            if (!line.starts_with("karvelo-convert: ")) __builtin_trap();
        }
    }
    // The converter only writes text files: every log stays as it was.
    if (files.file("C:\\Logs\\Alarmlog.com") != log ||
        files.file("C:\\Fest\\Alarmlog.txt") != "fest\r\n") {
        __builtin_trap();
    }
    for (const auto& [path, bytes] : kLogs) {
        if (files.file(path) != bytes) __builtin_trap();
    }
    return 0;
}
