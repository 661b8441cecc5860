#include <exception>
#include <iostream>
#include <new>
#include <string_view>
#include <vector>

#include "tools/console_output.hpp"
#include "tools/convert_command.hpp"
#include "tools/interrupt.hpp"

int main(int argc, char** argv) {
    karvelo::catchInterrupts();
    std::ios::sync_with_stdio(false);
    std::ostream& out = karvelo::standardOutput();
    std::ostream& err = karvelo::standardError();
    int rc = karvelo::kExitSomeFailed;
    // Each file's own failures are reported by runConvert; what escapes it (memory for
    // the arguments or the streams themselves) ends the program with a message, not an abort.
    try {
        const std::vector<std::string_view> args(argv + 1, argv + argc);
        auto files = karvelo::makeSystemFileSystem();
        auto clock = karvelo::makeSystemClock();
        rc = karvelo::runConvert(args, *files, *clock, out, err, karvelo::interrupted);
    } catch (const std::bad_alloc&) {
        err << "karvelo-convert: " << karvelo::kMsgOutOfMemory << '\n';
    } catch (const std::exception& e) {
        err << "karvelo-convert: " << e.what() << '\n';
    }
    out.flush();
    err.flush();
    if (rc == karvelo::kExitInterrupted) karvelo::endAsInterrupted();
    return rc;
}
