#pragma once
// Interrupts of the converter (Ctrl+C, SIGTERM; on Windows the console's control events)
// are noted instead of ending the process on the spot, so that the conversion stops at its
// next chunk and its writer removes the temporary file before the process ends.
namespace karvelo {

// Installs the handlers; call once, early in main.
void catchInterrupts();
// True once an interrupt came.
bool interrupted();
// Ends the process the way the interrupt would have ended it (the signal's default action,
// or the exit code of a console control event), after the caller has cleaned up.
[[noreturn]] void endAsInterrupted();

}  // namespace karvelo
