/*
 * Tests the start-up functions with plain values, an in-memory key-value store and scripted
 * message boxes. Table-driven cases cover splitting the module path and spotting development
 * builds, the dpi scale and base font size, the location check against the recorded folder, the
 * full location step with the development question and its answers, the start boxes' captions and
 * flags, and how the argument list maps to a start-word action. Cases whose outcome depends on
 * earlier state either reset the registry key or build a fresh world. Checks confirm that no key
 * handle is left open and nothing is written under the current user.
 */
#include "viewer/app/startup.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "common/install_record.hpp"
#include "common/testing/memory_key_value_store.hpp"
#include "common/testing/scripted_message_boxes.hpp"
#include "viewer/app/testing/viewer_world.hpp"

namespace karvelo {
namespace {

// Each case passes "C:\Temp" without a trailing backslash, so the expected tempFolder checks that
// makeStartupValues appends one; a bare file name yields an empty folder. The Compilers folder
// case shows that the folder is not searched for the marker.
TEST(StartupValues, ComeFromTheModulePath) {
    struct Case {
        std::string_view modulePath;
        std::string_view folder, file;
        bool development;
    } cases[] = {
        {"C:\\Programme\\Karvelo\\karvelo.exe", "C:\\Programme\\Karvelo\\", "karvelo.exe", false},
        // Only the file name decides, not a folder of the same name.
        {"C:\\Compilers\\Karvelo\\karvelo.exe", "C:\\Compilers\\Karvelo\\", "karvelo.exe", false},
        {"D:\\Bau\\MyCompilers_tmp.exe", "D:\\Bau\\", "MyCompilers_tmp.exe", true},
        {"D:\\Bau\\karvelo_dev.exe", "D:\\Bau\\", "karvelo_dev.exe", true},
        {"karvelo.exe", "", "karvelo.exe", false},
    };
    for (const auto& c : cases) {
        const StartupValues v = makeStartupValues(c.modulePath, "C:\\Temp", 1024, 768, 96);
        EXPECT_EQ(v.programFolder, c.folder) << c.modulePath;
        EXPECT_EQ(v.programFile, c.file) << c.modulePath;
        EXPECT_EQ(v.developmentBuild, c.development) << c.modulePath;
        EXPECT_EQ(v.tempFolder, "C:\\Temp\\");
    }
}

// Worked: 144 dpi gives 0.667 x 8 = 5.33, rounded to 5; 0 and -1 both fall back to scale 1.0 and
// size 8.
TEST(StartupValues, ScaleAndBaseFontSizeFollowTheDpi) {
    struct Case {
        int dpi;
        double scale;
        int baseFontSize;
    } cases[] = {
        {96, 1.0, 8},        {120, 0.8, 6}, {144, 96.0 / 144, 5},
        {72, 96.0 / 72, 11}, {0, 1.0, 8},   {-1, 1.0, 8},
    };
    for (const auto& c : cases) {
        const FontScale f = fontScale(c.dpi);
        EXPECT_DOUBLE_EQ(f.scale, c.scale) << c.dpi;
        EXPECT_EQ(f.baseFontSize, c.baseFontSize) << c.dpi;
    }
}

// One store serves every case of a test; registry is declared after store and error because
// members are initialised in declaration order and the helper is built from both.
class LocationCheckTest : public ::testing::Test {
  protected:
    testing::MemoryKeyValueStore store;
    HelperError error;
    RegistryHelper registry{store, error};

