/*
 * Checks the context against in-memory fakes: the start-up values derived from the fake shell, and
 * that an option written during the run survives the save at the end.
 */
#include "viewer/app/viewer_context.hpp"

#include <gtest/gtest.h>

#include "common/install_record.hpp"
#include "common/testing/fake_shell.hpp"
#include "common/testing/fixed_clock.hpp"
#include "common/testing/memory_file_system.hpp"
#include "common/testing/memory_key_value_store.hpp"
#include "common/testing/scripted_message_boxes.hpp"

namespace karvelo {
namespace {

// Each call makes fresh fakes, so no state leaks between contexts. The folder the shell reports as
// temporary is also created in the memory file system.
ViewerPorts fakePorts() {
    auto shell = std::make_unique<testing::FakeShell>();
    shell->moduleFile = "C:\\Programme\\Karvelo\\karvelo.exe";
    shell->tempFolder = "C:\\Temp\\";
    shell->pixelsPerInch = 120;
    auto files = std::make_unique<testing::MemoryFileSystem>();
    files->addFolder("C:\\Temp\\");
    return {std::make_unique<testing::MemoryKeyValueStore>(), std::move(shell), std::move(files),
            std::make_unique<testing::FixedClock>(),
            std::make_unique<testing::ScriptedMessageBoxes>()};
}

TEST(ViewerContext, StartupValuesComeFromTheShell) {
    ViewerContext context(fakePorts());
    context.computeStartupValues(1024, 768);
    // The module path splits at its last backslash: the folder keeps the trailing separator, and
    // the file name is the remainder.
    EXPECT_EQ(context.values.programFolder, "C:\\Programme\\Karvelo\\");
    EXPECT_EQ(context.values.programFile, "karvelo.exe");
    EXPECT_EQ(context.values.tempFolder, "C:\\Temp\\");
    EXPECT_EQ(context.values.dpi, 120);
    // At 120 pixels per inch, `makeStartupValues` gives a base font size of 6.
    EXPECT_EQ(context.values.baseFontSize, 6);
}

// An option switched during the run (the update's automatic query) is what the save at the
// end of the run leaves in the registry, in either direction.
TEST(ViewerContext, AnOptionWrittenDuringTheRunSurvivesTheSaveAtTheEnd) {
    constexpr std::size_t kSwitch = ViewerSettings::kUpdateScheduleFlag;
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "switched on" : "switched off");
        ViewerContext context(fakePorts());
        context.computeStartupValues(1024, 768);
        RegistryHelper& registry = context.registry;
        // The program key must exist before the numbers below can be written under it.
        ASSERT_EQ(registry.RegistryCreateKey(kCurrentUser, record::kProgramKey), 1);
        // Saved before, switch in the opposite state, and a flag of another word.
        const std::int32_t before = on ? 0b100 : 0b101;
        registry.RegistryWriteNumber(kCurrentUser, record::kProgramKey, "Options0", before);
        registry.RegistryWriteNumber(kCurrentUser, record::kProgramKey, "Options3", 5);
        context.loadSettings();

        // `writeOption` must already have changed the registry, before any save.
        ASSERT_TRUE(context.writeOption(0, kSwitch, on));
        EXPECT_EQ(registry.RegistryReadNumber(kCurrentUser, record::kProgramKey, "Options0"),
                  on ? 0b101 : 0b100);

        // The whole-settings save must leave Options0 as `writeOption` set it, and must rewrite
        // Options3 with the 5 read at load.
        ASSERT_TRUE(context.saveSettings(WindowPlacement{10, 20, 800, 600}));
        EXPECT_EQ(registry.RegistryReadNumber(kCurrentUser, record::kProgramKey, "Options0"),
                  on ? 0b101 : 0b100);
        EXPECT_EQ(registry.RegistryReadNumber(kCurrentUser, record::kProgramKey, "Options3"), 5);
    }
}

}  // namespace
}  // namespace karvelo
