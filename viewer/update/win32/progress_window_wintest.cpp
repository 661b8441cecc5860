// The real progress window, opened in-process and driven through the operations a download
// uses, with real button clicks, keys and close messages; its texts are read back from the
// controls.
#include "viewer/update/win32/progress_window_win32.hpp"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>

#include "common/testing/fixed_clock.hpp"
#include "common/testing/temp_folder.hpp"
#include "common/testing/win32/gui_driver.hpp"
#include "common/testing/win32/gui_reading.hpp"
#include "viewer/update/http_client.hpp"

namespace karvelo {
namespace {

using testing::holdForScreenshot;
using testing::pump;
using testing::runSteps;
using testing::when;
using testing::windowText;

// 812 kB in bytes (831488), so the size text shows "812 kB" and 100 kB of it is 12.3 %, shown as
// 12 %.
constexpr std::int64_t kLength = 812 * 1024;

// A mouse click into a button, as the button receives it.
void click(HWND button) {
    // The point is the middle of the button's own client area, because mouse messages carry client
    // coordinates of the window that receives them.
    RECT rect{};
    GetClientRect(button, &rect);
    const LPARAM at = MAKELPARAM(rect.right / 2, rect.bottom / 2);
    // Posted rather than sent, so the click waits in the queue until a wait of the window handles
    // its events; this is how the clicks set up in runSteps reach the button during a wait.
    PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(button, WM_LBUTTONUP, 0, at);
}

// A server in memory: answers a request for one of its paths with the file (or, for "HEAD",
// only its header), in pieces of at most 4096 bytes.
class CannedNetwork final : public Network {
  public:
    // The files are keyed by the path as it appears in the request, for example "/dlct.txt".
    explicit CannedNetwork(std::map<std::string, std::string> files) : files_(std::move(files)) {}
    // Host, port and timeout are ignored; each connection reads the network's own map, so the
    // network must outlive every connection it hands out.
    std::unique_ptr<Connection> connect(std::string_view, std::uint16_t, std::uint32_t) override {
        return std::make_unique<CannedConnection>(files_);
    }

  private:
    class CannedConnection final : public Connection {
      public:
        explicit CannedConnection(const std::map<std::string, std::string>& files)
            : files_(files) {}
        // The request is collected whole; it is read only on the first waitReadable or receive, so
        // everything sent before then counts.
        int send(std::string_view bytes) override {
            request_ += bytes;
            return static_cast<int>(bytes.size());
        }
        // After stop every wait fails. Otherwise it reports data while answer bytes remain and
        // closed once all are delivered, so an unknown path, with its empty answer, reads as a
        // closed connection at once.
        Readable waitReadable(std::uint32_t) override {
            if (stopped_) return Readable::failed;
            answer();
            return sent_ < answer_.size() ? Readable::data : Readable::closed;
        }
        // Each piece is the smallest of the caller's buffer, the bytes left and 4096, so a 300 kB
        // body arrives over many calls; after stop it returns -1.
        int receive(std::span<char> buffer) override {
            if (stopped_) return -1;
            answer();
            const std::size_t count =
                std::min({buffer.size(), answer_.size() - sent_, std::size_t(4096)});
            std::memcpy(buffer.data(), answer_.data() + sent_, count);
            sent_ += count;
            return static_cast<int>(count);
        }
        void stop() override { stopped_ = true; }