    // Only the module path varies; temp folder, desktop and 96 dpi stay fixed.
    std::optional<StartBox> check(std::string_view modulePath) {
        return checkLocation(registry, makeStartupValues(modulePath, "C:\\Temp\\", 1024, 768, 96));
    }
};

// NoKey leaves the key out, NoValue creates it without SetPath, NumberValue stores SetPath as a
// number, and Text stores it as text, possibly empty. The setup-named cases show the exemption: it
// lets a start through only without a usable record, while a setup file outside a recorded folder
// is still refused as moved.
TEST_F(LocationCheckTest, RefusesAViewerOutsideItsRecordedFolder) {
    enum class Record { NoKey, NoValue, NumberValue, Text };
    enum class Expect { Start, NotInstalled, Moved };
    struct Case {
        Record record;
        std::string_view setPath;
        std::string_view modulePath;
        Expect expect;
    } cases[] = {
        {Record::Text, "C:\\PROGRAMME\\KARVELO\\", "C:\\PROGRAMME\\KARVELO\\karvelo.exe",
         Expect::Start},
        {Record::Text, "C:\\PROGRAMME\\KARVELO\\", "c:\\Programme\\Karvelo\\karvelo.exe",
         Expect::Start},
        {Record::Text, "C:\\PROGRAMME\\ÜBUNG\\", "C:\\Programme\\übung\\karvelo.exe",
         Expect::Start},
        {Record::Text, "C:\\PROGRAMME\\KARVELO\\", "D:\\Kopie\\Karvelo\\karvelo.exe",
         Expect::Moved},
        {Record::Text, "C:\\PROGRAMME\\KARVELO\\", "D:\\Kopie\\setup_karvelo.exe", Expect::Moved},
        {Record::NoKey, "", "C:\\Programme\\Karvelo\\karvelo.exe", Expect::NotInstalled},
        {Record::NoValue, "", "C:\\Programme\\Karvelo\\karvelo.exe", Expect::NotInstalled},
        {Record::NumberValue, "", "C:\\Programme\\Karvelo\\karvelo.exe", Expect::NotInstalled},
        {Record::Text, "", "C:\\Programme\\Karvelo\\karvelo.exe", Expect::NotInstalled},
        {Record::NoValue, "", "D:\\Bau\\Setup_Karvelo.exe", Expect::Start},
        {Record::Text, "", "D:\\Bau\\karvelosetup.exe", Expect::Start},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.modulePath) + " / " + std::string(c.setPath));
        // Deleting the key at the start of every case keeps the previous case's record from
        // carrying over in the shared store.
        registry.RegistryDeleteKey(kLocalMachine, record::kProgramKey);
        if (c.record != Record::NoKey)
            registry.RegistryCreateKey(kLocalMachine, record::kProgramKey);
        if (c.record == Record::NumberValue)
            registry.RegistryWriteNumber(kLocalMachine, record::kProgramKey, "SetPath", 1);
        if (c.record == Record::Text)
            registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "SetPath", c.setPath);

        const auto box = check(c.modulePath);
        switch (c.expect) {
            case Expect::Start:
                EXPECT_FALSE(box.has_value());
                break;
            case Expect::NotInstalled:
                ASSERT_TRUE(box.has_value());
                EXPECT_EQ(box->title, "ABBRUCH");
                EXPECT_EQ(box->text, kNotInstalledText);
                break;
            case Expect::Moved:
                ASSERT_TRUE(box.has_value());
                EXPECT_EQ(box->title, kMovedTitle);
                EXPECT_EQ(box->text, kMovedText);
                break;
        }
        if (box) {
            EXPECT_EQ(box->kind, StartBox::Kind::Abort);
        }
        // Zero open keys means the check closed every key it opened, whatever it decided.
        EXPECT_EQ(store.openKeyCount(), 0u);
    }
}

