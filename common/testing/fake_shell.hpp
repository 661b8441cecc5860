#pragma once
// An in-memory shell: folders, links, mutexes and the rest set and read by the test.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/file_system.hpp"
#include "common/shell.hpp"

namespace karvelo::testing {

class FakeShell final : public Shell {
  public:
    FakeShell();

    std::map<SpecialFolder, std::optional<std::string>> folders;
    std::vector<ShellLink> savedLinks;
    bool linkObjectAvailable = true;
    // When set, a saved link is also a file there, as with the real shell: it fails when the
    // file cannot be written (a missing folder, a file in use).
    FileSystem* linkFiles = nullptr;
    OsVersion version;
    std::set<std::string> mutexes;  // names held by any process
    int pixelsPerInch = 96;
    std::vector<std::uint32_t> terminated;
    std::vector<std::uint32_t> sleeps;
    std::uint32_t sleptMilliseconds() const;

    struct StartedProcess {
        std::string program;
        std::string arguments;
        std::string workingFolder;
        friend bool operator==(const StartedProcess&, const StartedProcess&) = default;
    };
    std::vector<StartedProcess> started;  // every start asked for, also the failed ones
    std::vector<std::string> opened;      // every document handed to the shell
    bool startSucceeds = true;
    std::string moduleFile = "C:\\Program Files\\Karvelo\\karvelo.exe";
    std::string tempFolder = "C:\\users\\Techniker\\Temp\\";

    std::optional<std::string> specialFolderPath(SpecialFolder folder) override;
    bool saveShellLink(const ShellLink& link) override;
    OsVersion osVersion() override { return version; }
    bool mutexExists(std::string_view name) override;
    void holdMutex(std::string_view name) override;
    int screenPixelsPerInch() override { return pixelsPerInch; }
    bool terminateProcess(std::uint32_t processId, std::uint32_t exitCode) override;
    void sleep(std::uint32_t milliseconds) override { sleeps.push_back(milliseconds); }
    bool startProcess(std::string_view program, std::string_view arguments,
                      std::string_view workingFolder) override;
    bool openWithShell(std::string_view document) override {
        opened.emplace_back(document);
        return startSucceeds;
    }
    std::string modulePath() override { return moduleFile; }
    std::string temporaryFolder() override { return tempFolder; }
};

}  // namespace karvelo::testing