      private:
        // The answer is built only once, on the first look, from everything sent so far.
        void answer() {
            if (answered_) return;
            answered_ = true;
            // "HEAD /path HTTP/1.1" or "GET http://host/path HTTP/1.0"
            std::string target = request_.substr(request_.find(' ') + 1);
            target = target.substr(0, target.find(' '));
            if (const auto scheme = target.find("://"); scheme != std::string::npos) {
                target = target.substr(target.find('/', scheme + 3));
            }
            const auto file = files_.find(target);
            // An unknown path leaves the answer empty, not a 404.
            if (file == files_.end()) return;
            answer_ = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(file->second.size()) +
                      "\r\n\r\n";
            // Only a GET gets the body; a HEAD still gets the same Content-Length, so the client
            // learns the size without a transfer.
            if (request_.starts_with("GET")) answer_ += file->second;
        }
        const std::map<std::string, std::string>& files_;
        std::string request_, answer_;
        std::size_t sent_ = 0;
        bool answered_ = false;
        std::atomic<bool> stopped_ = false;
    };
    std::map<std::string, std::string> files_;
};

// Four ways of closing; the test using them repeats its whole run once for each.
const std::vector<testing::CloseWay> kCloseWays = testing::closeWays(
    testing::kByEsc | testing::kByAltF4 | testing::kByCloseBox | testing::kByCloseMessage);

class ProgressWindowGui : public ::testing::Test {
  protected:
    // Puts a file at the fallback picture's path before every test, so the tests can check when
    // the window removes it: it is gone after opening when the frames are drawn, and after closing
    // otherwise.
    void SetUp() override { ASSERT_TRUE(files->writeFile(gifPath, "GIF89a")); }

    HWND item(int id) const { return GetDlgItem(window.handle(), id); }
    std::string text(int id) const { return windowText(item(id)); }
    bool visible(int id) const { return IsWindowVisible(item(id)) != FALSE; }
    bool enabled(int id) const { return IsWindowEnabled(item(id)) != FALSE; }
    // GetWindowRect gives screen coordinates; mapping the rectangle's two corners into the window
    // gives the control's left edge relative to the window's client area, as the layout checks
    // expect.
    int left(int id) const {
        RECT rect{};
        GetWindowRect(item(id), &rect);
        MapWindowPoints(nullptr, window.handle(), reinterpret_cast<POINT*>(&rect), 2);
        return rect.left;
    }
    int barPosition() const { return int(SendMessageA(item(kIdProgressBar), PBM_GETPOS, 0, 0)); }
    // With FALSE, PBM_GETRANGE returns the upper limit of the range.
    int barMaximum() const {
        return int(SendMessageA(item(kIdProgressBar), PBM_GETRANGE, FALSE, 0));
    }
    HANDLE picture() const {
        return reinterpret_cast<HANDLE>(
            SendMessageA(item(kIdProgressPicture), STM_GETIMAGE, IMAGE_BITMAP, 0));
    }

    // Font slot 2 makes the window use the fixture's bold font; the parent 0 means a window of its
    // own.
    bool open(std::string_view counter = "12.12.2026") {
        return window.openProgressWindow(0, 2, kLength, "127.0.0.1", counter);
    }
    // Opens the window and presses "Start".
    void start() {
        ASSERT_TRUE(open());
        // The click runs as a step while waitForStart handles the window's events, so waitForStart
        // sees "Start" pressed.
        runSteps({[this] { click(item(kIdProgressStart)); }});
        ASSERT_TRUE(window.waitForStart());
    }