// Each case builds a fresh ViewerWorld, so the scripted answers and the list of shown boxes start
// empty. compilers_karvelo.exe counts as a development build through the upper-cased "COMPILERS"
// match. A declined question ends the start with only the question shown, even when the record is
// missing.
TEST(LocationStep, ADevelopmentBuildAsksFirstAndRunsFromAnyFolderButAnInstalledViewerDoesNot) {
    enum class Record { None, HereFolder, OtherFolder };
    struct Case {
        const char* name;
        std::string_view modulePath;
        Record record;
        std::deque<int> answers;
        bool starts;
        std::vector<std::string> captions;  // of the boxes shown, in order
    } cases[] = {
        {"installed, in place",
         "C:\\Programme\\Karvelo\\karvelo.exe",
         Record::HereFolder,
         {},
         true,
         {}},
        {"installed, moved",
         "D:\\Bau\\karvelo.exe",
         Record::OtherFolder,
         {},
         false,
         {std::string(kMovedTitle)}},
        {"installed, no record",
         "C:\\Programme\\Karvelo\\karvelo.exe",
         Record::None,
         {},
         false,
         {"ABBRUCH"}},
        {"development, build folder, yes",
         "D:\\Bau\\karvelo_dev.exe",
         Record::OtherFolder,
         {mb::kIdYes},
         true,
         {"INFORMATION"}},
        {"development, no",
         "D:\\Bau\\karvelo_dev.exe",
         Record::OtherFolder,
         {mb::kIdNo},
         false,
         {"INFORMATION"}},
        {"development, no record",
         "D:\\Bau\\compilers_karvelo.exe",
         Record::None,
         {mb::kIdYes},
         false,
         {"INFORMATION", "ABBRUCH"}},
        {"development, no record, declined",
         "D:\\Bau\\karvelo_dev.exe",
         Record::None,
         {mb::kIdNo},
         false,
         {"INFORMATION"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ViewerWorld world;
        RegistryHelper& registry = world.registry;
        testing::ScriptedMessageBoxes& boxes = world.boxes;
        // The scripted answers given to the question boxes, in order; installed cases ask nothing
        // and give none.
        boxes.answers = c.answers;
        // HereFolder records the upper-cased form of the module's folder, so only the
        // case-insensitive comparison lets it pass; OtherFolder records an unrelated folder.
        if (c.record != Record::None) {
            registry.RegistryCreateKey(kLocalMachine, record::kProgramKey);
            registry.RegistryWriteText(
                kLocalMachine, record::kProgramKey, record::kValueSetPath,
                c.record == Record::HereFolder ? "C:\\PROGRAMME\\KARVELO\\" : "C:\\ANDERS\\");
        }
        const StartupValues values = makeStartupValues(c.modulePath, "C:\\Temp\\", 1024, 768, 96);

        EXPECT_EQ(passLocationStep(registry, world.messages, values), c.starts);
        std::vector<std::string> captions;
        for (const auto& box : boxes.shown) captions.push_back(box.caption);
        EXPECT_EQ(captions, c.captions);
        // For a development build the first box is always the question, with the question icon,
        // Yes and No buttons and on top.
        if (values.developmentBuild) {
            ASSERT_FALSE(boxes.shown.empty());
            EXPECT_EQ(boxes.shown[0].text, kDevelopmentQuestion);
            EXPECT_EQ(boxes.shown[0].flags, mb::kIconQuestion | mb::kYesNo |
                                                0x100 /* No is the default */ | mb::kTopmost);
        }
        // Nothing is written by the check, whatever it decides.
        EXPECT_EQ(registry.RegistryKeyExists(kCurrentUser, record::kProgramKey), 0);
    }
}

// Both boxes go through one ViewerMessages; only the start of the second-instance text is
// compared. The test expects messageText and infoTitle back at their defaults after the boxes, so
// a start box leaves no title or text behind for later messages.
TEST(StartBoxes, ShowWithTheirTitleAndIconOnTopAndResetTheMessageState) {
    testing::ScriptedMessageBoxes boxes;
    ViewerMessages messages(boxes);

    showStartBox(messages, secondInstanceRefusal());
    ASSERT_TRUE(resolutionWarning(120).has_value());
    showStartBox(messages, *resolutionWarning(120));

    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].caption, "ABBRUCH");
    EXPECT_EQ(boxes.shown[0].flags, mb::kIconStop | mb::kTopmost);
    EXPECT_EQ(boxes.shown[0].text.substr(0, 27), "Karvelo.exe l\xE4uft breits!\r\r");
    EXPECT_EQ(boxes.shown[1].caption, "ACHTUNG!");
    EXPECT_EQ(boxes.shown[1].flags, mb::kIconExclamation | mb::kTopmost);
    EXPECT_EQ(boxes.shown[1].text, kResolutionText);
    EXPECT_EQ(messages.messageText, "no message");
    EXPECT_EQ(messages.infoTitle, "INFORMATION");

    EXPECT_FALSE(resolutionWarning(96).has_value());
    // 0 dpi also warns, since only exactly 96 is accepted.
    EXPECT_TRUE(resolutionWarning(0).has_value());
}

