#pragma once
// Test doubles of the setup program's own ports, and one world of fakes with a context.
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/resources.hpp"
#include "common/testing/platform_world.hpp"
#include "setup/dispatch.hpp"
#include "setup/install_progress.hpp"
#include "setup/payload_source.hpp"
#include "setup/setup_context.hpp"

namespace karvelo::setup::testing {

using StartedProcess = karvelo::testing::FakeShell::StartedProcess;

class MapPayloadSource final : public PayloadSource {
  public:
    std::map<int, std::string> payloads;
    std::optional<std::string_view> payload(int id) override {
        const auto it = payloads.find(id);
        if (it == payloads.end()) return std::nullopt;
        return std::string_view(it->second);
    }
};

// Records what the progress window would show, as "caption:", "status:", "overall:",
// "detail:" lines; the final question is answered from `answer`.
class RecordingProgress final : public InstallProgress {
  public:
    bool opens = true;
    int answer = 7;
    std::vector<std::string> shown;
    std::vector<std::string> questions;
    std::vector<int> details;

    bool open() override { return opens; }
    void setCaption(std::string_view c) override { shown.push_back("caption:" + std::string(c)); }
    void setStatus(std::string_view s) override { shown.push_back("status:" + std::string(s)); }
    void setOverall(int p) override { shown.push_back("overall:" + std::to_string(p)); }
    void setDetail(int p) override { details.push_back(p); }
    int askToStart(std::string_view text) override {
        questions.emplace_back(text);
        return answer;
    }
};

class ScriptedPathWindow final : public PathWindow {
  public:
    std::optional<PathChoice> choice;                // nothing: "Abbrechen"
    std::vector<std::pair<int, std::string>> calls;  // mode and start folder
    std::optional<PathChoice> choose(int mode, std::string_view startFolder) override {
        calls.emplace_back(mode, std::string(startFolder));
        return choice;
    }
};

// Every port the setup rules use, faked, with the context over them.
struct SetupWorld : karvelo::testing::PlatformWorld {
    int pictureDeletions = 0;
    SetupContext context{platform, [this] { ++pictureDeletions; }};

    // The setup program's payloads, small but with the sizes' divisibility of the real ones.
    MapPayloadSource payloads;
    RecordingProgress progress;

    SetupWorld() {
        payloads.payloads[resource::kUninstaller] = std::string(3943, 'U');
        payloads.payloads[resource::kViewer] = std::string(54476, 'V');
        payloads.payloads[resource::kHelp] = std::string(1475, 'H');
        files.addFolder("C:\\Program Files\\");
        shell.moduleFile = "C:\\users\\Techniker\\Downloads\\setup_karvelo.exe";
        files.addFolder(shell.tempFolder);
    }
};

}  // namespace karvelo::setup::testing
