#include <windows.h>

#include <atomic>

#include "tools/interrupt.hpp"

namespace karvelo {
namespace {

std::atomic<DWORD> caught{0};
std::atomic<bool> anyCaught{false};

BOOL WINAPI note(DWORD event) {
    caught = event;
    anyCaught = true;
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
    // Closing the console, logging off and shutting down end the process once this handler
    // returns: wait here while the main thread removes its temporary file and exits.
    Sleep(4000);
    return TRUE;
}

}  // namespace

void catchInterrupts() {
    SetConsoleCtrlHandler(note, TRUE);
}

bool interrupted() {
    return anyCaught;
}

void endAsInterrupted() {
    // The exit code of a process ended by Ctrl+C.
    ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace karvelo
