/*
 * Tests the about window's data against fakes: a text measurer with fixed letter widths, an
 * in-memory registry store, and shell and help objects that record each call. Layout is checked by
 * measuring every wrapped line again, registry-based behaviour by filling the store step by step,
 * and help handling by a prepared window list. No real window is created.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/install_record.hpp"
#include "common/testing/fake_shell.hpp"
#include "common/testing/fake_text_measurer.hpp"
#include "common/testing/layout_lines.hpp"
#include "common/testing/memory_key_value_store.hpp"
#include "viewer/about/about.hpp"
#include "viewer/about/help.hpp"
#include "viewer/about/info_texts.hpp"

namespace karvelo {
namespace {

using testing::FakeTextMeasuring;
using testing::splitLines;
using testing::withoutBlanks;

const std::string kDescription =
    "Das Programm dient der Umwandlung eines Fehlerprotokolls der Siemens 840 D Steuerung in ein "
    "direkt lesbares Textformat. Dieses können Sie nachfolgend abspeichern und mit einschlägigen "
    "Texteditoren für Auswertungszwecke bearbeiten. Ein vollständiger oder ein teilweiser Ausdruck "
    "der Liste ist ebenfalls möglich.";

// With the fake's fixed widths, every laid-out line must fit its wrap width; 447 and 481 are three
// pixels inside the 450 and 484 widths of the text controls.
TEST(InfoTexts, LaidOutToTheirWidthsInTheNormalFont) {
    FakeTextMeasuring measuring;  // 10 pixels a letter, 4 a blank, 96 dpi
    const InfoTexts texts = buildInfoTexts(measuring, 8);
    // Building twice gives equal results, so nothing carries over between calls.
    EXPECT_EQ(buildInfoTexts(measuring, 8), texts) << "built afresh, equal each time";
    // Every font request must be Arial, normal, at the point size passed in.
    for (const auto& r : measuring.requests) {
        EXPECT_EQ(r, (testing::FontRequest{"Arial", 8, FontStyle::Normal}));
    }

    EXPECT_TRUE(texts.copyright.starts_with(
        "\rWillkommen zum Programm\t: Karvelo\rProgrammkomponente\t\t: -\rErstelldatum\t\t\t: "
        "07.12.2006\rVersionsdatum\t\t\t: 28.12.2012\rProgrammversion\t\t: V001.000.015\r"));
    EXPECT_TRUE(texts.copyright.ends_with("\r\rDER AUTOR"));
    EXPECT_NE(texts.copyright.find("\r\rACHTUNG!\r\rBITTE DAS PROGRAMM"), std::string::npos);

    struct Case {
        const std::string& text;
        std::size_t skipLines;  // the header lines are not laid out
        int wrapWidth;
    } cases[] = {{texts.copyright, 10, 447}, {texts.about, 0, 481}};
    for (const auto& c : cases) {
        const auto lines = splitLines(c.text);
        for (std::size_t i = c.skipLines; i < lines.size(); ++i) {
            EXPECT_LE(measuring.width(lines[i]), c.wrapWidth) << lines[i];
        }
    }
    // Three paragraphs, the description among them with nothing lost.
    const auto paragraphs = texts.about.find("\r\r");
    ASSERT_NE(paragraphs, std::string::npos);
    // Blanks are removed on both sides before the search, because layout may break lines where
    // blanks stood; the match shows that no word was lost.
    EXPECT_NE(withoutBlanks(texts.about).find(withoutBlanks(kDescription)), std::string::npos);
}

// When the font is not available, layout leaves each paragraph unwrapped, so the description
// appears word for word between blank lines.
TEST(InfoTexts, WithoutAFontTheParagraphsStandAsTheyAre) {
    FakeTextMeasuring measuring;
    measuring.fontAvailable = false;
    const InfoTexts texts = buildInfoTexts(measuring, 8);
    EXPECT_NE(texts.about.find("\r\r" + kDescription + "\r\r"), std::string::npos);
    EXPECT_NE(texts.copyright.find("ACHTUNG!\r\rBITTE DAS PROGRAMM IMMER MIT DEM STARTMENU-EINTRAG "
                                   "<UNINSTALL> ODER ÜBER DAS SETUPPROGRAMM ENTFERNEN, UM AUCH DIE "
                                   "REGISTRY-EINTRÄGE SICHER ZU BESEITIGEN.\r\rDER AUTOR"),
              std::string::npos);
}

// setDefault writes a key's unnamed value as NUL-terminated text, the form in which an association
// is read from the classes root.
struct AboutRegistry : ::testing::Test {
    testing::MemoryKeyValueStore store;
    HelperError error;
    RegistryHelper registry{store, error};
    void setDefault(RootKey root, std::string_view key, std::string_view text) {
        ASSERT_TRUE(store.createKey(root, key).set("", 1, std::string(text) + '\0'));
    }
};

// Empty without the key, empty with the key but without the value, and the stored text with "
// [LocalTime]" once the value exists.
TEST_F(AboutRegistry, SetupDateFromTheInstallationRecord) {
    EXPECT_EQ(setupDateText(registry), "");
    registry.RegistryCreateKey(kLocalMachine, record::kProgramKey);
    EXPECT_EQ(setupDateText(registry), "") << "key without the value";
    registry.RegistryWriteText(kLocalMachine, record::kProgramKey, "Setup",
                               "28.12.2012 - 09:05:07");
    EXPECT_EQ(setupDateText(registry), "28.12.2012 - 09:05:07 [LocalTime]");
}

TEST_F(AboutRegistry, LinksOpenWithTheProgramRegisteredForHtml) {
    EXPECT_EQ(makerAddress(), "http://www.brenmoor.de/");
    EXPECT_EQ(programPageAddress(), "http://www.brenmoor.de/projekte_software/html/karvelo.html");
    // Nothing registered: the shell opens the address with the default browser; no
    // program start is asked for with an address as the program.
    testing::FakeShell shell;
    EXPECT_TRUE(openLink(registry, shell, makerAddress()));
    EXPECT_EQ(shell.opened, std::vector<std::string>{"http://www.brenmoor.de/"});
    EXPECT_TRUE(shell.started.empty());
    // From here ".html" maps to a class whose open command names a program, so that program is
    // started with the address alone and the command's other arguments are dropped.
    setDefault(kClassesRoot, ".html", "htmlfile");
    setDefault(kClassesRoot, "htmlfile\\Shell\\Open\\Command",
               "\"C:\\Programme\\Browser\\browser.exe\" -osint -url \"%1\"");
    EXPECT_TRUE(openLink(registry, shell, programPageAddress()));
    ASSERT_EQ(shell.started.size(), 1u);
    EXPECT_EQ(shell.started[0].program, "C:\\Programme\\Browser\\browser.exe");
    EXPECT_EQ(shell.started[0].arguments, programPageAddress());
    // Still one: the second link was not also sent to the shell.
    EXPECT_EQ(shell.opened.size(), 1u);
}

// Rows keep their fixed positions and widths.
TEST(AboutRows, ShowVersionDatesAndSetup) {
    const auto rows = aboutRows("28.12.2012 - 09:05:07 [LocalTime]");
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[1], (AboutRow{34, "Version", "V001.000.015 ", 160}));
    EXPECT_EQ(rows[3], (AboutRow{76, "Actual", "28.12.2012", 160}));
    EXPECT_EQ(rows[4], (AboutRow{104, "Setup", "28.12.2012 - 09:05:07 [LocalTime]", 180}));
}

// Records every call; 42 is the process id that closeHelpWindow compares window owners with.
struct FakeHelp final : HelpSystem {
    bool loaded = true;
    std::vector<std::string> topics;
    std::vector<WindowFacts> list;
    std::vector<std::uintptr_t> closed;
    bool available() override { return loaded; }
    void displayTopic(std::string_view topic) override { topics.emplace_back(topic); }
    std::vector<WindowFacts> windows() override { return list; }
    std::uint32_t ownProcessId() override { return 42; }
    void closeWindow(std::uintptr_t handle) override { closed.push_back(handle); }
};

// Each call shows the contents topic again; when the help control is not loaded, nothing is shown.
TEST(Help, OpensTheContentsPage) {
    FakeHelp help;
    openHelp(help);
    openHelp(help);
    EXPECT_EQ(help.topics, (std::vector<std::string>(2, "Karvelo.chm::/inhalt.html")));
    help.loaded = false;
    openHelp(help);
    EXPECT_EQ(help.topics.size(), 2u);
}

// The help window is closed, not its process: the help runs inside the viewer itself.
TEST(Help, ClosesOnlyOurHelpWindows) {
    FakeHelp help;
    // Only windows 1 and 2 match all three tests: process 42, class "HH Parent" and a title
    // containing a help caption with underscore or blank. Window 4 fails on its title and window 5
    // on its class.
    help.list = {
        {1, 42, "HH Parent", "Karvelo_Hilfe"}, {2, 42, "HH Parent", "Karvelo Hilfe - Inhalt"},
        {3, 77, "HH Parent", "Karvelo_Hilfe"},  // another process's help viewer
        {4, 42, "HH Parent", "Andere Hilfe"},  {5, 42, "#32770", "Karvelo_Hilfe"},
    };
    // The return value counts the windows closed.
    EXPECT_EQ(closeHelpWindow(help), 2);
    EXPECT_EQ(help.closed, (std::vector<std::uintptr_t>{1, 2}));
    help.list.clear();
    EXPECT_EQ(closeHelpWindow(help), 0);
}

}  // namespace
}  // namespace karvelo