    testing::TempFolder temp;
    std::unique_ptr<FileSystem> files = makeSystemFileSystem();
    std::string gifPath = temp.path() + "pc_fileload.gif";
    testing::FixedClock clock;
    win32::Font bold = win32::createFont({.bold = true});
    // The font port returns the bold font only for slot 2 and null for the others, which means the
    // system's dialog font; neither a status window to hide nor a shown callback is given.
    Win32ProgressWindow window{
        {*files, clock, temp.path(),
         [this](int slot) -> HFONT { return slot == 2 ? bold.get() : nullptr; }, nullptr, nullptr}};
};

TEST_F(ProgressWindowGui, OpensWithWhatIsFetchedAndFromWhere) {
    ASSERT_TRUE(open());
    const HWND w = window.handle();
    EXPECT_EQ(windowText(w), "Karvelo - Download starten ...");
    RECT client{};
    GetClientRect(w, &client);
    EXPECT_EQ(client.right, 530);
    EXPECT_EQ(client.bottom, 130);
    EXPECT_TRUE(GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // GetMenuState returns -1 for an item that is not in the menu: the system menu offers no
    // "Move".
    EXPECT_EQ(GetMenuState(GetSystemMenu(w, FALSE), SC_MOVE, MF_BYCOMMAND), UINT(-1));
    EXPECT_EQ(text(kIdProgressText), "Download zu 0% abgeschlossen");
    EXPECT_EQ(text(kIdProgressSize), "812 kB / geladen: 0 kB");
    EXPECT_EQ(text(kIdProgressHost), "127.0.0.1");
    EXPECT_EQ(text(kIdProgressCounter), "12.12.2026");
    EXPECT_EQ(barMaximum(), kLength);
    EXPECT_TRUE(visible(kIdProgressStart) && enabled(kIdProgressStart));
    for (int id : {kIdProgressCancel, kIdProgressNotice, kIdProgressCountdown}) {
        EXPECT_FALSE(visible(id)) << id;
    }
    EXPECT_EQ(SendMessageA(item(kIdProgressText), WM_GETFONT, 0, 0),
              reinterpret_cast<LRESULT>(bold.get()));
    // The frames are drawn, so the animated fallback picture is not needed.
    EXPECT_TRUE(window.animated());
    EXPECT_FALSE(files->fileExists(gifPath));
    window.closeProgressWindow();
    EXPECT_FALSE(window.handle());
    // A second close on the closed window must do nothing, as the destructor calls it once more.
    window.closeProgressWindow();
}

TEST_F(ProgressWindowGui, RunsThroughTransferCompletionAndSaving) {
    ASSERT_TRUE(open());
    runSteps({[this] { click(item(kIdProgressStart)); }});
    ASSERT_TRUE(window.waitForStart());
    EXPECT_EQ(windowText(window.handle()), "Karvelo - Download gestartet, warte auf Server ...");
    EXPECT_FALSE(enabled(kIdProgressStart));

    window.resetAnimation();
    // 100 kB of 812 kB is 12.3 %, shown as 12 %; the bar counts bytes, as its maximum is the
    // length.
    window.showTransferProgress(100 * 1024);
    EXPECT_EQ(windowText(window.handle()), "Karvelo - Download läuft ...");
    EXPECT_EQ(text(kIdProgressText), "Download zu 12% abgeschlossen");
    EXPECT_EQ(text(kIdProgressSize), "812 kB / geladen: 100 kB");
    EXPECT_EQ(barPosition(), 100 * 1024);
    // 12.4 % is not more than one point ahead: the texts stay.
    window.showTransferProgress(101 * 1024);
    EXPECT_EQ(text(kIdProgressText), "Download zu 12% abgeschlossen");
    EXPECT_EQ(text(kIdProgressSize), "812 kB / geladen: 100 kB");
    EXPECT_EQ(barPosition(), 101 * 1024);
    EXPECT_FALSE(window.takeEventClosed());

    // The first step after the reset still shows frame 0; after frame 4 comes frame 1.
    std::vector<HANDLE> shown;
    for (int i = 0; i < 7; ++i) {
        // 101 ms on the fixed clock is enough for one step each round; the second call at the same
        // tick is too soon. The seven rounds show frames 0, 1, 2, 3, 4, 1, 2.
        clock.ticks += 101;
        window.advanceAnimation();
        shown.push_back(picture());
        window.advanceAnimation();  // too soon: nothing changes
        EXPECT_EQ(picture(), shown.back());
    }
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_NE(shown[4], shown[0]);
    EXPECT_EQ(shown[5], shown[1]);
    EXPECT_EQ(shown[6], shown[2]);

    // 4000 ms appears as "4.0 Sekunden"; the capped total equals the length, so the texts show 100
    // %.
    window.showCompletion(kLength, 4000, kLength);
    EXPECT_EQ(text(kIdProgressText), "Download zu 100% abgeschlossen in 4.0 Sekunden (202 kB/sek)");
    EXPECT_EQ(text(kIdProgressSize), "812 kB / geladen: 812 kB");
    EXPECT_EQ(text(kIdProgressStart), "Installieren");
    EXPECT_TRUE(enabled(kIdProgressStart));
    // The wait for "Installieren" lasts 120 s, and the countdown starts there.
    EXPECT_EQ(text(kIdProgressNotice), "Nach 120 s erfolgt automatisch ein Abbruch:");
    EXPECT_EQ(text(kIdProgressCountdown), "120 s");
    for (int id : {kIdProgressCancel, kIdProgressNotice, kIdProgressCountdown}) {
        EXPECT_TRUE(visible(id)) << id;
    }

    std::string countdown[2];
    // The countdown shows 120 minus the whole seconds passed: after 1000 ms it shows 119 s, and
    // after 6500 ms it shows 114 s. The steps run while waitForInstall handles events.
    runSteps({
        [this] { clock.ticks += 1000; },
        [&] {
            countdown[0] = text(kIdProgressCountdown);
            clock.ticks += 5500;
        },
        [&] {
            countdown[1] = text(kIdProgressCountdown);
            click(item(kIdProgressStart));
        },
    });
    EXPECT_TRUE(window.waitForInstall());
    EXPECT_EQ(countdown[0], "119 s");
    EXPECT_EQ(countdown[1], "114 s");
    for (int id : {kIdProgressStart, kIdProgressNotice, kIdProgressCountdown}) {
        EXPECT_FALSE(visible(id)) << id;
    }
    EXPECT_TRUE(visible(kIdProgressCancel));
    // After "Installieren" only the cancel button stays, moved to the left edge at 16.
    EXPECT_EQ(left(kIdProgressCancel), 16);

    window.showSaving(kLength);
    EXPECT_EQ(windowText(window.handle()),
              "Karvelo - Setupdatei speichern im temporären Ordner ...");
    EXPECT_EQ(text(kIdProgressNotice), "Die Datei wird gespeichert ...");
    EXPECT_TRUE(visible(kIdProgressNotice));
    EXPECT_EQ(left(kIdProgressNotice), 126);
    // 831488 bytes divided by 262144 gives 3 whole steps, so the bar runs from 0 to 3 while
    // saving.
    EXPECT_EQ(barMaximum(), 3);  // steps of 256 kB
    // False means go on: 524288 written bytes are 2 steps.
    EXPECT_FALSE(window.showSavingProgress(2 * 262144));
    EXPECT_EQ(barPosition(), 2);
    // The posted click is handled inside the next showSavingProgress, which then returns true to
    // stop the saving.
    click(item(kIdProgressCancel));
    EXPECT_TRUE(window.showSavingProgress(kLength));
    window.closeProgressWindow();
    EXPECT_FALSE(window.handle());
}

TEST_F(ProgressWindowGui, DisturbanceWaitsForAbbruchOrClosing) {
    // One round acknowledges the disturbance with the button, the other closes the window. Both
    // are done as steps while showDisturbance waits, after the notice, its place and the button's
    // text "Abbruch" have been read.
    for (const bool closeIt : {false, true}) {
        start();
        window.showTransferProgress(4096);
        std::string notice, button;
        int noticeLeft = 0;
        runSteps({[&] {
            notice = visible(kIdProgressNotice) ? text(kIdProgressNotice) : "";
            noticeLeft = left(kIdProgressNotice);
            button = enabled(kIdProgressStart) ? text(kIdProgressStart) : "";
            if (closeIt) {
                PostMessageA(window.handle(), WM_CLOSE, 0, 0);
            } else {
                click(item(kIdProgressStart));
            }
        }});
        window.showDisturbance();
        EXPECT_EQ(notice, "Serververbindung gestört ...");
        EXPECT_EQ(noticeLeft, 126);
        EXPECT_EQ(button, "Abbruch");
        // On a disturbance the bar is filled to its end.
        EXPECT_EQ(barPosition(), barMaximum());
        // Acknowledged, the transfer ends as it ended; closed, it is cancelled.
        EXPECT_EQ(window.takeEventClosed(), closeIt);
        window.closeProgressWindow();
    }
}

TEST_F(ProgressWindowGui, EveryWayOfClosingEndsEveryWait) {
    for (const auto& way : kCloseWays) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(open());
        // Closing during waitForStart makes it return false, and the window is released inside the
        // wait without a call to closeProgressWindow.
        runSteps({[&] { way.close({window.handle()}); }});
        EXPECT_FALSE(window.waitForStart());
        EXPECT_FALSE(window.handle());  // released at once
        EXPECT_FALSE(files->fileExists(gifPath));

        start();
        // Closed outside any wait: the close is still reported by the next takeEventClosed.
        way.close({window.handle()});
        EXPECT_TRUE(window.takeEventClosed());
        window.closeProgressWindow();

        start();
        window.showCompletion(kLength, 1000, kLength);
        runSteps({[&] { way.close({window.handle()}); }});
        // A close during the wait for "Installieren" counts as no installation.
        EXPECT_FALSE(window.waitForInstall());
        window.closeProgressWindow();

        start();
        window.showSaving(kLength);
        way.close({window.handle()});
        // True during saving means stop, as with the cancel button.
        EXPECT_TRUE(window.showSavingProgress(4096));
        window.closeProgressWindow();
    }
}

TEST_F(ProgressWindowGui, InstallWaitEndsOnAbbruchOrAfter120Seconds) {
    start();
    window.showCompletion(kLength, 1000, kLength);
    // The cancel button ends the wait for "Installieren" with false, as closing does.
    runSteps({[this] { click(item(kIdProgressCancel)); }});
    EXPECT_FALSE(window.waitForInstall());
    window.closeProgressWindow();

    start();
    window.showCompletion(kLength, 1000, kLength);
    std::string last;
    // After exactly 120000 ms the countdown reads "0 s" and the wait goes on; one more millisecond
    // ends it.
    runSteps({[this] { clock.ticks += 120000; },
              [&] {
                  last = text(kIdProgressCountdown);
                  clock.ticks += 1;
              }});
    EXPECT_FALSE(window.waitForInstall());
    EXPECT_EQ(last, "0 s");
    // Running out of time does not close the window; closing is left to the caller.
    EXPECT_TRUE(window.handle());  // the download closes it
}

TEST_F(ProgressWindowGui, WithoutCounterTextOnlyClosingIsOffered) {
    // An empty counter text leaves "Start" disabled, so the queued click is lost and only the
    // close ends the wait, with false.
    ASSERT_TRUE(open(""));
    EXPECT_FALSE(enabled(kIdProgressStart));
    runSteps({[this] { click(item(kIdProgressStart)); },
              [this] { PostMessageA(window.handle(), WM_CLOSE, 0, 0); }});
    EXPECT_FALSE(window.waitForStart());
}

TEST_F(ProgressWindowGui, WithoutItsFramesShowsAStillPictureForItsWholeLife) {
    // The first picture of the fallback GIF; the program's icon when that cannot be read.
    for (const bool gif : {true, false}) {
        SCOPED_TRACE(gif ? "GIF" : "icon");
        ASSERT_TRUE(files->writeFile(gifPath, gif ? win32::fallbackPictureBytes() : "GIF89a"));
        // With 900 as the first frame's resource the window runs without its frames, as animated()
        // reports below.
        Win32ProgressWindow still{{*files, clock, temp.path(), nullptr, nullptr, nullptr, 900}};
        ASSERT_TRUE(still.openProgressWindow(0, 2, 1024, "127.0.0.1", "12.12.2026"));
        EXPECT_FALSE(still.animated());
        // Without frames the fallback picture stays in the temporary folder while the window is
        // open, and is removed when it closes.
        EXPECT_TRUE(files->fileExists(gifPath));
        const HWND image = GetDlgItem(still.handle(), kIdProgressPicture);
        EXPECT_EQ(SendMessageA(image, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0, gif);
        EXPECT_EQ(SendMessageA(image, STM_GETICON, 0, 0) != 0, !gif);
        // A length under one kB is shown in bytes, not as "1 kB".
        EXPECT_EQ(windowText(GetDlgItem(still.handle(), kIdProgressSize)),
                  "1024 Byte / geladen: 0 Byte");
        const LRESULT shown = SendMessageA(image, STM_GETIMAGE, IMAGE_BITMAP, 0);
        // Neither a step of the animation nor the completion replaces the still picture.
        clock.ticks += 1000;
        still.advanceAnimation();
        still.showCompletion(1024, 10, 1024);
        EXPECT_EQ(SendMessageA(image, STM_GETIMAGE, IMAGE_BITMAP, 0), shown);
        still.closeProgressWindow();
        EXPECT_FALSE(files->fileExists(gifPath));
    }
}

TEST(StillPicture, DrawsTheFirstPictureOfTheFallbackGif) {
    const COLORREF face = RGB(212, 208, 200);
    // The picture is drawn 40 by 40 on the given face colour, which fills what the GIF leaves
    // transparent or uncovered.
    const win32::Bitmap still =
        win32::makeStillPicture(win32::fallbackPictureBytes(), 40, 40, face);
    ASSERT_TRUE(still);
    DIBSECTION dib{};
    ASSERT_EQ(GetObjectA(still, sizeof dib, &dib), int(sizeof dib));
    EXPECT_EQ(dib.dsBm.bmWidth, 40);
    EXPECT_EQ(dib.dsBm.bmBitsPixel, 24);
    // The GIF's own grey corner, and somewhere in the middle the dark screen's frame.
    const auto* bits = static_cast<const std::uint8_t*>(dib.dsBm.bmBits);
    const auto at = [&](int x, int y) {
        // Rows are bmWidthBytes apart, as they are padded to four bytes; each 24-bit pixel is
        // stored as blue, green, red, hence the reversed order in RGB.
        const std::uint8_t* p = bits + y * dib.dsBm.bmWidthBytes + x * 3;
        return RGB(p[2], p[1], p[0]);
    };
    EXPECT_EQ(at(0, 0), face);
    EXPECT_NE(at(20, 32), face);
    // An empty string, a bare header and arbitrary text all give an empty bitmap rather than a
    // picture.
    for (const std::string_view broken : {"", "GIF89a", "not a picture at all"}) {
        EXPECT_FALSE(win32::makeStillPicture(broken, 40, 40, face)) << broken;
    }
}

// The window as the real download drives it: the counter's text, "Start", the transfer, the
// completion and "Installieren", saving; and closing the window before "Installieren".
TEST_F(ProgressWindowGui, ServesARealDownload) {
    // Bytes of i * 7 make every position differ from its neighbours, so a piece that was lost,
    // doubled or moved shows in the saved file.
    std::string setup(300 * 1024, '\0');
    for (std::size_t i = 0; i < setup.size(); ++i) setup[i] = static_cast<char>(i * 7);
    // The counter file's line turns into the counter text checked below; the third path answers
    // the count request.
    CannedNetwork network({{"/setup_karvelo.exe", setup},
                           {"/dlct.txt", "12|345|12.12.2026|23:59:00\r\n"},
                           {"/count.php?id=12", "1"}});
    // The real clock, because the download's own timing runs here, not the test's.
    auto systemClock = makeSystemClock();
    Win32ProgressWindow real{{*files, *systemClock, temp.path(), nullptr, nullptr, nullptr}};
    HttpContext context{network, *files, *systemClock, temp.path(), &real, "GIF89a"};
    DownloadRequest request{"http://127.0.0.1/setup_karvelo.exe",
                            "http://127.0.0.1/dlct.txt",
                            "http://127.0.0.1/count.php?id=12",
                            "setup_karvelo.exe",
                            2,
                            0};
    // The handle is read at each call, since the window is opened and closed inside downloadFile.
    const auto item = [&](int id) { return GetDlgItem(real.handle(), id); };
    // The countdown becomes visible only with the completion, which marks the moment to answer.
    const auto completed = [&] { return IsWindowVisible(item(kIdProgressCountdown)) != FALSE; };

    // Both rounds use the same network and files: once "Installieren" is pressed, and once the
    // window is closed while waiting for it.
    for (const bool install : {true, false}) {
        SCOPED_TRACE(install ? "Installieren" : "closed");
        std::string counter, completion;
        // Each step waits for its condition: the first for the window to open, to read the counter
        // and press "Start", the second for the completion.
        runSteps({
            when([&] { return real.handle() != nullptr; },
                 [&] {
                     counter = windowText(item(kIdProgressCounter));
                     click(item(kIdProgressStart));
                 }),
            when(completed,
                 [&] {
                     completion = windowText(item(kIdProgressText));
                     if (install) {
                         click(item(kIdProgressStart));
                     } else {
                         PostMessageA(real.handle(), WM_CLOSE, 0, 0);
                     }
                 }),
        });
        // Returns the saved size as text, or an error text when the user closes or the wait ends.
        const std::string result = downloadFile(context, request);
        EXPECT_EQ(counter, "12.12.2026 - 23:59:00 Uhr / Anzahl der Downloads bisher: 345");
        EXPECT_TRUE(completion.starts_with("Download zu 100% abgeschlossen in ")) << completion;
        // Either way the download closes the window, removes the fallback picture and, when there
        // is no installation, keeps no setup file.
        EXPECT_FALSE(real.handle());
        EXPECT_FALSE(files->fileExists(gifPath));
        const auto saved = files->readFile(temp.path() + "setup_karvelo.exe");
        if (install) {
            EXPECT_EQ(result, std::to_string(setup.size()));
            EXPECT_TRUE(saved && *saved == setup);
        } else {
            EXPECT_EQ(result, "#False 15|Timeout oder Benutzerabbruch");
            EXPECT_FALSE(saved);
        }
    }
}

TEST_F(ProgressWindowGui, DISABLED_TransferForScreenshot) {
    start();
    window.resetAnimation();
    // Three steps of 101 ms bring the animation to frame 2, with the bar at 43 % of the length.
    clock.ticks += 101;
    window.advanceAnimation();
    clock.ticks += 101;
    window.advanceAnimation();
    clock.ticks += 101;
    window.advanceAnimation();
    window.showTransferProgress(kLength * 43 / 100);
    holdForScreenshot();
    window.closeProgressWindow();
}

TEST_F(ProgressWindowGui, DISABLED_CompletionForScreenshot) {
    start();
    window.showTransferProgress(kLength);
    window.showCompletion(kLength, 4000, kLength);
    holdForScreenshot();
    window.closeProgressWindow();
}

TEST_F(ProgressWindowGui, DISABLED_StillPictureForScreenshot) {
    ASSERT_TRUE(files->writeFile(gifPath, win32::fallbackPictureBytes()));
    Win32ProgressWindow still{{*files, clock, temp.path(),
                               [this](int) -> HFONT { return bold.get(); }, nullptr, nullptr, 900}};
    ASSERT_TRUE(still.openProgressWindow(0, 2, kLength, "127.0.0.1", "12.12.2026"));
    holdForScreenshot();
    still.closeProgressWindow();
}

}  // namespace
}  // namespace karvelo
