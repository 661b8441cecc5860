// The viewer's settings through the real registry and a real main window under Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include "common/install_record.hpp"
#include "common/testing/memory_file_system.hpp"
#include "common/testing/scripted_message_boxes.hpp"
#include "viewer/app/settings.hpp"
#include "viewer/app/win32/main_window_win32.hpp"

namespace karvelo {
namespace {

// Each test runs against the real registry key, with its placement and option values deleted
// first, and saves from a real main window.
class RealSettings : public ::testing::Test {
  protected:
    // Deleting all twelve values makes every test start like a first start: four placement values
    // and Options0 to Options7.
    void SetUp() override {
        registry.RegistryCreateKey(kCurrentUser, record::kProgramKey);
        for (const char* name :
             {"_TopWin0", "_LeftWin0", "_WidthWin0", "_HeightWin0", "Options0", "Options1",
              "Options2", "Options3", "Options4", "Options5", "Options6", "Options7"}) {
            registry.RegistryDeleteValue(kCurrentUser, record::kProgramKey, name);
        }
        // saveSettings is given "C:\\Temp\\", which must exist in the memory file system.
        files.addFolder("C:\\Temp\\");
    }
    std::int32_t stored(std::string_view name) {
        return registry.RegistryReadNumber(kCurrentUser, record::kProgramKey, name);
    }
    // A real main window at the placement, then the settings saved from it.
    bool saveFromWindow(ViewerSettings& settings) {
        // The window is created at the settings' placement, and what is saved is
        // window.placement() read back from it.
        Win32MainWindow window;
        const auto& p = settings.placement;
        if (!window.create(GetModuleHandleA(nullptr), fonts, p.left, p.top, p.width, p.height,
                           false))
            return false;
        const bool saved =
            saveSettings(registry, messages, settings, window.placement(), files, "C:\\Temp\\");
        DestroyWindow(window.handle());
        return saved;
    }

    // The store reaches the system registry, so the values here persist beyond the test's objects.
    std::unique_ptr<KeyValueStore> store = makeSystemKeyValueStore();
    HelperError error;
    RegistryHelper registry{*store, error};
    testing::ScriptedMessageBoxes boxes;
    ViewerMessages messages{boxes};
    testing::MemoryFileSystem files;
    MainWindowFonts fonts = createViewerFonts(96);
};

TEST_F(RealSettings, FirstStartDefaultsAndFlagsRoundTrip) {
    ViewerSettings settings = loadSettings(registry, 1024, 768);
    // For an 800 by 600 window on a 1024 by 768 screen, 84 = (768 - 600) / 2 and 112 = (1024 -
    // 800) / 2, the numbers that centre it.
    EXPECT_EQ(settings.placement, (WindowPlacement{84, 112, 800, 600}));
    markStartBeforeFirstSave(settings);
    ASSERT_TRUE(saveFromWindow(settings));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(stored("_TopWin0"), 84);
    EXPECT_EQ(stored("_LeftWin0"), 112);
    EXPECT_EQ(stored("_WidthWin0"), 800);
    EXPECT_EQ(stored("_HeightWin0"), 600);
    // 6 is 2 + 4: bit 1 and bit 2 of the first option word.
    EXPECT_EQ(stored("Options0"), 6);  // flag 1 (first start before a save) and flag 2 (saved)

    // The next start keeps flag 1 as it is and does not set it again.
    ViewerSettings next = loadSettings(registry, 1024, 768);
    EXPECT_EQ(next.placement, (WindowPlacement{84, 112, 800, 600}));
    EXPECT_TRUE(next.options[0].test(1));
    EXPECT_TRUE(next.options[0].test(2));
}

TEST_F(RealSettings, NegativePositionsBecomeZeroAndOtherWordsStay) {
    registry.RegistryWriteNumber(kCurrentUser, record::kProgramKey, "_TopWin0", -20);
    registry.RegistryWriteNumber(kCurrentUser, record::kProgramKey, "_LeftWin0", -300);
    // Options3 is not a placement value; it must pass through loading and saving unchanged.
    registry.RegistryWriteNumber(kCurrentUser, record::kProgramKey, "Options3", 5);
    ViewerSettings settings = loadSettings(registry, 1024, 768);
    EXPECT_EQ(settings.placement.top, 0);
    EXPECT_EQ(settings.placement.left, 0);
    settings.placement.left = -50;  // a window dragged partly off the screen
    settings.placement.top = -10;
    // The window was placed at -50 and -10, yet 0 is stored for both.
    ASSERT_TRUE(saveFromWindow(settings));
    EXPECT_EQ(stored("_TopWin0"), 0);
    EXPECT_EQ(stored("_LeftWin0"), 0);
    EXPECT_EQ(stored("Options3"), 5);
}

}  // namespace
}  // namespace karvelo