// Cases without a file path leave filePath empty through the default member value. The lower-case
// "uninstall" yields None because words are compared exactly, and "Stand.com" alone yields no file
// path.
TEST(StartWords, DecideWhatTheArgumentsAskFor) {
    using Kind = StartWordAction::Kind;
    struct Case {
        std::vector<std::string> args;
        std::string_view modulePath;
        Kind kind;
        std::string_view filePath = {};
    } cases[] = {
        {{}, "C:\\Karvelo\\karvelo.exe", Kind::None},
        {{"uninstall"}, "C:\\Karvelo\\karvelo.exe", Kind::None},  // the words match exactly
        {{"UnInstall"}, "D:\\Bau\\karvelo_dev.exe", Kind::None},  // never from a development build
        {{"AutoRestart"}, "C:\\Karvelo\\karvelo.exe", Kind::UpdateWord},
        {{"StartFromUpDater_Succesfull"}, "C:\\Karvelo\\karvelo.exe", Kind::UpdateWord},
        {{"StartFromUpDater_NotSucces"}, "C:\\Karvelo\\karvelo.exe", Kind::UpdateWord},
        {{"C:\\Logs\\alter", "Stand.com"},
         "C:\\Karvelo\\karvelo.exe",
         Kind::OpenFile,
         "C:\\Logs\\alter Stand.com"},
        {{"Stand.com"}, "C:\\Karvelo\\karvelo.exe", Kind::None},
    };
    for (const auto& c : cases) {
        const StartupValues v = makeStartupValues(c.modulePath, "C:\\Temp\\", 1024, 768, 96);
        const StartWordAction a = decideStartWord(c.args, v);
        // A label for the failure messages, since the args list may be empty.
        const std::string label = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(a.kind, c.kind) << label;
        EXPECT_EQ(a.filePath, c.filePath) << label;
        if (c.kind == Kind::UpdateWord) {
            EXPECT_EQ(a.word, c.args.front());
        }
    }
}

// The uninstaller runs from the temporary folder, with that folder as its working folder; the
// expected arguments carry the program folder with its space written as %20, followed by the
// version text.
TEST(StartWords, UninstallStartsTheTemporaryCopyWithTheHandOffArguments) {
    const StartupValues v =
        makeStartupValues("C:\\Program Files\\Karvelo\\karvelo.exe",
                          "C:\\Users\\Ann Lee\\AppData\\Local\\Temp\\", 1024, 768, 96);
    const std::vector<std::string> args = {"UnInstall"};
    const StartWordAction a = decideStartWord(args, v);
    EXPECT_EQ(a.kind, StartWordAction::Kind::RunUninstaller);
    EXPECT_EQ(a.program, "C:\\Users\\Ann Lee\\AppData\\Local\\Temp\\KarveloUnInst.exe");
    EXPECT_EQ(a.arguments, "KarveloUnInstall C:\\Program%20Files\\Karvelo\\ Version: V001.000.015");
    EXPECT_EQ(a.workingFolder, "C:\\Users\\Ann Lee\\AppData\\Local\\Temp\\");
}

}  // namespace
}  // namespace karvelo
