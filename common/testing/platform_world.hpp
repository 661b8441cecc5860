#pragma once
// Every platform port faked, with the helpers over them and the Platform that hands them on.
#include <string>
#include <vector>

#include "common/helper_error.hpp"
#include "common/platform.hpp"
#include "common/testing/fake_shell.hpp"
#include "common/testing/fixed_clock.hpp"
#include "common/testing/memory_file_system.hpp"
#include "common/testing/memory_key_value_store.hpp"
#include "common/testing/scripted_message_boxes.hpp"

namespace karvelo::testing {

struct PlatformWorld {
    PlatformWorld() = default;
    PlatformWorld(const PlatformWorld&) = delete;
    PlatformWorld& operator=(const PlatformWorld&) = delete;

    MemoryKeyValueStore store;
    HelperError error;
    RegistryHelper registry{store, error};
    FakeShell shell;
    MemoryFileSystem files;
    FixedClock clock;
    ShellHelpers shellHelpers{shell, files, clock, error};
    ScriptedMessageBoxes boxes;
    Platform platform{registry, shellHelpers, shell, files, clock, boxes};

    // The boxes shown so far, as "caption|text".
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> out;
        for (const auto& b : boxes.shown) out.push_back(b.caption + "|" + b.text);
        return out;
    }
};

}  // namespace karvelo::testing
