/*
 * Drives dispatchMode and dispatchUntilSettled against a SetupWorld of fakes. Each test sets up
 * folders and files first; the queued box answers are then used up in order. Each test checks the
 * result kind, the box texts (as caption|text), how often the intro pictures were removed and what
 * the path window was asked. The expected texts repeat the production strings byte for byte, so a
 * change to any message must be made in both places.
 */
#include "setup/dispatch.hpp"

#include <gtest/gtest.h>

#include "setup/testing/setup_fakes.hpp"

namespace karvelo::setup {
namespace {

using testing::SetupWorld;
using testing::StartedProcess;

// This is the caption and fixed start of the update failure box for a path that is not a product
// folder. The recorded path, a "\r" and kNewInstallation follow it in each case.
const std::string kWrongPlace =
    "ORDNER?|Das Programm konnte nicht:\r\r- geupdatet\r- aktualisiert\r- repariert\r\r"
    "werden, weil der Pfad auf einen falschen Ort verweist:\r\r";
const std::string kNewInstallation =
    "Abhilfe: Neuinstallation\r\rWollen Sie jetzt neu installieren?";
// The longer-name failure names no path, so its whole text is fixed.
const std::string kLongerName =
    "ORDNER?|Das Programm konnte nicht:\r\r- geupdatet\r- aktualisiert\r- repariert\r\r"
    "werden, weil der Pfad auf einen falschen Ort verweist\r\r" +
    kNewInstallation;
// The update and new-installation folder questions are separate strings; each case matches the one
// its path uses.
const std::string kCreateUpdateFolder =
    "ORDNER?|Das Verzeichnis exisitiert nicht,\rsoll es erzeugt werden?";
const std::string kCreateNewFolder =
    "ORDNER?|Das Verzeichnis existiert nicht,\rsoll es erzeugt werden?";
const std::string kNotCreated =
    " konnte nicht\rerstellt werden. Stellen Sie sicher, das\rSie Administrationsberechtigt sind.";

// Each case dispatches mode 2, an update in place. Only the record, the folders that exist, the
// desktop link and the answers change between cases.
TEST(Dispatch, UpdateInPlace) {
    const int yes = mb::kIdYes, no = mb::kIdNo;
    struct Case {
        std::string name;
        std::string installed;
        bool folderThere, parentThere, desktopLink;
        std::deque<int> answers;
        DispatchKind kind;
        std::string installPath;
        std::vector<std::string> boxes;
    };
    // clang-format off
    const Case cases[] = {
        {"folder there", "C:\\PROGRAMME\\KARVELO\\", true, true, false, {}, DispatchKind::Install,
         "C:\\PROGRAMME\\Karvelo\\", {}},
        {"desktop link kept", "C:\\PROGRAMME\\KARVELO\\", true, true, true, {}, DispatchKind::Install,
         "C:\\PROGRAMME\\Karvelo\\", {}},
        {"not a product folder, yes", "C:\\DATEN\\", false, true, false, {yes}, DispatchKind::AskNewInstallation, "",
         {kWrongPlace + "C:\\DATEN\\\r" + kNewInstallation}},
        {"empty record, no", "", false, false, false, {no}, DispatchKind::Ended, "",
         {kWrongPlace + "\r" + kNewInstallation}},
        {"longer name, yes", "C:\\DATA\\MYKARVELO\\", false, true, false, {yes}, DispatchKind::AskNewInstallation, "",
         {kLongerName}},
        {"longer name, no", "C:\\DATA\\MYKARVELO\\", false, true, false, {no}, DispatchKind::Ended, "", {kLongerName}},
        {"folder gone, made", "C:\\PROGRAMME\\KARVELO\\", false, true, false, {yes}, DispatchKind::Install,
         "C:\\PROGRAMME\\Karvelo\\", {kCreateUpdateFolder}},
        {"folder gone, declined", "C:\\PROGRAMME\\KARVELO\\", false, true, false, {no}, DispatchKind::Ended, "",
         {kCreateUpdateFolder}},
        {"folder cannot be made", "C:\\PROGRAMME\\KARVELO\\", false, false, false, {yes}, DispatchKind::Ended, "",
         {kCreateUpdateFolder, "ABBRUCH|Das Verzeichnis \\Karvelo\\" + kNotCreated}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetupWorld w;
        testing::ScriptedPathWindow window;
        // The fake folders are added in mixed case while the record is upper case, so the "folder
        // there" cases rely on folder lookups ignoring case. Without the parent folder the fake
        // cannot create the product folder, which gives the "cannot be made" case.
        if (c.parentThere) w.files.addFolder("C:\\Programme\\");
        if (c.folderThere) w.files.addFolder("C:\\Programme\\Karvelo\\");
        // This is the path the fake reports as the user's desktop, so the link counts as present.
        if (c.desktopLink) w.files.putFile("C:\\users\\Techniker\\Desktop\\Karvelo.lnk", "L");
        w.boxes.answers = c.answers;
        const DispatchResult r = dispatchMode(w.context, window, c.installed, 2);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(w.boxTexts(), c.boxes);
        // Only Ended results remove the pictures; AskNewInstallation leaves them for the next
        // dispatch.
        EXPECT_EQ(w.pictureDeletions, c.kind == DispatchKind::Ended ? 1 : 0);
        if (c.kind == DispatchKind::Install) {
            EXPECT_EQ(r.request.installPath, c.installPath);
            // After Install the folder exists, whether it was already there or was made after a
            // yes.
            EXPECT_TRUE(w.files.folderExists(c.installPath));
            EXPECT_EQ(r.request.desktop, c.desktopLink);
            EXPECT_EQ(r.request.mode, 2);
            EXPECT_FALSE(r.request.fileType);
        }
        // An update never opens the path window.
        EXPECT_TRUE(window.calls.empty());
    }
}

// Mode 3 with a longer folder name: the first yes accepts a new installation. The loop then
// switches to mode 8, and the window opens at the upper-cased program files folder.
TEST(Dispatch, AFailedUpdateAcceptedAsNewInstallationOpensThePathWindowWithBothBoxes) {
    SetupWorld w;
    testing::ScriptedPathWindow window;
    window.choice = PathChoice{"C:\\Program Files\\Karvelo\\", true, true};
    w.boxes.answers = {mb::kIdYes, mb::kIdYes};
    // mode is passed by reference and must come back as 8.
    int mode = 3;
    const DispatchResult r = dispatchUntilSettled(w.context, window, "C:\\DATA\\MYKARVELO\\", mode);
    EXPECT_EQ(mode, 8);
    ASSERT_EQ(window.calls.size(), 1u);
    EXPECT_EQ(window.calls[0].first, 8);
    EXPECT_EQ(window.calls[0].second, "C:\\PROGRAM FILES\\");
    EXPECT_EQ(r.kind, DispatchKind::Install);
    EXPECT_EQ(r.request.installPath, "C:\\Program Files\\Karvelo\\");
    EXPECT_EQ(r.request.mode, 8);
    EXPECT_TRUE(r.request.desktop);
    EXPECT_TRUE(r.request.fileType);
}

// Mode 6 goes straight to the path window with an empty record. The chosen path is fixed; the
// cases vary whether a choice is made and which folders exist.
TEST(Dispatch, NewInstallationThroughThePathWindow) {
    struct Case {
        std::string name;
        bool chosen, folderThere, parentThere;
        std::deque<int> answers;
        DispatchKind kind;
        std::vector<std::string> boxes;
    };
    // clang-format off
    const Case cases[] = {
        {"folder there", true, true, true, {}, DispatchKind::Install, {}},
        {"folder made", true, false, true, {mb::kIdYes}, DispatchKind::Install, {kCreateNewFolder}},
        {"folder declined", true, false, true, {mb::kIdNo}, DispatchKind::Ended, {kCreateNewFolder}},
        {"folder cannot be made", true, false, false, {mb::kIdYes}, DispatchKind::Ended,
         {kCreateNewFolder, "ABBRUCH|Das Verzeichnis <Karvelo\\>" + kNotCreated}},
        {"cancelled", false, false, true, {}, DispatchKind::Ended, {"ABBRUCH|Abbruch durch Benutzer"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetupWorld w;
        testing::ScriptedPathWindow window;
        const std::string path = "D:\\Werkzeuge\\Karvelo\\";
        if (c.chosen) window.choice = PathChoice{path, true, false};
        if (c.parentThere) w.files.addFolder("D:\\Werkzeuge\\");
        if (c.folderThere) w.files.addFolder(path);
        w.boxes.answers = c.answers;
        const DispatchResult r = dispatchMode(w.context, window, "", 6);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(w.boxTexts(), c.boxes);
        EXPECT_EQ(w.pictureDeletions, c.kind == DispatchKind::Ended ? 1 : 0);
        // Every box shown must carry the flags of its kind: the stop icon for ABBRUCH, and yes/no
        // with the exclamation icon for the questions.
        for (const auto& box : w.boxes.shown) {
            EXPECT_EQ(box.flags, box.caption == "ABBRUCH"
                                     ? mb::kTopmost | mb::kIconStop
                                     : mb::kTopmost | mb::kIconExclamation | mb::kYesNo);
        }
        if (c.kind == DispatchKind::Install) {
            EXPECT_EQ(r.request.installPath, path);
            EXPECT_EQ(r.request.mode, 6);
            EXPECT_TRUE(r.request.desktop);
            EXPECT_TRUE(w.files.folderExists(path));
        }
    }
}

// Mode 5 starts the viewer only when karvelo.exe lies in the recorded folder and that folder is a
// product folder. The VIEWER case has the file but the wrong folder, and the empty record has
// neither.
TEST(Dispatch, RemovalGoesThroughTheInstalledViewer) {
    const std::string moved =
        "ABBRUCH|Das Programm wurde verschoben und kann nicht auf diesem\rWeg entfernt werden. "
        "Starten Sie das "
        "Programm an seinem\raktuellen Ort oder verschieben Sie es an seinen Ursprung.\rDas "
        "Programm muß sich "
        "außerdem in seinem Stammordner\rbefinden. Möglicherweise haben Sie es auch manuell "
        "entfernt.";
    struct Case {
        std::string installed;
        bool viewerThere;
        bool started;
    };
    // clang-format off
    const Case cases[] = {
        {"C:\\PROGRAMME\\KARVELO\\", true, true},
        {"C:\\PROGRAMME\\KARVELO\\", false, false},
        {"C:\\PROGRAMME\\VIEWER\\", true, false},
        {"", false, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.installed);
        SetupWorld w;
        testing::ScriptedPathWindow window;
        if (c.viewerThere) w.files.putFile(c.installed + "karvelo.exe", "MZ");
        const DispatchResult r = dispatchMode(w.context, window, c.installed, 5);
        EXPECT_EQ(r.kind, DispatchKind::Ended);
        EXPECT_EQ(w.pictureDeletions, 1);
        if (c.started) {
            // The viewer gets "UnInstall" as its argument and the recorded folder as its third
            // value, and no box is shown.
            EXPECT_EQ(w.shell.started, (std::vector<StartedProcess>{{c.installed + "karvelo.exe",
                                                                     "UnInstall", c.installed}}));
            EXPECT_TRUE(w.boxes.shown.empty());
        } else {
            EXPECT_TRUE(w.shell.started.empty());
            EXPECT_EQ(w.boxTexts(), std::vector<std::string>{moved});
        }
    }
}

// Mode 0 returns Nothing without showing a box and without removing the pictures.
TEST(Dispatch, NothingChosenChangesNothing) {
    SetupWorld w;
    testing::ScriptedPathWindow window;
    EXPECT_EQ(dispatchMode(w.context, window, "C:\\PROGRAMME\\KARVELO\\", 0).kind,
              DispatchKind::Nothing);
    EXPECT_TRUE(w.boxes.shown.empty());
    EXPECT_EQ(w.pictureDeletions, 0);
}

}  // namespace
}  // namespace karvelo::setup
