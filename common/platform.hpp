#pragma once
// The platform facilities a program's rules work through, passed explicitly: the real
// adapters in the programs, fakes in tests (common/testing/platform_world.hpp).
#include "common/clock.hpp"
#include "common/file_system.hpp"
#include "common/message_boxes.hpp"
#include "common/registry_helper.hpp"
#include "common/shell.hpp"
#include "common/shell_helpers.hpp"

namespace karvelo {

struct Platform {
    RegistryHelper& registry;
    ShellHelpers& shellHelpers;
    Shell& shell;
    FileSystem& files;
    Clock& clock;
    MessageBoxes& boxes;
};

}  // namespace karvelo
