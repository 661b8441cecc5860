/*
 * Drives each way ViewerMessages shows a box against scripted message boxes. It checks the one box
 * shown, with its caption and flags, and the state the call leaves behind. The table test runs one
 * case per kind of box on a fresh pair of boxes and messages, with both titles and the text preset
 * so a reset is visible. The second test checks the titles a new ViewerMessages starts with.
 */
#include "viewer/app/messages.hpp"

#include <functional>

#include <gtest/gtest.h>

#include "common/testing/scripted_message_boxes.hpp"

namespace karvelo {
namespace {

using karvelo::testing::ScriptedMessageBoxes;

TEST(ViewerMessages, BoxesAndTheStateReset) {
    // Flag bits the expected flags carry when the second or third button is the default.
    constexpr std::uint32_t kDefault2 = 0x100, kDefault3 = 0x200;
    struct Case {
        const char* name;
        std::function<void(ViewerMessages&)> show;
        // The button the scripted box returns; lastAnswer is what the messages object must record
        // from it.
        int answer;
        std::uint32_t flags;
        const char* caption;
        int lastAnswer;
    } cases[] = {
        {"warning", [](ViewerMessages& m) { m.showWarning(); }, mb::kIdOk,
         mb::kIconExclamation | mb::kTopmost, "Titel", 1},
        {"information", [](ViewerMessages& m) { m.showInformation(); }, mb::kIdOk,
         mb::kIconInformation | mb::kTopmost, "Titel", 1},
        {"information not on top", [](ViewerMessages& m) { m.showInformation(false); }, mb::kIdOk,
         mb::kIconInformation, "Titel", 1},
        {"question, first button default, yes", [](ViewerMessages& m) { m.askYesNo(true, 0); },
         mb::kIdYes, mb::kIconQuestion | mb::kYesNo | mb::kTopmost, "Titel", mb::kIdYes},
        {"question, second button default, no", [](ViewerMessages& m) { m.askYesNo(true, 1); },
         mb::kIdNo, mb::kIconQuestion | mb::kYesNo | mb::kTopmost | kDefault2, "Titel", mb::kIdNo},
        {"question, third button default", [](ViewerMessages& m) { m.askYesNo(true, 2); },
         mb::kIdNo, mb::kIconQuestion | mb::kYesNo | mb::kTopmost | kDefault3, "Titel", mb::kIdNo},
        {"abort", [](ViewerMessages& m) { m.showAbort(); }, mb::kIdOk, mb::kIconStop | mb::kTopmost,
         "Abbruchtitel", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessageBoxes boxes;
        boxes.answers.push_back(c.answer);
        ViewerMessages messages(boxes);
        // Titles and text are set apart from their defaults, so the checks below can tell a reset
        // value from a kept one.
        messages.infoTitle = "Titel";
        messages.abortTitle = "Abbruchtitel";
        messages.messageText = "Text";

        c.show(messages);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "Text");
        EXPECT_EQ(boxes.shown[0].caption, c.caption);
        EXPECT_EQ(boxes.shown[0].flags, c.flags);
        // Every box leaves the text reset, so the next message does not show a stale one.
        EXPECT_EQ(messages.messageText, "no message");
        EXPECT_EQ(messages.lastAnswer, c.lastAnswer);
        // Only the title the box used is reset.
        const bool abort = (c.flags & 0xF0) == mb::kIconStop;
        EXPECT_EQ(messages.infoTitle, abort ? "Titel" : "INFORMATION");
        EXPECT_EQ(messages.abortTitle, abort ? "ABBRUCHINFORMATION" : "Abbruchtitel");
    }
}

TEST(ViewerMessages, FirstAbortAfterStartIsTitledAbbruch) {
    ScriptedMessageBoxes boxes;
    ViewerMessages messages(boxes);
    EXPECT_EQ(messages.infoTitle, "INFORMATION");
    EXPECT_EQ(messages.lastAnswer, 0);
    // Two aborts in a row: only the first after construction is captioned ABBRUCH, and the second
    // gets the reset abort title.
    messages.abort("eins");
    messages.abort("zwei");
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].caption, "ABBRUCH");
    EXPECT_EQ(boxes.shown[1].caption, "ABBRUCHINFORMATION");
    EXPECT_EQ(boxes.shown[1].text, "zwei");
}

}  // namespace
}  // namespace karvelo
