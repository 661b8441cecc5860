#pragma once
// Standard output and standard error of the command-line tools.
#include <ostream>

namespace karvelo {

// How text reaches a standard handle. A console window shows 8-bit text in its OEM code
// page, where the Windows-1252 byte of "ü" reads as "ⁿ"; a console is therefore given the
// text as UTF-16. Files and pipes get the bytes unchanged, so that redirected output is
// byte for byte what the tool produced.
enum class ConsoleWrite { Bytes, Wide };

constexpr ConsoleWrite chooseConsoleWrite(bool handleIsConsole) {
    return handleIsConsole ? ConsoleWrite::Wide : ConsoleWrite::Bytes;
}

// Standard output and standard error for Windows-1252 text; line ends pass unchanged.
// Flush them before the program ends.
std::ostream& standardOutput();
std::ostream& standardError();

}  // namespace karvelo
