/*
 * Tests the settings functions against in-memory registry stores, an in-memory file system and
 * scripted message boxes, all supplied by the ViewerWorld fixture. Each test creates the program
 * key under the current user or deliberately leaves it out, seeds values with put, runs
 * loadSettings or saveSettings, and reads back what was stored with stored. Positions are checked
 * for centring and for negative values raised to 0. Option words are checked bit for bit,
 * including words with bit 31 set. Two failing stores, one refusing a single named value and one
 * denying all writes, show that saveSettings reports any failed write with one warning box.
 */
#include "viewer/app/settings.hpp"

#include <gtest/gtest.h>

#include <map>

#include "common/install_record.hpp"
#include "common/testing/memory_key_value_store.hpp"
#include "common/testing/scripted_message_boxes.hpp"
#include "viewer/app/testing/viewer_world.hpp"

namespace karvelo {
namespace {

// Ends in a backslash because saveSettings joins the folder and the tips file name with no
// separator; SetUp registers this folder so files can be put into and deleted from it.
constexpr std::string_view kTemp = "C:\\Temp\\";

// One key holding values by name, in which writes of one chosen value fail: shows whether
// a failed write before the last one is noticed.
class OneValueFailingStore final : public KeyValueStore {
  public:
    // The name compared against every setValue call; writes of all other names succeed and land in
    // values.
    explicit OneValueFailingStore(std::string failing) : failing_(std::move(failing)) {}
    // Stored values by name, each with its type and raw bytes; queryValue and readValue look them
    // up here, so a freshly built store reads every value as missing.
    std::map<std::string, ValueData> values;
    bool deleteKey(std::uint32_t, std::string_view) override { return false; }

  protected:
    // Every open and create succeeds with the same handle 1, so the key always seems to exist and
    // setValue is the only place this store can fail.
    std::optional<Handle> openHandle(std::uint32_t, std::string_view, KeyAccess) override {
        return 1;
    }
    std::optional<Handle> createHandle(std::uint32_t, std::string_view) override { return 1; }
    void closeHandle(Handle) override {}
    std::optional<ValueInfo> queryValue(Handle, std::string_view name) override {
        const auto it = values.find(std::string(name));
        if (it == values.end()) return std::nullopt;
        return ValueInfo{it->second.type, it->second.bytes.size()};
    }
    std::optional<ValueData> readValue(Handle, std::string_view name,
                                       std::size_t maxSize) override {
        const auto it = values.find(std::string(name));
        // A value larger than maxSize is reported like a missing one.
        if (it == values.end() || it->second.bytes.size() > maxSize) return std::nullopt;
        return it->second;
    }
    bool setValue(Handle, std::string_view name, std::uint32_t type,
                  std::string_view bytes) override {
        // Refuses only the chosen name and leaves its entry untouched, so the writes before and
        // after it in the same save still succeed.
        if (name == failing_) return false;
        values[std::string(name)] = {type, std::string(bytes)};
        return true;
    }
    bool deleteValue(Handle, std::string_view name) override {
        return values.erase(std::string(name)) > 0;
    }

