/*
 * Starts a program and then polls it from the test's thread, every 50 ms checking whether it has
 * ended and looking for a visible "#32770" window of that process. It reads each such window's
 * caption and text and posts a button press to it. findMessageBox rests on findWindowOfClass,
 * which walks the top-level windows with visit and a Search record.
 */
#include "common/testing/win32/process_driver.hpp"

namespace karvelo::testing {
namespace {

// The static control that holds a message box's text.
constexpr int kMessageTextId = 0xFFFF;

struct Search {
    DWORD processId;
    const char* className;
    HWND found = nullptr;
};

// Matches a top-level window that is visible, belongs to the process and has exactly this class;
// returning FALSE ends EnumWindows early, so found holds the first match.
BOOL CALLBACK visit(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char cls[64] = {};
    GetClassNameA(window, cls, sizeof cls);
    if (owner == search->processId && IsWindowVisible(window) &&
        std::string(cls) == search->className) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Text past 4095 characters is cut by the fixed buffer.
std::string windowText(HWND window) {
    char text[4096] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

}  // namespace

HWND findWindowOfClass(DWORD processId, const char* className) {
    Search search{processId, className};
    EnumWindows(visit, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::optional<HWND> findMessageBox(DWORD processId) {
    const HWND box = findWindowOfClass(processId, "#32770");
    if (!box) return std::nullopt;
    return box;
}

SeenBox readMessageBox(HWND box) {
    const HWND textControl = GetDlgItem(box, kMessageTextId);
    return {windowText(box), textControl ? windowText(textControl) : std::string()};
}

void pressButton(HWND box, int buttonId) {
    // Posted rather than sent, so the test thread never waits while the box handles the press.
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), 0);
}

std::optional<StartedProgram> startProgram(std::string commandLine,
                                           const std::string& workingFolder) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // CreateProcessA takes the command line as a non-const buffer, hence the copy by value;
    // handles are not inherited.
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        workingFolder.empty() ? nullptr : workingFolder.c_str(), &startup, &info)) {
        return std::nullopt;
    }
    return StartedProgram{win32::KernelHandle(info.hProcess), win32::KernelHandle(info.hThread),
                          info.dwProcessId};
}

ProgramRun runAndAnswer(const std::string& commandLine, const std::string& workingFolder,
                        std::deque<int> answers, DWORD limitMs) {
    ProgramRun run;
    const std::optional<StartedProgram> program = startProgram(commandLine, workingFolder);
    if (!program) return run;
    run.started = true;
    const DWORD start = GetTickCount();
    HWND answered = nullptr;
    // Unsigned subtraction keeps the elapsed time right across a GetTickCount wrap.
    while (GetTickCount() - start < limitMs) {
        if (WaitForSingleObject(program->process.get(), 50) == WAIT_OBJECT_0) {
            run.ended = true;
            break;
        }
        const auto box = findMessageBox(program->id);
        // A box just answered may take a moment to go; it is not a new one.
        if (!box || (*box == answered && IsWindow(answered))) continue;
        Sleep(100);  // let the box finish drawing its controls
        run.boxes.push_back(readMessageBox(*box));
        // Answers run out into IDOK: with answers {IDYES} and three boxes, the presses are IDYES,
        // IDOK, IDOK.
        int answer = IDOK;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        pressButton(*box, answer);
        answered = *box;
    }
    if (!run.ended) {
        // exitCode then reads 99 for a program killed at the limit, once the wait of up to 5 s has
        // seen it go.
        TerminateProcess(program->process.get(), 99);
        WaitForSingleObject(program->process.get(), 5000);
    }
    GetExitCodeProcess(program->process.get(), &run.exitCode);
    return run;
}

}  // namespace karvelo::testing
