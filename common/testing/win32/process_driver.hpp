#pragma once
// Drives a real Windows program from a test: starts it, reads each message box it shows
// (caption and text), presses a button, and waits for the program to end.
#include <windows.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/win32/handles.hpp"

namespace karvelo::testing {

struct SeenBox {
    std::string caption;
    std::string text;
};

struct ProgramRun {
    bool started = false;
    bool ended = false;  // false when it was still running at the time limit (then killed)
    DWORD exitCode = 0;
    std::vector<SeenBox> boxes;
};

// A program a test started. When this goes, a program still running is ended, so that a
// failed test leaves nothing behind that the next one would meet; then its handles close.
struct StartedProgram {
    StartedProgram(win32::KernelHandle started, win32::KernelHandle mainThread, DWORD processId)
        : process(std::move(started)), thread(std::move(mainThread)), id(processId) {}
    StartedProgram(StartedProgram&&) = default;
    ~StartedProgram() {
        if (process && WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT) {
            TerminateProcess(process.get(), 99);
            WaitForSingleObject(process.get(), 5000);
        }
    }

    win32::KernelHandle process;
    win32::KernelHandle thread;
    DWORD id = 0;
};

// Starts `commandLine` in `workingFolder` (the test's own when empty); nullopt when it fails.
std::optional<StartedProgram> startProgram(std::string commandLine,
                                           const std::string& workingFolder);

// Starts `commandLine` in `workingFolder` and answers every message box it shows with the
// next of `answers` (IDOK when they run out) until the program ends or `limitMs` passes.
ProgramRun runAndAnswer(const std::string& commandLine, const std::string& workingFolder,
                        std::deque<int> answers, DWORD limitMs = 60000);

// The visible top-level window of that class of the process now; null when there is none.
HWND findWindowOfClass(DWORD processId, const char* className);
// The visible message box (dialog) of the process, if it shows one now.
std::optional<HWND> findMessageBox(DWORD processId);
SeenBox readMessageBox(HWND box);
void pressButton(HWND box, int buttonId);

}  // namespace karvelo::testing