  private:
    std::string failing_;
};

// Besides the ViewerWorld members used by name (registry, store, files, messages, boxes, error),
// the fixture adds helpers that seed and read the program key under the current user.
class SettingsTest : public ::testing::Test, public testing::ViewerWorld {
  protected:
    void SetUp() override { files.addFolder(kTemp); }
    void createKey() {
        // A failing ASSERT inside this void helper returns only from the helper, not from the test
        // that called it.
        ASSERT_EQ(registry.RegistryCreateKey(kCurrentUser, record::kProgramKey), 1);
    }
    void put(std::string_view name, std::int32_t value) {
        ASSERT_EQ(registry.RegistryWriteNumber(kCurrentUser, record::kProgramKey, name, value), 1);
    }
    std::int32_t stored(std::string_view name) {
        const std::int32_t value =
            registry.RegistryReadNumber(kCurrentUser, record::kProgramKey, name);
        // An empty last error is expected, so a missing or wrongly typed value fails the test
        // instead of passing silently with whatever number the read returns.
        EXPECT_EQ(registry.HelperLastError(), "") << name;
        return value;
    }
    // Always passes kTemp as the temporary folder, the one registered in SetUp.
    bool save(ViewerSettings& settings, const WindowPlacement& window) {
        return saveSettings(registry, messages, settings, window, files, kTemp);
    }
};

// The key exists but holds no values, so every read fails and the defaults apply. Worked cases:
// 1024x768 gives top 384-300=84 and left 512-400=112; 799x599 gives integer halves 299 and 399, so
// -1 and -1, both raised to 0; 640x1000 gives top 500-300=200 and left 320-400=-80, raised to 0.
// Every option word reads as 0, so all flags are clear.
TEST_F(SettingsTest, FirstStartCentresTheDefaultWindowButNeverOffScreen) {
    createKey();
    struct Case {
        int desktopWidth, desktopHeight;
        int top, left;
    } cases[] = {
        {1024, 768, 84, 112}, {1920, 1080, 240, 560}, {800, 600, 0, 0},
        {799, 599, 0, 0},  // halves of -1 would put the frame just off the screen
        {640, 1000, 200, 0},
    };
    for (const auto& c : cases) {
        const ViewerSettings s = loadSettings(registry, c.desktopWidth, c.desktopHeight);
        EXPECT_EQ(s.placement, (WindowPlacement{c.top, c.left, 800, 600}))
            << c.desktopWidth << "x" << c.desktopHeight;
        for (const auto& word : s.options) EXPECT_TRUE(word.none());
    }
}

TEST_F(SettingsTest, FirstStartIsMarkedAndSavedTogetherWithTheSavedFlag) {
    createKey();
    ViewerSettings s = loadSettings(registry, 1024, 768);
    markStartBeforeFirstSave(s);
    EXPECT_TRUE(s.options[0][1]);

    ASSERT_TRUE(save(s, s.placement));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(stored("_TopWin0"), 84);
    EXPECT_EQ(stored("_LeftWin0"), 112);
    EXPECT_EQ(stored("_WidthWin0"), 800);
    EXPECT_EQ(stored("_HeightWin0"), 600);
    // 0b110 holds flag 1 from markStartBeforeFirstSave and flag 2, which saveSettings sets before
    // writing the words.
    EXPECT_EQ(stored("Options0"), 0b110);

    // A later start finds flag 2 and leaves a clear flag 1 alone.
    put("Options0", 0b100);
    ViewerSettings later = loadSettings(registry, 1024, 768);
    markStartBeforeFirstSave(later);
    EXPECT_FALSE(later.options[0][1]);
    EXPECT_TRUE(later.options[0][2]);
}

// Width and height are stored once; each case overwrites only top and left, and loadSettings
// clamps negative values to 0 while reading.
TEST_F(SettingsTest, StoredPositionsAreReadAndNegativeOnesRaisedToZero) {
    struct Case {
        std::int32_t top, left;
        int expectedTop, expectedLeft;
    } cases[] = {
        {10, 20, 10, 20},
        {-5, 30, 0, 30},
        {40, -1, 40, 0},
        {-300, -400, 0, 0},
    };
    createKey();
    put("_WidthWin0", 1000);
    put("_HeightWin0", 700);
    for (const auto& c : cases) {
        put("_TopWin0", c.top);
        put("_LeftWin0", c.left);
        const ViewerSettings s = loadSettings(registry, 1024, 768);
        EXPECT_EQ(s.placement, (WindowPlacement{c.expectedTop, c.expectedLeft, 1000, 700}))
            << c.top << "," << c.left;
    }
}

// A text value under a number's name makes the helper report an error on the numeric read, so top
// falls back to the 1024x768 default of 84 while the number stored for left loads normally.
TEST_F(SettingsTest, AValueOfTheWrongTypeCountsAsAbsent) {
    createKey();
    ASSERT_EQ(registry.RegistryWriteText(kCurrentUser, record::kProgramKey, "_TopWin0", "50"), 1);
    put("_LeftWin0", 7);
    const ViewerSettings s = loadSettings(registry, 1024, 768);
    EXPECT_EQ(s.placement.top, 84);
    EXPECT_EQ(s.placement.left, 7);
}

// saveSettings raises the negative top and left to 0 before writing and also keeps the raised
// values in settings.placement; width and height pass through unchanged.
TEST_F(SettingsTest, SaveStoresAWindowDraggedOffTheTopLeftAtZero) {
    createKey();
    ViewerSettings s = loadSettings(registry, 1024, 768);
    ASSERT_TRUE(save(s, {-5, -120, 900, 650}));
    EXPECT_EQ(stored("_TopWin0"), 0);
    EXPECT_EQ(stored("_LeftWin0"), 0);
    EXPECT_EQ(stored("_WidthWin0"), 900);
    EXPECT_EQ(stored("_HeightWin0"), 650);
    EXPECT_EQ(s.placement, (WindowPlacement{0, 0, 900, 650}));
}

// 0x80000000 and 0xFFFFFFFF are negative as int32, so they check that the unsigned conversions on
// load and save keep the same 32 bits. Word 0 gains flag 2 (0x4) at the save, so 0x80000001 is
// stored back as 0x80000005.
TEST_F(SettingsTest, OptionWordsRoundTripBitForBit) {
    struct Case {
        std::size_t word;
        std::uint32_t value;
        std::uint32_t savedValue;  // Options0 gains flag 2 at every save
    } cases[] = {
        {3, 5, 5},
        {7, 0x80000000u, 0x80000000u},
        {1, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {5, 0x7FFFFFFFu, 0x7FFFFFFFu},
        {0, 0x80000001u, 0x80000005u},
    };
    for (const auto& c : cases) {
        // A fresh store per case keeps words written by an earlier case from leaking into this
        // one.
        testing::MemoryKeyValueStore fresh;
        RegistryHelper reg(fresh, error);
        ASSERT_EQ(reg.RegistryCreateKey(kCurrentUser, record::kProgramKey), 1);
        const std::string name = "Options" + std::to_string(c.word);
        ASSERT_EQ(reg.RegistryWriteNumber(kCurrentUser, record::kProgramKey, name,
                                          static_cast<std::int32_t>(c.value)),
                  1);

        ViewerSettings s = loadSettings(reg, 1024, 768);
        EXPECT_EQ(s.options[c.word].to_ulong(), c.value) << name;
        ASSERT_TRUE(saveSettings(reg, messages, s, s.placement, files, kTemp)) << name;
        EXPECT_EQ(static_cast<std::uint32_t>(
                      reg.RegistryReadNumber(kCurrentUser, record::kProgramKey, name)),
                  c.savedValue)
            << name;
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SettingsTest, FlagsAreNumberedFromTheLeastSignificantBit) {
    createKey();
    // 5 is 0b101, so flags 0 and 2 are set and flag 1 is clear, two flags in all.
    put("Options3", 5);
    const ViewerSettings s = loadSettings(registry, 1024, 768);
    EXPECT_TRUE(s.options[3][0]);
    EXPECT_FALSE(s.options[3][1]);
    EXPECT_TRUE(s.options[3][2]);
    EXPECT_EQ(s.options[3].count(), 2u);
}

// No createKey here, so the settings key is missing. The tips file is removed anyway because
// saveSettings deletes it before checking the key, and the key is still absent afterwards, so a
// refused save creates nothing.
TEST_F(SettingsTest, SaveWithoutTheSettingsKeyWarnsAndWritesNothing) {
    files.putFile("C:\\Temp\\karvelotipps.txt", "tips");
    ViewerSettings s = loadSettings(registry, 1024, 768);
    EXPECT_FALSE(save(s, {10, 10, 800, 600}));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Das Programm ist nicht initialisiert.");
    EXPECT_EQ(boxes.shown[0].caption, "INFORMATION");
    EXPECT_EQ(boxes.shown[0].flags, mb::kIconExclamation | mb::kTopmost);
    EXPECT_EQ(registry.RegistryKeyExists(kCurrentUser, record::kProgramKey), 0);
    EXPECT_FALSE(files.fileExists("C:\\Temp\\karvelotipps.txt"));
}

// The empty name selects a MemoryKeyValueStore whose key denies writes; each other name selects
// OneValueFailingStore refusing just that value, covering the first value written (_TopWin0), the
// first option word, a middle word and the last word written. Every iteration gets its own boxes
// and messages so exactly one warning is counted per case.
TEST_F(SettingsTest, AFailedWriteIsReportedNotTakenForSuccess) {
    // A read-only key fails every write; a single failing value anywhere must fail the save
    // too, not only one that happens to be written last.
    for (const std::string failing : {"", "_TopWin0", "Options0", "Options6", "Options7"}) {
        testing::ScriptedMessageBoxes shownBoxes;
        ViewerMessages msgs(shownBoxes);
        testing::MemoryKeyValueStore readOnly;
        OneValueFailingStore oneFailing(failing);
        KeyValueStore* target = &oneFailing;
        if (failing.empty()) {
            // The key is created through a temporary helper before writes are denied, so the
            // key-exists check passes and the failure comes from the writes themselves.
            RegistryHelper(readOnly, error).RegistryCreateKey(kCurrentUser, record::kProgramKey);
            ASSERT_TRUE(readOnly.denyWrites(kCurrentUser, record::kProgramKey));
            target = &readOnly;
        }
        RegistryHelper reg(*target, error);
        ViewerSettings s = loadSettings(reg, 1024, 768);
        EXPECT_FALSE(saveSettings(reg, msgs, s, s.placement, files, kTemp)) << failing;
        ASSERT_EQ(shownBoxes.shown.size(), 1u) << failing;
        EXPECT_EQ(shownBoxes.shown[0].text, "Einstellungen nicht oder Fehlerhaft gespeichert");
        EXPECT_EQ(shownBoxes.shown[0].flags, mb::kIconExclamation | mb::kTopmost);
    }
}

TEST_F(SettingsTest, SaveDeletesOnlyTheTipsFile) {
    createKey();
    files.putFile("C:\\Temp\\karvelotipps.txt", "tips");
    files.putFile("C:\\Temp\\KarveloUnInst.exe", "MZ");
    ViewerSettings s = loadSettings(registry, 1024, 768);
    ASSERT_TRUE(save(s, s.placement));
    EXPECT_FALSE(files.fileExists("C:\\Temp\\karvelotipps.txt"));
    EXPECT_TRUE(files.fileExists("C:\\Temp\\KarveloUnInst.exe"));
    // Zero open keys after load and save means every handle these functions opened was closed
    // again.
    EXPECT_EQ(store.openKeyCount(), 0u);
}

}  // namespace
}  // namespace karvelo
