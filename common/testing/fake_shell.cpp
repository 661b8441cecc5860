/*
 * Implements the fake shell's calls as reads and writes of its public members, so a test sets the
 * state beforehand and inspects what was recorded afterwards.
 */
#include "common/testing/fake_shell.hpp"

#include <numeric>

namespace karvelo::testing {

// Every special folder starts filled, so the folder helpers succeed unless a test removes one.
FakeShell::FakeShell() {
    folders[SpecialFolder::CommonPrograms] =
        "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs";
    folders[SpecialFolder::UserPrograms] = "C:\\users\\Techniker\\Start Menu\\Programs";
    folders[SpecialFolder::CommonDesktop] = "C:\\users\\Public\\Desktop";
    folders[SpecialFolder::UserDesktop] = "C:\\users\\Techniker\\Desktop";
    folders[SpecialFolder::ProgramFiles] = "C:\\Program Files";
    folders[SpecialFolder::Personal] = "C:\\users\\Techniker\\Documents";
}

std::uint32_t FakeShell::sleptMilliseconds() const {
    // Total of all requested sleeps, summed as 32-bit unsigned values.
    return std::accumulate(sleeps.begin(), sleeps.end(), 0u);
}

std::optional<std::string> FakeShell::specialFolderPath(SpecialFolder folder) {
    const auto it = folders.find(folder);
    // A missing key and a stored nullopt both mean the shell has no such folder.
    return it == folders.end() ? std::nullopt : it->second;
}

bool FakeShell::saveShellLink(const ShellLink& link) {
    if (!linkObjectAvailable) return false;
    // A failed write leaves savedLinks unchanged, just like a refused link object.
    if (linkFiles && !linkFiles->writeFile(link.linkFile, "LNK:" + link.target)) return false;
    savedLinks.push_back(link);
    return true;
}

bool FakeShell::mutexExists(std::string_view name) {
    return mutexes.count(std::string(name)) != 0;
}

void FakeShell::holdMutex(std::string_view name) {
    mutexes.insert(std::string(name));
}

bool FakeShell::terminateProcess(std::uint32_t processId, std::uint32_t) {
    // The exit code is ignored and the call always succeeds.
    terminated.push_back(processId);
    return true;
}

bool FakeShell::startProcess(std::string_view program, std::string_view arguments,
                             std::string_view workingFolder) {
    // Recorded before the outcome is known, so failed starts appear too.
    started.push_back({std::string(program), std::string(arguments), std::string(workingFolder)});
    return startSucceeds;
}

}  // namespace karvelo::testing
