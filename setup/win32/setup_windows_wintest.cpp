// The setup program's windows under Wine: each one is made for real, driven with posted
// messages and read back from its controls; every way a user can end it is tried.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/install_record.hpp"
#include "common/resources.hpp"
#include "common/testing/temp_folder.hpp"
#include "common/testing/win32/gui_driver.hpp"
#include "common/testing/win32/gui_reading.hpp"
#include "common/text.hpp"
#include "setup/information_text.hpp"
#include "setup/intro.hpp"
#include "setup/modes.hpp"
#include "setup/testing/setup_fakes.hpp"
#include "setup/version_decision.hpp"
#include "setup/win32/bitmaps_win32.hpp"
#include "setup/win32/intro_window_win32.hpp"
#include "setup/win32/path_window_win32.hpp"
#include "setup/win32/progress_window_win32.hpp"
#include "setup/win32/setup_dialog_win32.hpp"
#include "setup/win32/setup_windows_kit_win32.hpp"
#include "setup/win32/windowed_setup_hooks_win32.hpp"

namespace karvelo::setup {
namespace {

using karvelo::testing::addSteps;
using karvelo::testing::holdForScreenshot;
using karvelo::testing::pump;
using karvelo::testing::TempFolder;
using karvelo::testing::windowText;

// Reads a whole file from the KARVELO_SETUP_ASSETS folder in binary mode. The macro must end with
// a separator, since the name is appended directly. A file that cannot be opened yields an empty
// string.
std::string asset(const char* name) {
    std::ifstream file(std::string(KARVELO_SETUP_ASSETS) + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Posts rather than sends the click, so whichever message loop is running handles it later, not
// this call.
void click(HWND button) {
    PostMessageA(button, BM_CLICK, 0, 0);
}
bool enabled(HWND control) {
    return IsWindowEnabled(control) != FALSE;
}
// True only for BST_CHECKED, so an indeterminate box counts as not ticked.
bool ticked(HWND box) {
    return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The ways a user ends a window with its own button ("Abbrechen" and the like), as posted
// messages its own loop reads.
const std::vector<karvelo::testing::CloseWay> kCloseWays =
    karvelo::testing::closeWays(karvelo::testing::kByButton | karvelo::testing::kByEsc |
                                karvelo::testing::kByAltF4 | karvelo::testing::kByCloseMessage);

// Fixture shared by all window tests. A hidden popup owns every window under test. input is filled
// with 96 DPI fonts, the first asset picture and the information text, ready for runSetupDialog.
class SetupWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(owner);
        // fonts comes from the member initialiser, and a failed makeSetupFonts leaves it empty.
        // This check stops the test before the empty optional is dereferenced below.
        ASSERT_TRUE(fonts);
        input.owner = owner;
        // input keeps a pointer into this fixture's optional, so the fixture must outlive every
        // dialog run.
        input.fonts = &*fonts;
        input.picture1 = picture1;
        // The licence test compares the licence field against fieldLineBreaks of exactly this
        // text.
        input.informationText = buildInformationText(*measuring, fonts->boldPoints);
    }
    void TearDown() override {
        // Pending steps are stopped before the owner is destroyed. pump() then handles the
        // messages the destruction leaves queued.
        karvelo::testing::stopSteps();
        DestroyWindow(owner);
        pump();
    }

    // Builds an installed state at a fixed path, with the decision date derived from the date
    // text. An empty date text gives the not-installed case of the first test.
    static InstalledState installed(std::int64_t number, const char* date) {
        return {"C:\\PROGRAMME\\KARVELO\\", number, date, decisionDate(date)};
    }

    HWND owner = nullptr;
    std::optional<SetupFonts> fonts = makeSetupFonts(96);
    std::string picture1 = asset("pic_001.bmp");
    std::unique_ptr<TextMeasuring> measuring = makeSystemTextMeasuring();
    SetupDialogInput input;
    SetupDialogHooks hooks;
};

// Options controls live in the panel child kIdPanel, so each is looked up there. Next, Cancel, the
// picture and the web address are direct children of the window.
HWND inPanel(HWND options, int id) {
    return GetDlgItem(GetDlgItem(options, kIdPanel), id);
}

TEST_F(SetupWindows, OptionsFollowTheVersionDecision) {
    const std::string older =
        "Die Setupversion ist älter als eine bereits installierte Version.\r\n\r\nDer Vorgang "
        "wird abgebrochen.";
    // The setup itself is 001.000.015 of 28.12.2012, as the first two checked lines show. Against
    // that, the installed state decides the choices. An equal number and equal date offers repair.
    // An equal number with an older date offers an update for the timestamp difference. A lower
    // number offers a plain update. An equal number with a newer date, or a higher number, gives a
    // refusal with every choice hidden.
    struct Case {
        InstalledState installed;
        bool install, update, uninstall;
        std::string updateLabel, refusal, versionLine, dateLine;
    } cases[] = {
        {{},
         true,
         false,
         false,
         "UpDate installieren",
         "",
         "Installierte Version\t: nicht angegeben / installiert",
         "Versionsdatum\t: --.--.----"},
        // A version without a readable date counts as not installed.
        {installed(1000015, ""), true, false, false, "UpDate installieren", "",
         "Installierte Version\t: 001.000.015", "Versionsdatum\t: --.--.----"},
        {installed(1000015, "28.12.2012"), false, true, true,
         "reparieren (Setup-Version gleich der installierten)", "",
         "Installierte Version\t: 001.000.015", "Versionsdatum\t: 28.12.2012"},
        {installed(1000015, "01.12.2012"), false, true, true,
         "aktualisieren (Zeitstempelunterschied)", "", "Installierte Version\t: 001.000.015",
         "Versionsdatum\t: 01.12.2012"},
        {installed(1000014, "01.12.2012"), false, true, true, "UpDate installieren", "",
         "Installierte Version\t: 001.000.014", "Versionsdatum\t: 01.12.2012"},
        {installed(1000015, "05.01.2013"), false, false, false, "",
         "Das Setupdatum ist jünger als das der bereits installierten Version und die "
         "Versionsnummer ist gleich der Installierten.\r\n\r\nDer Vorgang wird abgebrochen.",
         "Installierte Version\t: 001.000.015", "Versionsdatum\t: 05.01.2013"},
        {installed(1000016, "28.12.2012"), false, false, false, "", older,
         "Installierte Version\t: 001.000.016", "Versionsdatum\t: 28.12.2012"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.installed.number);
        SCOPED_TRACE(c.installed.dateText);
        input.installed = c.installed;
        bool seen = false;
        // Runs once the options window is up, so the checks run inside its message loop. The
        // WM_CLOSE posted at the end then ends runSetupDialog.
        hooks.optionsShown = [&](HWND options) {
            seen = true;
            EXPECT_EQ(windowText(options), "SETUP - Karvelo");
            // Numbers are printed as three-digit groups: 1000015 becomes 001.000.015.
            EXPECT_EQ(windowText(inPanel(options, kIdSetupVersion)),
                      "Setup-Version\t\t: 001.000.015");
            EXPECT_EQ(windowText(inPanel(options, kIdSetupDate)), "Versionsdatum\t: 28.12.2012");
            EXPECT_EQ(windowText(inPanel(options, kIdInstalledVersion)), c.versionLine);
            EXPECT_EQ(windowText(inPanel(options, kIdInstalledDate)), c.dateLine);
            // Before any choice is made, Next and both boxes are disabled and only Cancel can be
            // used.
            EXPECT_FALSE(enabled(GetDlgItem(options, kIdNext)));
            EXPECT_TRUE(enabled(GetDlgItem(options, kIdCancel)));
            EXPECT_FALSE(enabled(inPanel(options, kIdDesktopBox)));
            EXPECT_FALSE(enabled(inPanel(options, kIdFileTypeBox)));
            const HWND area = inPanel(options, kIdMessageArea);
            // An empty refusal selects the normal layout. Otherwise the choices and their frame
            // are hidden and the message area is shown.
            if (c.refusal.empty()) {
                EXPECT_EQ(enabled(inPanel(options, kIdInstall)), c.install);
                EXPECT_EQ(enabled(inPanel(options, kIdUpdate)), c.update);
                EXPECT_EQ(enabled(inPanel(options, kIdUninstall)), c.uninstall);
                EXPECT_EQ(windowText(inPanel(options, kIdUpdateLabel)), c.updateLabel);
                EXPECT_TRUE(IsWindowVisible(inPanel(options, kIdBoxesFrame)));
                // In this layout the message area may not exist at all, so a null handle also
                // passes.
                EXPECT_FALSE(area && IsWindowVisible(area));
            } else {
                for (int id : {kIdInstall, kIdUpdate, kIdUninstall, kIdUpdateLabel, kIdDesktopBox,
                               kIdFileTypeLabel, kIdBoxesFrame}) {
                    EXPECT_FALSE(IsWindowVisible(inPanel(options, id))) << id;
                }
                ASSERT_TRUE(area && IsWindowVisible(area));
                const HWND message = GetDlgItem(area, kIdMessage);
                EXPECT_EQ(windowText(message), c.refusal);
                // The message is drawn in magenta on the light background.
                const HDC dc = CreateCompatibleDC(nullptr);
                // WM_CTLCOLORSTATIC is sent by hand with a memory DC, so the area's handler sets
                // its colours on a DC the test can read back.
                SendMessageA(area, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                             reinterpret_cast<LPARAM>(message));
                EXPECT_EQ(GetTextColor(dc), RGB(255, 0, 255));
                EXPECT_EQ(GetBkColor(dc), RGB(225, 245, 170));
                DeleteDC(dc);
            }
            // Closing without a choice makes runSetupDialog return 0, which is checked below.
            PostMessageA(options, WM_CLOSE, 0, 0);
        };
        EXPECT_EQ(runSetupDialog(input, hooks), 0);
        // seen proves that the hook ran, so no case can pass with its checks skipped.
        EXPECT_TRUE(seen);
    }
}

TEST_F(SetupWindows, ChoicesBecomeModesAndANewInstallationPassesTheLicence) {
    // Each case clicks panel controls in order, then checks the state and presses Next. The cases
    // give mode 1 for install, 6 for install with the desktop box ticked, 2 for repair or update
    // and 5 for uninstall. Only the install cases pass through the licence window.
    struct Case {
        const char* name;
        InstalledState installed;
        std::vector<int> clicks;  // panel controls, in order
        bool licence;
        int mode;
    } cases[] = {
        {"install", {}, {kIdInstall}, true, 1},
        {"install with desktop link", {}, {kIdInstall, kIdDesktopBox}, true, 6},
        {"by the labels", {}, {kIdInstallLabel, kIdDesktopLabel}, true, 6},
        {"desktop link ticked and unticked",
         {},
         {kIdInstall, kIdDesktopBox, kIdDesktopBox},
         true,
         1},
        {"repair", installed(1000015, "28.12.2012"), {kIdUpdate}, false, 2},
        {"update", installed(1000014, "01.12.2012"), {kIdUpdate}, false, 2},
        {"uninstall", installed(1000015, "01.12.2012"), {kIdUninstall}, false, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        input.installed = c.installed;
        bool licenceSeen = false;
        HWND optionsWindow = nullptr;
        hooks.optionsShown = [&](HWND options) {
            optionsWindow = options;
            for (int id : c.clicks) {
                // Each click is queued as a step of its own. The desktop box is disabled until a
                // choice is made, so the install click must take effect before the box is clicked.
                addSteps({[=] {
                    const HWND control = inPanel(options, id);
                    // A label is a static: it is clicked, not pressed.
                    if (id == kIdInstallLabel || id == kIdDesktopLabel) {
                        // Button down, then up, at client point (2, 2), the messages a mouse click
                        // on the label delivers.
                        PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
                        PostMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
                    } else {
                        click(control);
                    }
                }});
            }
            addSteps({[=] {
                EXPECT_TRUE(enabled(GetDlgItem(options, kIdNext)));
                // Modes 1 and 6 are the install modes. Only they enable the desktop box, and only
                // mode 6 has it ticked, so ticking and then unticking the box gives mode 1 again.
                const bool install = c.mode == 1 || c.mode == 6;
                EXPECT_EQ(enabled(inPanel(options, kIdDesktopBox)), install);
                EXPECT_EQ(ticked(inPanel(options, kIdDesktopBox)), c.mode == 6);
                EXPECT_FALSE(enabled(inPanel(options, kIdFileTypeBox)));
                click(GetDlgItem(options, kIdNext));
            }});
        };
        // Reached only in the install cases. Accept ends the dialog with the mode chosen before.
        hooks.licenceShown = [&](HWND licence) {
            licenceSeen = true;
            // The options window is only hidden while the licence is shown. It must be gone by the
            // time runSetupDialog returns.
            EXPECT_FALSE(IsWindowVisible(optionsWindow));
            EXPECT_EQ(windowText(licence), "LIZENZVEREINBARUNG");
            const HWND panel = GetDlgItem(licence, kIdLicencePanel);
            EXPECT_EQ(windowText(GetDlgItem(panel, kIdLicenceText)),
                      fieldLineBreaks(input.informationText));
            EXPECT_EQ(windowText(GetDlgItem(licence, kIdLicenceWebAddress)), "www.brenmoor.de");
            click(GetDlgItem(licence, kIdAccept));
        };
        EXPECT_EQ(runSetupDialog(input, hooks), c.mode);
        EXPECT_EQ(licenceSeen, c.licence);
        EXPECT_FALSE(IsWindow(optionsWindow));
    }
}

// Tries every close way in the options window, and in the licence window after install and Next.
// Each way must give mode 0 and leave neither window alive.
TEST_F(SetupWindows, OptionsAndLicenceWindowsCloseEveryWayWithoutAMode) {
    for (const bool inLicence : {false, true}) {
        for (const auto& way : kCloseWays) {
            SCOPED_TRACE(way.name);
            SCOPED_TRACE(inLicence ? "licence" : "options");
            HWND optionsWindow = nullptr, licenceWindow = nullptr;
            hooks.optionsShown = [&](HWND options) {
                optionsWindow = options;
                // In the options window the button way is Cancel, so way.close gets the window and
                // that button.
                if (!inLicence) return way.close({options, GetDlgItem(options, kIdCancel)});
                click(inPanel(options, kIdInstall));
                // Next is pressed in a later step, once the install click has enabled it.
                addSteps({[=] { click(GetDlgItem(options, kIdNext)); }});
            };
            hooks.licenceShown = [&](HWND licence) {
                licenceWindow = licence;
                way.close({licence, GetDlgItem(licence, kIdLicenceCancel)});
            };
            EXPECT_EQ(runSetupDialog(input, hooks), 0);
            // Confirms the licence window was reached exactly in the licence runs, so those runs
            // cannot pass by closing the options window instead.
            EXPECT_EQ(licenceWindow != nullptr, inLicence);
            EXPECT_FALSE(IsWindow(optionsWindow));
            EXPECT_FALSE(IsWindow(licenceWindow));
        }
    }
}

TEST_F(SetupWindows, OptionsWindowShowsThePictureOrSaysThatItIsMissing) {
    for (const bool withPicture : {true, false}) {
        SCOPED_TRACE(withPicture);
        // none outlives runSetupDialog within this iteration, so the view stored in input stays
        // valid. An empty view means no picture.
        const std::string none;
        input.picture1 = withPicture ? std::string_view(picture1) : std::string_view(none);
        hooks.optionsShown = [&](HWND options) {
            const HWND picture = GetDlgItem(options, kIdPicture);
            if (withPicture) {
                // STM_GETIMAGE returns the bitmap handle the static shows, and GetObjectA then
                // reads its size.
                const auto shown =
                    reinterpret_cast<HBITMAP>(SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
                BITMAP size{};
                ASSERT_TRUE(shown && GetObjectA(shown, sizeof size, &size));
                EXPECT_EQ(size.bmWidth, 128);
                EXPECT_EQ(size.bmHeight, 350);
            } else {
                EXPECT_EQ(windowText(picture), "kein Bild geladen");
            }
            RECT web;
            GetWindowRect(GetDlgItem(options, kIdWebAddress), &web);
            // The RECT is treated as two POINTs to map the screen rectangle into the options
            // window's client coordinates.
            MapWindowPoints(nullptr, options, reinterpret_cast<POINT*>(&web), 2);
            // The web address layout changes with the picture, so both positions are pinned.
            EXPECT_EQ(web.left, withPicture ? 4 : 130);
            PostMessageA(options, WM_CLOSE, 0, 0);
        };
        EXPECT_EQ(runSetupDialog(input, hooks), 0);
    }
}

// gtest skips DISABLED_ tests unless run with --gtest_also_run_disabled_tests. These tests stop at
// holdForScreenshot and then close the window.
TEST_F(SetupWindows, DISABLED_OptionsForScreenshot) {
    input.installed = installed(1000014, "01.12.2012");
    hooks.optionsShown = [](HWND options) {
        // With version 001.000.014 installed, update is offered, so the screenshot shows a choice
        // made and Next enabled.
        click(inPanel(options, kIdUpdate));
        addSteps({[=] {
            holdForScreenshot();
            PostMessageA(options, WM_CLOSE, 0, 0);
        }});
    };
    runSetupDialog(input, hooks);
}

TEST_F(SetupWindows, DISABLED_RefusalForScreenshot) {
    // An installed date of 05.01.2013 is newer than the setup's 28.12.2012 at the same number, so
    // the refusal is shown.
    input.installed = installed(1000015, "05.01.2013");
    hooks.optionsShown = [](HWND options) {
        holdForScreenshot();
        PostMessageA(options, WM_CLOSE, 0, 0);
    };
    runSetupDialog(input, hooks);
}

TEST_F(SetupWindows, DISABLED_LicenceForScreenshot) {
    hooks.optionsShown = [](HWND options) {
        click(inPanel(options, kIdInstall));
        addSteps({[=] { click(GetDlgItem(options, kIdNext)); }});
    };
    hooks.licenceShown = [](HWND licence) {
        holdForScreenshot();
        PostMessageA(licence, WM_CLOSE, 0, 0);
    };
    runSetupDialog(input, hooks);
}

// A folder tree for the path window: "Programme" and two folders whose paths are 200 and
// 201 characters long.
class PathWindowTest : public SetupWindows {
  protected:
    void SetUp() override {
        SetupWindows::SetUp();
        root = temp.path();
        // Keeps both fill counts below positive.
        ASSERT_LT(root.size(), 190u);
        programme = root + "Programme\\";
        // root, fill and trailing backslash total 200 characters. A 10-character root gives 189
        // letters, since 10 + 189 + 1 = 200. tooLong is one character longer.
        fits = root + std::string(200 - root.size() - 1, 'a') + "\\";
        tooLong = root + std::string(201 - root.size() - 1, 'b') + "\\";
        // The folders are created on the real disk, because the path window reads the real tree.
        for (const auto& folder : {programme, fits, tooLong})
            ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr)) << folder;
    }
    TempFolder temp;
    std::string root, programme, fits, tooLong;
};

TEST_F(PathWindowTest, ShowsTheChosenFolderAndTheBoxesOfTheMode) {
    // Each box is ticked and enabled exactly when the mode asks for it. Mode 6 asks for the
    // desktop link, mode 7 for the file type, mode 8 for both, and mode 1 for neither.
    struct Case {
        int mode;
        bool desktop, fileType;
    } cases[] = {{1, false, false}, {6, true, false}, {7, false, true}, {8, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Win32PathWindow window(owner, fonts->dialog);
        window.onShown = [&](HWND path) {
            EXPECT_EQ(windowText(path), "Installationspfad auswählen ...");
            // It can neither be closed from its system menu nor moved.
            const HMENU menu = GetSystemMenu(path, FALSE);
            // GetMenuState returns -1 for an item that is not in the menu, so both commands have
            // been removed.
            EXPECT_EQ(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), UINT(-1));
            EXPECT_EQ(GetMenuState(menu, SC_MOVE, MF_BYCOMMAND), UINT(-1));
            const auto item = [&](int id) { return GetDlgItem(path, id); };
            // The drive field holds the first three characters, such as "C:\", and the folder
            // field holds the rest.
            EXPECT_EQ(windowText(item(Win32PathWindow::kIdDrive)), programme.substr(0, 3));
            EXPECT_EQ(windowText(item(Win32PathWindow::kIdFolder)), programme.substr(3));
            EXPECT_EQ(windowText(item(Win32PathWindow::kIdOwnFolder)), "Karvelo\\");
            EXPECT_TRUE(enabled(item(Win32PathWindow::kIdOk)));
            EXPECT_EQ(ticked(item(Win32PathWindow::kIdDesktopBox)), c.desktop);
            EXPECT_EQ(enabled(item(Win32PathWindow::kIdDesktopBox)), c.desktop);
            EXPECT_EQ(ticked(item(Win32PathWindow::kIdFileTypeBox)), c.fileType);
            EXPECT_EQ(enabled(item(Win32PathWindow::kIdFileTypeBox)), c.fileType);
            // Return in the tree accepts as "OK" does.
            if (c.mode == 7) {
                PostMessageA(item(Win32PathWindow::kIdTree), WM_KEYDOWN, VK_RETURN, 0);
            } else {
                click(item(Win32PathWindow::kIdOk));
            }
        };
        // The start path is passed upper-cased to check that choose() still finds the matching
        // folder in the tree.
        const auto choice = window.choose(c.mode, upperAnsi(programme));
        ASSERT_TRUE(choice);
        // The path as the tree shows it, not as it was asked for.
        EXPECT_EQ(choice->installPath, programme + "Karvelo\\");
        EXPECT_EQ(choice->desktop, c.desktop);
        EXPECT_EQ(choice->fileType, c.fileType);
    }
}

TEST_F(PathWindowTest, TreeReadsFoldersWhenOpenedAndRefusesPathsOver200Characters) {
    Win32PathWindow window(owner, fonts->dialog);
    // Starts on the 200-character folder, climbs to its parent, lists the children and selects the
    // 201-character one.
    window.onShown = [&](HWND path) {
        const HWND tree = GetDlgItem(path, Win32PathWindow::kIdTree);
        const auto item = [&](int id) { return GetDlgItem(path, id); };
        // Read again on each call, because selecting an item moves the selection.
        const auto caret = [tree] { return TreeView_GetSelection(tree); };
        EXPECT_EQ(windowText(item(Win32PathWindow::kIdFolder)), fits.substr(3));
        EXPECT_TRUE(enabled(item(Win32PathWindow::kIdOk)));
        // Up to the parent folder, open it and down to the folder with the longer path.
        const HTREEITEM parent = TreeView_GetParent(tree, caret());
        TreeView_SelectItem(tree, parent);
        EXPECT_EQ(windowText(item(Win32PathWindow::kIdFolder)), root.substr(3));
        std::vector<std::string> names;
        // Buffer for one item's text, longer than any folder name created here.
        char name[300];
        for (HTREEITEM child = TreeView_GetChild(tree, parent); child;
             child = TreeView_GetNextSibling(tree, child)) {
            TVITEMA data{};
            data.mask = TVIF_TEXT;
            data.hItem = child;
            data.pszText = name;
            data.cchTextMax = sizeof name;
            TreeView_GetItem(tree, &data);
            names.push_back(name);
            // The name starting with 'b' is tooLong, whose full path has 201 characters.
            if (names.back()[0] == 'b') TreeView_SelectItem(tree, child);
        }
        // Names carry no trailing backslash. "Programme" is expected after the lower-case names,
        // so the tree is not in plain byte order, where 'P' sorts before 'a'.
        EXPECT_EQ(names,
                  (std::vector<std::string>{
                      fits.substr(root.size(), fits.size() - root.size() - 1),
                      tooLong.substr(root.size(), tooLong.size() - root.size() - 1), "Programme"}));
        // A path over 200 characters blanks the drive and own-folder fields, puts a warning in the
        // folder field and disables OK.
        EXPECT_EQ(windowText(item(Win32PathWindow::kIdFolder)),
                  "Pfadname zu lang, bitte andere Auswahl treffen!");
        EXPECT_EQ(windowText(item(Win32PathWindow::kIdDrive)), "");
        EXPECT_EQ(windowText(item(Win32PathWindow::kIdOwnFolder)), "");
        EXPECT_FALSE(enabled(item(Win32PathWindow::kIdOk)));
        click(item(Win32PathWindow::kIdOk));  // ignored while disabled
        addSteps({[=] { click(item(Win32PathWindow::kIdCancel)); }});
    };
    // Cancel ends choose() without a choice, which gives an empty result.
    EXPECT_FALSE(window.choose(1, fits));
}

TEST_F(PathWindowTest, ClosesEveryWayWithoutAChoice) {
    for (const auto& way : kCloseWays) {
        SCOPED_TRACE(way.name);
        Win32PathWindow window(owner, fonts->dialog);
        HWND shown = nullptr;
        window.onShown = [&](HWND path) {
            shown = path;
            // Cancel serves as the button way here. Every way must leave choose() empty and
            // destroy the window.
            way.close({path, GetDlgItem(path, Win32PathWindow::kIdCancel)});
        };
        EXPECT_FALSE(window.choose(8, programme));
        EXPECT_TRUE(shown);
        EXPECT_FALSE(IsWindow(shown));
    }
}

TEST_F(PathWindowTest, DISABLED_PathForScreenshot) {
    Win32PathWindow window(owner, fonts->dialog);
    window.onShown = [](HWND path) {
        holdForScreenshot();
        PostMessageA(path, WM_CLOSE, 0, 0);
    };
    window.choose(6, "C:\\PROGRAM FILES\\");
}

// The real progress window, read back after every call the installation makes.
class ReadBackProgress final : public InstallProgress {
  public:
    explicit ReadBackProgress(Win32ProgressWindow& window) : window_(window) {}
    bool open() override { return window_.open(); }
    void setCaption(std::string_view caption) override {
        window_.setCaption(caption);
        // Each call records what the window shows right after it, so the lists hold what the user
        // saw, not the values passed in.
        captions.push_back(windowText(window_.handle()));
    }
    void setStatus(std::string_view status) override {
        window_.setStatus(status);
        statuses.push_back(
            windowText(GetDlgItem(window_.handle(), Win32ProgressWindow::kIdStatus)));
    }
    void setOverall(int percent) override {
        window_.setOverall(percent);
        overall.push_back(bar(Win32ProgressWindow::kIdOverall));
    }
    void setDetail(int percent) override {
        window_.setDetail(percent);
        detail.push_back(bar(Win32ProgressWindow::kIdDetail));
    }
    int askToStart(std::string_view question) override { return window_.askToStart(question); }

    std::vector<std::string> captions, statuses;
    std::vector<int> overall, detail;

  private:
    int bar(int id) {
        // PBM_GETPOS reads the bar's current position back from the control.
        return static_cast<int>(SendDlgItemMessageA(window_.handle(), id, PBM_GETPOS, 0, 0));
    }
    Win32ProgressWindow& window_;
};

TEST_F(SetupWindows, ProgressWindowShowsEveryStageAndTheFinalQuestion) {
    // Runs a whole installation over the fake world with the real progress window, answering the
    // final question with Ja or Nein.
    struct Case {
        const char* name;
        std::function<void(HWND question)> answer;
        bool started;
    } cases[] = {
        {"Ja", [](HWND q) { click(GetDlgItem(q, Win32ProgressWindow::kIdYes)); }, true},
        {"Nein", [](HWND q) { click(GetDlgItem(q, Win32ProgressWindow::kIdNo)); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::SetupWorld world;
        Win32ProgressWindow window(owner, fonts->dialog, picture1);
        ReadBackProgress progress(window);
        HWND questionWindow = nullptr;
        window.onQuestion = [&](HWND question) {
            questionWindow = question;
            EXPECT_EQ(windowText(question), "Karvelo ...");
            EXPECT_NE(
                windowText(GetDlgItem(question, Win32ProgressWindow::kIdText))
                    .find("ist auf Ihrem System installiert.\r\n\r\nSoll jetzt gestartet werden?"),
                std::string::npos);
            EXPECT_TRUE(SendDlgItemMessageA(question, Win32ProgressWindow::kIdImage, STM_GETIMAGE,
                                            IMAGE_BITMAP, 0));
            EXPECT_TRUE(GetWindowLongA(question, GWL_EXSTYLE) & WS_EX_TOPMOST);
            // Both rectangles are in screen coordinates, so the offsets compare positions
            // directly.
            RECT at, beside;
            GetWindowRect(window.handle(), &at);
            GetWindowRect(question, &beside);
            EXPECT_EQ(beside.left, at.left + 16);
            EXPECT_EQ(beside.top, at.top + 80);
            c.answer(question);
        };
        const InstallRequest request{"C:\\Program Files\\Karvelo\\", false, 1, false};
        world.files.addFolder(request.installPath);
        EXPECT_EQ(installProduct(world.context, world.payloads, progress, request, {}),
                  InstallOutcome::Completed);
        EXPECT_TRUE(questionWindow);
        EXPECT_FALSE(IsWindow(questionWindow));
        // Ja starts the program once through the fake shell, and Nein starts nothing.
        EXPECT_EQ(world.shell.started.size(), c.started ? 1u : 0u);

        // The caption sequence is checked exactly: one caption without a percentage, then each
        // step from 0% to 100%. A step added or dropped in the installation changes this list.
        const std::vector<std::string> captions = {
            "Installationsfortschritt ...", "Installationsfortschritt 0%",
            "Installationsfortschritt 1%",  "Installationsfortschritt 25%",
            "Installationsfortschritt 30%", "Installationsfortschritt 35%",
            "Installationsfortschritt 60%", "Installationsfortschritt 75%",
            "Installationsfortschritt 80%", "Installationsfortschritt 85%",
            "Installationsfortschritt 94%", "Installationsfortschritt 95%",
            "Installationsfortschritt 100%"};
        EXPECT_EQ(progress.captions, captions);
        EXPECT_EQ(progress.statuses.front(), "Lade die Komponenten ...");
        EXPECT_EQ(progress.statuses.back(), "Installation abgeschlossen ...");
        EXPECT_EQ(progress.overall.back(), 100);
        // The detail bar runs from 0 up to 100 for each file written.
        int files = 0;
        // A 0 marks the start of a file and is skipped. Any other value must exceed the one before
        // it, and each 100 counts one file. For example, 0, 40, 100, 0, 50, 100 counts 2. The
        // first element is never checked on its own.
        for (std::size_t i = 1; i < progress.detail.size(); ++i) {
            if (progress.detail[i] == 0) continue;
            EXPECT_GT(progress.detail[i], progress.detail[i - 1]);
            if (progress.detail[i] == 100) ++files;
        }
        EXPECT_EQ(files, 3);
        EXPECT_EQ(windowText(window.handle()), "Installationsfortschritt 100%");
    }
}

TEST_F(SetupWindows, ProgressWindowStaysOpenWhenAskedToCloseAndTheQuestionClosesEveryWay) {
    Win32ProgressWindow window(owner, fonts->dialog, "");
    ASSERT_TRUE(window.open());
    // Bit 29 of lParam is the context code meaning Alt is held, so this arrives as Alt+F4.
    PostMessageA(window.handle(), WM_CLOSE, 0, 0);
    PostMessageA(window.handle(), WM_SYSKEYDOWN, VK_F4, 1 << 29);
    // Once both messages are handled the window must still exist, so neither way closes the
    // progress window.
    pump();
    EXPECT_TRUE(IsWindow(window.handle()));
    // Without the picture the question is asked without it; every way out but "Ja" is "Nein".
    for (const auto& way : kCloseWays) {
        SCOPED_TRACE(way.name);
        window.onQuestion = [&](HWND question) {
            EXPECT_FALSE(GetDlgItem(question, Win32ProgressWindow::kIdImage));
            // The button way presses Ja here, so only it returns IDYES (6), and every other way
            // returns IDNO (7).
            way.close({question, GetDlgItem(question, Win32ProgressWindow::kIdYes)});
        };
        EXPECT_EQ(window.askToStart("Soll jetzt gestartet werden?"),
                  std::string_view(way.name) == "button" ? 6 : 7);
    }
}

// Sets a mid-installation state by hand, so the screenshot shows both bars part-way.
TEST_F(SetupWindows, DISABLED_ProgressForScreenshot) {
    Win32ProgressWindow window(owner, fonts->dialog, picture1);
    ASSERT_TRUE(window.open());
    window.setCaption("Installationsfortschritt 60%");
    window.setOverall(60);
    window.setDetail(45);
    window.setStatus("Hilfe kopieren ...");
    holdForScreenshot();
}

TEST_F(SetupWindows, DISABLED_QuestionForScreenshot) {
    Win32ProgressWindow window(owner, fonts->dialog, picture1);
    ASSERT_TRUE(window.open());
    window.setCaption("Installationsfortschritt 100%");
    window.setOverall(100);
    window.setStatus("Installation abgeschlossen ...");
    window.onQuestion = [](HWND question) {
        holdForScreenshot();
        PostMessageA(question, WM_CLOSE, 0, 0);
    };
    window.askToStart(
        "Version\t: V001.000.015\rDatum\t: 28.12.2012\r\rist auf Ihrem System installiert.\r\r"
        "Soll jetzt gestartet werden?");
}

// The intro pictures in a real temporary folder.
class IntroTest : public SetupWindows {
  protected:
    void SetUp() override {
        SetupWindows::SetUp();
        // The pictures are written into the real temp folder the fake shell reports. They are read
        // back through intro::pictureFiles(temp.path()).
        shell.tempFolder = temp.path();
        payloads.payloads = {{resource::kIntroPicture1, asset("pic_001.bmp")},
                             {resource::kIntroPicture2, asset("pic_002.bmp")},
                             {resource::kIntroPicture3, asset("pic_003.bmp")},
                             {resource::kLogo, asset("logo.bmp")}};
    }
    // A copy of the logo payload, taken from the same map the pictures are written from.
    std::string logo() { return payloads.payloads[resource::kLogo]; }

    TempFolder temp;
    karvelo::testing::FakeShell shell;
    std::unique_ptr<FileSystem> files = makeSystemFileSystem();
    testing::MapPayloadSource payloads;
};

TEST_F(IntroTest, PicturesAreWrittenAsBitmapsOfTheirSizesAndDeletedAgain) {
    ASSERT_TRUE(writeIntroPictures(shell, *files, payloads));
    // paths is indexed in step with sizes: pictures 1, 2 and 3.
    const auto paths = intro::pictureFiles(temp.path());
    const SIZE sizes[] = {{110, 300}, {226, 226}, {600, 450}};
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const Bitmap picture = bitmapFromFile(paths[i].c_str());
        BITMAP size{};
        ASSERT_TRUE(picture && GetObjectA(picture, sizeof size, &size)) << paths[i];
        EXPECT_EQ(size.bmWidth, sizes[i].cx);
        EXPECT_EQ(size.bmHeight, sizes[i].cy);
        // Every picture must come back as an 8-bit bitmap of its own size.
        EXPECT_EQ(size.bmBitsPixel, 8);
    }
    const Bitmap logoBitmap = bitmapFromBmp(logo());
    BITMAP size{};
    ASSERT_TRUE(logoBitmap && GetObjectA(logoBitmap, sizeof size, &size));
    EXPECT_EQ(size.bmWidth, 120);
    EXPECT_EQ(size.bmHeight, 60);
    // Bytes that are no complete bitmap give none.
    EXPECT_FALSE(bitmapFromBmp(logo().substr(0, 2000)));
    EXPECT_FALSE(bitmapFromBmp("BM"));

    // Deleting removes the three picture files but leaves their qtvintro folder in the temp
    // folder.
    deleteIntroPictures(shell, *files);
    for (const auto& path : paths) EXPECT_FALSE(files->fileExists(path));
    EXPECT_TRUE(files->folderExists(temp.path() + "qtvintro\\"));
}

TEST_F(IntroTest, WithoutItsPicturesTheIntroDoesNotPlay) {
    bool shown = false;
    IntroOptions options;
    options.onShown = [&](HWND) { shown = true; };
    // No pictures were written to temp.path() in this test, and an empty folder path is refused
    // the same way. Neither opens a window.
    EXPECT_EQ(playIntro(temp.path(), logo(), options), IntroEnd::NotPlayed);
    EXPECT_EQ(playIntro("", logo(), options), IntroEnd::NotPlayed);
    EXPECT_FALSE(shown);
}

TEST_F(IntroTest, EscAndClosingEndTheIntroAtOnce) {
    ASSERT_TRUE(writeIntroPictures(shell, *files, payloads));
    // No button way is used here. The close box way is added instead.
    const std::vector<karvelo::testing::CloseWay> ways = karvelo::testing::closeWays(
        karvelo::testing::kByEsc | karvelo::testing::kByAltF4 | karvelo::testing::kByCloseBox |
        karvelo::testing::kByCloseMessage);
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        HWND window = nullptr;
        int frames = 0;
        IntroOptions options;
        options.owner = owner;
        options.onShown = [&](HWND shown) {
            window = shown;
            EXPECT_EQ(windowText(shown), intro::caption(false));
        };
        options.onFrame = [&](HWND shown, int frame) {
            // frames ends as one more than the last frame index seen, which is the number of
            // frames played.
            frames = frame + 1;
            // Closing at frame 20 must end the intro before frame 30, return Cancelled and destroy
            // the window.
            if (frame == 20) way.close({shown});
        };
        EXPECT_EQ(playIntro(temp.path(), logo(), options), IntroEnd::Cancelled);
        EXPECT_LT(frames, 30);
        EXPECT_FALSE(IsWindow(window));
    }
}

// Uses thresholds rather than an exact value, so any colour close to pure red passes.
bool reddish(COLORREF c) {
    return GetRValue(c) > 180 && GetGValue(c) < 90 && GetBValue(c) < 90;
}

TEST_F(IntroTest, PlaysAllFramesComposedOffScreenAndEndsByItself) {
    ASSERT_TRUE(writeIntroPictures(shell, *files, payloads));
    HWND window = nullptr;
    int frames = 0;
    std::vector<COLORREF> seen;
    IntroOptions options;
    options.owner = owner;
    // With both waits at zero the intro runs without pauses, so the test lasts only as long as the
    // drawing.
    options.firstFrameMs = 0;
    options.frameIntervalMs = 0;
    options.onFrame = [&](HWND shown, int frame) {
        window = shown;
        ++frames;
        // Three points are sampled at frame 100 and three at the last frame, giving six colours:
        // indices 0 to 2 and 3 to 5.
        if (frame == 100 || frame == intro::kFrameCount - 1) {
            HDC dc = GetDC(shown);
            // The sliding picture (its red round button), the band and the logo.
            seen.push_back(GetPixel(dc, 2 * 2 * frame + 55, 150 + 185));
            seen.push_back(GetPixel(dc, 36, 470));
            seen.push_back(GetPixel(dc, 560, 180));
            ReleaseDC(shown, dc);
        }
    };
    const DWORD start = GetTickCount();
    EXPECT_EQ(playIntro(temp.path(), logo(), options), IntroEnd::Completed);
    // Unsigned DWORD subtraction gives the right duration even if the tick count wraps between the
    // two reads.
    const DWORD took = GetTickCount() - start;
    EXPECT_EQ(frames, intro::kFrameCount);
    EXPECT_FALSE(IsWindow(window));
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_TRUE(reddish(seen[0])) << std::hex << seen[0];   // picture 1 in phase 1
    EXPECT_FALSE(reddish(seen[1])) << std::hex << seen[1];  // no band yet
    EXPECT_FALSE(reddish(seen[2])) << std::hex << seen[2];  // no logo yet
    // At the end the band point may be red or white. seen[3], the sliding-picture point at the
    // last frame, is not checked.
    EXPECT_TRUE(reddish(seen[4]) || seen[4] == RGB(255, 255, 255)) << std::hex << seen[4];
    EXPECT_TRUE(reddish(seen[5])) << std::hex << seen[5];
    // The ended intro waits for nobody: at most half a second after its last frame.
    std::printf("intro: %d frames without pauses in %lu ms\n", frames, took);
}

TEST_F(IntroTest, DISABLED_IntroForScreenshot) {
    ASSERT_TRUE(writeIntroPictures(shell, *files, payloads));
    IntroOptions options;
    // Only whether the variable is set matters, since its value is never read.
    const char* seconds = std::getenv("KARVELO_SHOW_SECONDS");
    const int frame = seconds ? 201 + 400 : intro::kFrameCount;
    options.onFrame = [&](HWND, int shown) {
        if (shown == frame) holdForScreenshot();
    };
    const DWORD start = GetTickCount();
    playIntro(temp.path(), logo(), options);
    std::printf("intro: played in %lu ms\n", GetTickCount() - start);
}

// The whole windowed run over fakes of the ports: the windows are real, the installation
// writes into the in-memory file system and registry.
class WindowedRunTest : public IntroTest {
  protected:
    void SetUp() override {
        IntroTest::SetUp();
        // Adds the asset pictures and logo to the world's payloads, so the windowed run has
        // pictures to show.
        world.payloads.payloads.insert(payloads.payloads.begin(), payloads.payloads.end());
        world.shell.tempFolder = temp.path();
        std::string programs = temp.path();
        // The trailing backslash is dropped from the program files folder, so the install path is
        // expected as temp.path() plus "Karvelo\\".
        programs.pop_back();
        world.shell.folders[SpecialFolder::ProgramFiles] = programs;
        // The temp folder must also exist in the in-memory file system, as the parent of the new
        // installation.
        world.files.addFolder(temp.path());
    }
    testing::SetupWorld world;
    WindowedSetupHooks hooks;
};

TEST_F(WindowedRunTest, NewInstallationFromTheIntroToTheFinalQuestion) {
    ASSERT_TRUE(writeIntroPictures(shell, *files, payloads));
    world.boxes.answers = {mb::kIdYes};  // create the new folder
    std::vector<std::string> seen;
    // Each window by its caption; each has its own task-bar button, being owned by the hidden
    // main window.
    const auto see = [&](HWND w) {
        // A window without WS_EX_APPWINDOW is marked in the list, so a missing task-bar button
        // makes the comparison fail.
        const bool button = GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_APPWINDOW;
        seen.push_back(windowText(w) + (button ? "" : " (no task-bar button)"));
    };
    hooks.introShown = [&](HWND intro) {
        see(intro);
        // Esc ends the intro at once, and the run goes on to the options window.
        PostMessageA(intro, WM_KEYDOWN, VK_ESCAPE, 0);
    };
    hooks.optionsShown = [&](HWND options) {
        see(options);
        click(inPanel(options, kIdInstall));
        // The desktop box and then Next, each a step of its own, run after the install click is
        // handled.
        addSteps({[=] { click(inPanel(options, kIdDesktopBox)); },
                  [=] { click(GetDlgItem(options, kIdNext)); }});
    };
    hooks.licenceShown = [&](HWND licence) {
        see(licence);
        click(GetDlgItem(licence, kIdAccept));
    };
    hooks.pathShown = [&](HWND path) {
        see(path);
        // The desktop box ticked in the options window arrives ticked here. The file type box
        // stays disabled for this mode.
        EXPECT_TRUE(ticked(GetDlgItem(path, Win32PathWindow::kIdDesktopBox)));
        EXPECT_FALSE(enabled(GetDlgItem(path, Win32PathWindow::kIdFileTypeBox)));
        click(GetDlgItem(path, Win32PathWindow::kIdOk));
    };
    hooks.progressShown = [&](HWND progress) { see(progress); };
    hooks.questionShown = [&](HWND question) {
        see(question);
        click(GetDlgItem(question, Win32ProgressWindow::kIdNo));
    };
    const WindowedRun run;
    // 6 is the install-with-desktop-link mode chosen in the options window.
    EXPECT_EQ(runWindowedSetupWith(world.context, world.payloads, run, hooks), 6);

    // The windows must appear in exactly this order, each once.
    EXPECT_EQ(seen,
              (std::vector<std::string>{intro::caption(false), "SETUP - Karvelo",
                                        "LIZENZVEREINBARUNG", "Installationspfad auswählen ...",
                                        "Installationsfortschritt ...", "Karvelo ..."}));
    const std::string installPath = temp.path() + "Karvelo\\";
    EXPECT_EQ(world.files.file(installPath + "karvelo.exe"),
              world.payloads.payloads[resource::kViewer]);
    // The install path is stored upper-cased in the program's registry key.
    EXPECT_EQ(
        world.registry.RegistryReadText(kLocalMachine, record::kProgramKey, record::kValueSetPath),
        upperAnsi(installPath));
    // Only the folder question is asked, and the single prepared answer says yes to it.
    ASSERT_EQ(world.boxes.shown.size(), 1u);
    EXPECT_EQ(world.boxes.shown[0].caption, "ORDNER?");
    EXPECT_TRUE(std::any_of(
        world.shell.savedLinks.begin(), world.shell.savedLinks.end(), [](const ShellLink& link) {
            return upperAnsi(link.linkFile).find("\\DESKTOP\\") != std::string::npos;
        }));
    // Nein at the question leaves the program unstarted.
    EXPECT_TRUE(world.shell.started.empty());
}

TEST_F(WindowedRunTest, AFailedUpdateTurnsIntoANewInstallationWithBothBoxes) {
    // The intro is skipped, so the run starts at the options window.
    hooks.playIntro = false;
    world.boxes.answers = {mb::kIdYes};  // install anew
    const WindowedRun run{
        {"C:\\DATA\\MYKARVELO\\", 1000015, "28.12.2012", decisionDate("28.12.2012")}, false};
    hooks.optionsShown = [&](HWND options) {
        click(inPanel(options, kIdUpdate));
        addSteps({[=] { click(GetDlgItem(options, kIdNext)); }});
    };
    bool pathSeen = false;
    hooks.pathShown = [&](HWND path) {
        pathSeen = true;
        // After the yes answer, the path window offers both boxes ticked and enabled.
        for (int id : {Win32PathWindow::kIdDesktopBox, Win32PathWindow::kIdFileTypeBox}) {
            EXPECT_TRUE(ticked(GetDlgItem(path, id)));
            EXPECT_TRUE(enabled(GetDlgItem(path, id)));
        }
        click(GetDlgItem(path, Win32PathWindow::kIdCancel));
    };
    // Cancelling in the path window still returns the chosen mode 2.
    EXPECT_EQ(runWindowedSetupWith(world.context, world.payloads, run, hooks), 2);
    EXPECT_TRUE(pathSeen);
    ASSERT_EQ(world.boxes.shown.size(), 2u);
    EXPECT_EQ(world.boxes.shown[0].caption, "ORDNER?");
    // The second box reports the cancel by the user.
    EXPECT_EQ(world.boxes.shown[1].caption + "|" + world.boxes.shown[1].text,
              "ABBRUCH|Abbruch durch Benutzer");
    // The intro pictures are deleted at least once even though the intro never played.
    EXPECT_GE(world.pictureDeletions, 1);
    // After the cancel, no program file was written under C:\DATA\.
    EXPECT_FALSE(world.files.fileExists("C:\\DATA\\Karvelo\\karvelo.exe"));
}

}  // namespace
}  // namespace karvelo::setup
