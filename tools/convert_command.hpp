#pragma once
// The command-line converter: alarm logs in, converted text files out.
#include <functional>
#include <ostream>
#include <span>
#include <string_view>

#include "common/clock.hpp"
#include "common/file_system.hpp"

namespace karvelo {

// Exit codes of the converter.
inline constexpr int kExitOk = 0;
inline constexpr int kExitSomeFailed = 1;
inline constexpr int kExitUsage = 2;
// Ended by an interrupt (Ctrl+C, SIGTERM, the console closed), as a shell reports it.
inline constexpr int kExitInterrupted = 130;

inline constexpr std::string_view kMsgInterrupted = "Umwandlung abgebrochen.";

inline constexpr std::string_view kMsgOutOfMemory =
    "Nicht gen\xFC"
    "gend Arbeitsspeicher.";

// Runs `karvelo-convert` with its arguments (without the program name). Converted text
// goes to files or, with --stdout, to `out`; messages go to `err`. `interrupted` is asked
// before every chunk read: once it says true, the file being converted is left unwritten
// (no target, no temporary file) and the run ends with kExitInterrupted.
int runConvert(std::span<const std::string_view> args, FileSystem& files, Clock& clock,
               std::ostream& out, std::ostream& err, std::function<bool()> interrupted = {});

}  // namespace karvelo
