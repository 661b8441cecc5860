// The update windows under Wine: the real windows on the test's thread, driven by a user on
// a second thread with real messages (clicks, keys, typing, the up-down arrows) and read
// back from there while each window's own loop runs.
#include "viewer/update/win32/update_windows_win32.hpp"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/testing/win32/gui_reading.hpp"

namespace karvelo {
namespace {

using karvelo::testing::pump;
using karvelo::testing::windowText;

// A message number from the WM_APP range, which is free for a program's own messages, so the
// marker window's procedure cannot mistake a system message for it.
constexpr UINT kMarkerMessage = WM_APP + 7;

// A message-only window of the test's thread: a message posted to it behind others arrives
// once those have been handled.
class Marker {
  public:
    // Runs on the test's thread, so the message-only window belongs to that thread and its posted
    // messages wait in the same queue as those the user posts to the update windows. When a second
    // Marker registers the class again, the registration fails because the class exists, and the
    // window is made from the class already there.
    Marker() {
        WNDCLASSA cls{};
        cls.lpfnWndProc = procedure;
        cls.hInstance = GetModuleHandleA(nullptr);
        cls.lpszClassName = "KarveloTestMarker";
        RegisterClassA(&cls);
        window_ = CreateWindowExA(0, cls.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  cls.hInstance, nullptr);
        // The event is already made at this point, since the member initialiser of event_ runs
        // before the constructor body; the static procedure finds the event here because it has no
        // object of its own.
        SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(event_));
    }
    ~Marker() {
        // The window goes first, so no marker message can still be handled and signal an event
        // whose handle is closed.
        DestroyWindow(window_);
        CloseHandle(event_);
    }
    // From the user's thread: waits until what it posted before has been handled.
    bool reached() {
        // The event is manual-reset, so a signal left over from an earlier call would end the wait
        // at once unless it is cleared here.
        ResetEvent(event_);
        // Posted messages of one thread are taken in order, so once this one is handled, every key
        // or character posted before it to the update windows has been handled too.
        PostMessageA(window_, kMarkerMessage, 0, 0);
        // False when the test's thread has run no loop for 5 s; callers check this with
        // EXPECT_TRUE.
        return WaitForSingleObject(event_, 5000) == WAIT_OBJECT_0;
    }

  private:
    // Static because Windows calls it without an object; the event comes from the window's user
    // data, set in the constructor.
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == kMarkerMessage) {
            SetEvent(reinterpret_cast<HANDLE>(GetWindowLongPtrA(window, GWLP_USERDATA)));
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }
    // Manual-reset and unsignalled at the start, so it stays set until reached() clears it.
    HANDLE event_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HWND window_ = nullptr;
};

// The user at the screen: acts on a thread of its own, so the windows run their own loops
// meanwhile. Clicks are sent (the control handles them at once); keys and characters are
// posted like the keyboard's and followed by the marker.
class User {
  public:
    // Holds a reference, so the marker must outlive the user; the fixture declares the marker
    // first for this reason.
    explicit User(Marker& marker) : marker_(marker) {}
    // A std::thread destroyed while still joinable ends the program, so the destructor joins the
    // thread through finish().
    ~User() { finish(); }

    void start(std::function<void(User&)> script) {
        // The script is moved into the thread; done_ is set only after the script returns, and
        // that ends the message loop in finish().
        thread_ = std::thread([this, script = std::move(script)] {
            script(*this);
            done_ = true;
        });
    }
    // On the test's thread: keeps the windows answering until the script has ended.
    void finish() {
        // Nothing to do when no script was started or the thread was already joined.
        if (!thread_.joinable()) return;
        // A limit of 20 s, so a script that hangs cannot hold the test forever; join() below still
        // waits for it.
        const DWORD until = GetTickCount() + 20000;
        while (!done_ && GetTickCount() < until) {
            // Wakes within 10 ms or as soon as input comes, including messages sent from the
            // user's thread; pump() then handles them, so a blocked SendMessageA from the script
            // can return.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            pump();
        }
        thread_.join();
    }

    // Called from onShown on the test's thread while the script polls window() on its own thread,
    // which is why window_ is atomic.
    void shown(HWND window) { window_ = window; }
    // The window once it is shown; null after 10 s.
    HWND window() {
        // 1000 passes of 10 ms make the 10 s limit.
        for (int i = 0; i < 1000 && !window_; ++i) Sleep(10);
        return window_;
    }

    // Sent across threads: the call blocks until the window's loop on the test's thread has
    // handled the click, so no marker is needed afterwards.
    void click(HWND control) { SendMessageA(control, BM_CLICK, 0, 0); }
    void key(HWND target, UINT message, WPARAM key, LPARAM flags = 0) {
        // The low bit sets a repeat count of 1 in lParam, as a single key press from the keyboard
        // carries.
        PostMessageA(target, message, key, flags | 1);
        EXPECT_TRUE(marker_.reached());
    }
    void escape(HWND target) { key(target, WM_KEYDOWN, VK_ESCAPE); }
    // Bit 29 of lParam is the context code that says Alt is held, which makes WM_SYSKEYDOWN with
    // F4 read as Alt+F4.
    void altF4(HWND target) { key(target, WM_SYSKEYDOWN, VK_F4, 1 << 29); }
    void type(HWND field, const std::string& text) {
        // The cast to unsigned char keeps bytes above 127 from being sign-extended into WPARAM;
        // one marker wait after the last character covers them all.
        for (const char c : text) PostMessageA(field, WM_CHAR, static_cast<unsigned char>(c), 1);
        EXPECT_TRUE(marker_.reached());
    }

  private:
    Marker& marker_;
    std::thread thread_;
    // Written by the script's thread and read by finish() on the test's thread, hence atomic.
    std::atomic<bool> done_{false};
    std::atomic<HWND> window_{nullptr};
};

// GetMenuState answers -1 for a command the system menu lacks, so this is true only when the
// command is still in the menu.
bool hasSystemCommand(HWND window, UINT command) {
    return GetMenuState(GetSystemMenu(window, FALSE), command, MF_BYCOMMAND) !=
           static_cast<UINT>(-1);
}

// The client rectangle starts at 0,0, so right and bottom are its width and height.
SIZE clientSize(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return {rect.right, rect.bottom};
}

bool topmost(HWND window) {
    return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// The text and background colours a static control is painted with, as its container
// answers WM_CTLCOLORSTATIC.
struct Painted {
    COLORREF text, background;
};
// The memory DC stands in for a control's paint DC: the container's answer sets the text and
// background colours on it, and they are read back before the DC is deleted. The brush it returns
// is not used here.
Painted paintedColours(HWND control) {
    HDC dc = CreateCompatibleDC(nullptr);
    SendMessageA(GetParent(control), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(control));
    const Painted painted{GetTextColor(dc), GetBkColor(dc)};
    DeleteDC(dc);
    return painted;
}

// `count` frames of 200 x 40, each a plain colour of its own.
std::vector<FrameBitmap> plainFrames(int count) {
    // Each bitmap is drawn in a memory DC compatible with the screen and selected back out before
    // the DC is deleted, so the bitmap is no longer held by any DC once it goes into the vector.
    std::vector<FrameBitmap> frames;
    HDC screen = GetDC(nullptr);
    for (int i = 0; i < count; ++i) {
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 40);
        HDC dc = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        // The colours differ per index: frame 0 is RGB(0, 255, 128), frame 12 is RGB(240, 15,
        // 128), so each frame gives a different picture.
        HBRUSH brush = CreateSolidBrush(RGB(20 * i, 255 - 20 * i, 128));
        RECT all{0, 0, 200, 40};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        SelectObject(dc, old);
        DeleteDC(dc);
        frames.emplace_back(bitmap);
    }
    ReleaseDC(nullptr, screen);
    return frames;
}

// Each test gets a visible parent window of its own on the test's thread. The user is declared
// after the marker it refers to, so it is destroyed first and its finish() still finds the marker.
class UpdateWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        WNDCLASSA cls{};
        cls.lpfnWndProc = DefWindowProcA;
        cls.hInstance = GetModuleHandleA(nullptr);
        cls.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
        cls.lpszClassName = "KarveloTestParent";
        RegisterClassA(&cls);
        parent = CreateWindowExA(0, cls.lpszClassName, "Karvelo", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 20, 20, 700, 500, nullptr, nullptr, cls.hInstance, nullptr);
        ASSERT_TRUE(parent);
        // Handles the parent's creation and showing messages before a test looks at the parent's
        // state.
        pump();
    }
    // Runs before the members are destroyed, so the parent goes while the fonts still exist.
    void TearDown() override { DestroyWindow(parent); }

    // The update windows take their parent as an integer, not as an HWND.
    std::uintptr_t parentId() const { return reinterpret_cast<std::uintptr_t>(parent); }

    win32::Font font = win32::createFont({});
    // The bold font is handed to the windows as their button font.
    win32::Font bold = win32::createFont({.bold = true});
    HWND parent = nullptr;
    Marker marker;
    User user{marker};
};

// --- search window ----------------------------------------------------------------------

// With the viewer's own pictures, which this test program carries as the viewer does.
TEST_F(UpdateWindows, SearchWindowFollowsTheQuery) {
    Win32UpdateSearchWindow search(font, bold);
    search.onShown = [&](HWND window) { user.shown(window); };
    // Opening disables the parent and makes the search window its owned window, as the checks
    // below expect.
    ASSERT_TRUE(search.open(parentId(), "Karvelo"));
    const HWND window = search.handle();
    EXPECT_EQ(windowText(window), "Karvelo Update ...");
    EXPECT_EQ(clientSize(window).cx, 260);
    EXPECT_EQ(clientSize(window).cy, 160);
    // Neither closing nor moving is offered in the system menu.
    EXPECT_FALSE(hasSystemCommand(window, SC_CLOSE));
    EXPECT_FALSE(hasSystemCommand(window, SC_MOVE));
    EXPECT_EQ(GetWindow(window, GW_OWNER), parent);
    EXPECT_FALSE(IsWindowEnabled(parent));
    EXPECT_EQ(windowText(search.control(Win32UpdateSearchWindow::kIdTopText)),
              "Bitte starten Sie den Vorgang ...");
    EXPECT_EQ(windowText(search.control(Win32UpdateSearchWindow::kIdAdvice)),
              "Stellen Sie sicher:\r- das der PC mit einem Netzwerk verbunden ist\r"
              "- das die Firewalleinstellungen stimmen");
    EXPECT_EQ(windowText(search.control(Win32UpdateSearchWindow::kIdCountdown)),
              "Timeout: 60 Sekunden");
    // Before the start the top text shows on yellow and the countdown on white.
    EXPECT_EQ(paintedColours(search.control(Win32UpdateSearchWindow::kIdTopText)).background,
              RGB(255, 255, 0));
    EXPECT_EQ(paintedColours(search.control(Win32UpdateSearchWindow::kIdCountdown)).background,
              RGB(255, 255, 255));
    EXPECT_TRUE(search.hasAnimation());

    user.start([&](User& u) {
        if (!u.window()) return;
        u.click(search.control(Win32UpdateSearchWindow::kIdStart));
    });
    // waitForStart runs the window's loop until a button is pressed; the Start click from the
    // script makes it return true.
    EXPECT_TRUE(search.waitForStart());
    user.finish();

    // Searching turns the title and top text over, paints the top text and countdown green and
    // disables the Start button.
    search.showSearching("Karvelo Setupdatei wird gesucht ...",
                         "Bitte warten, die Suche läuft ...");
    EXPECT_EQ(windowText(window), "Karvelo Setupdatei wird gesucht ...");
    const HWND top = search.control(Win32UpdateSearchWindow::kIdTopText);
    const HWND countdown = search.control(Win32UpdateSearchWindow::kIdCountdown);
    // The window text is read back as ANSI, in which ä is the single byte 0xE4.
    EXPECT_EQ(windowText(top), "Bitte warten, die Suche l\xE4uft ...");
    EXPECT_EQ(paintedColours(top).background, RGB(0, 255, 0));
    EXPECT_EQ(paintedColours(countdown).background, RGB(0, 255, 0));
    EXPECT_FALSE(IsWindowEnabled(search.control(Win32UpdateSearchWindow::kIdStart)));

    struct Countdown {
        const char* text;
        Rgb background, textColour;
    };
    // Three countdown states, each with its own text and colours; the container must answer with
    // exactly the colours given.
    for (const Countdown& c : {Countdown{"Timeout: 25 Sekunden", {0, 255, 0}, {0, 0, 0}},
                               Countdown{"Timeout: 15 Sekunden", {255, 255, 0}, {0, 0, 0}},
                               Countdown{"Timeout: 9 Sekunden", {255, 0, 0}, {255, 255, 255}}}) {
        search.showCountdown(c.text, c.background, c.textColour);
        EXPECT_EQ(windowText(countdown), c.text);
        const Painted painted = paintedColours(countdown);
        // Rgb is turned into a COLORREF with the RGB macro for the comparison.
        EXPECT_EQ(painted.background, RGB(c.background.red, c.background.green, c.background.blue));
        EXPECT_EQ(painted.text, RGB(c.textColour.red, c.textColour.green, c.textColour.blue));
    }

    const HWND image = search.control(Win32UpdateSearchWindow::kIdAnimation);
    std::vector<LRESULT> shown;
    // Frame 13 lies one past the last of the thirteen frames, so it shows the same bitmap as frame
    // 0.
    for (const int frame : {0, 1, 12, 13}) {
        search.showFrame(frame);
        shown.push_back(SendMessageA(image, STM_GETIMAGE, IMAGE_BITMAP, 0));
    }
    EXPECT_NE(shown[0], 0);
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_NE(shown[2], shown[0]);
    EXPECT_EQ(shown[3], shown[0]);  // after frame 12 comes frame 0

    // No event: the wait ends after its time, nothing pressed.
    const DWORD before = GetTickCount();
    // False means nothing was pressed; the check on the time shows that the wait ends near its 150
    // ms.
    EXPECT_FALSE(search.takeEvent(150));
    EXPECT_LT(GetTickCount() - before, 1000u);

    // Closing destroys the window and enables the parent again.
    search.close();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(IsWindowEnabled(parent));
}

// Twelve and zero frames are both short of the thirteen the animation needs, so the window keeps
// no animation and shows no image.
TEST_F(UpdateWindows, SearchWindowWithoutAllFramesShowsNone) {
    for (const int count : {0, 12}) {
        // The source captures count by reference, and it holds the current pass's value while this
        // window lives.
        Win32UpdateSearchWindow search(font, bold, [&](COLORREF) { return plainFrames(count); });
        ASSERT_TRUE(search.open(parentId(), "Karvelo"));
        EXPECT_FALSE(search.hasAnimation()) << count;
        search.showFrame(0);
        EXPECT_EQ(SendMessageA(search.control(Win32UpdateSearchWindow::kIdAnimation), STM_GETIMAGE,
                               IMAGE_BITMAP, 0),
                  0)
            << count;
        search.close();
    }
}

// The four ways a user can end the search window.
enum class Way { Button, Escape, AltF4, Close };

// Esc is posted to the Cancel button as keyboard input; Alt+F4 goes to the window itself; WM_CLOSE
// is posted without a marker wait.
void endSearch(User& u, Win32UpdateSearchWindow& search, HWND window, Way way) {
    switch (way) {
        case Way::Button:
            u.click(search.control(Win32UpdateSearchWindow::kIdCancel));
            break;
        case Way::Escape:
            u.escape(search.control(Win32UpdateSearchWindow::kIdCancel));
            break;
        case Way::AltF4:
            u.altF4(window);
            break;
        case Way::Close:
            PostMessageA(window, WM_CLOSE, 0, 0);
            break;
    }
}

// Cancelling is tried before the start, where waitForStart must answer false, and during the
// search, where takeEvent must answer true.
TEST_F(UpdateWindows, SearchWindowCancelsEveryWay) {
    for (const bool searching : {false, true}) {
        for (const Way way : {Way::Button, Way::Escape, Way::AltF4, Way::Close}) {
            SCOPED_TRACE(::testing::Message()
                         << "searching " << searching << " way " << static_cast<int>(way));
            Win32UpdateSearchWindow search(font, bold, {});
            // A fresh user per pass, so its window starts null and its thread ends with this pass;
            // the fixture's marker serves them all.
            User u(marker);
            search.onShown = [&](HWND window) { u.shown(window); };
            ASSERT_TRUE(search.open(parentId(), "Karvelo"));
            const HWND window = search.handle();
            u.start([&](User& me) {
                if (!me.window()) return;
                if (searching) {
                    me.click(search.control(Win32UpdateSearchWindow::kIdStart));
                    Sleep(300);  // the query runs a few passes
                }
                endSearch(me, search, window, way);
            });
            bool cancelled = false;
            if (searching) {
                ASSERT_TRUE(search.waitForStart());
                search.showSearching("Karvelo Setupdatei wird gesucht ...", "...");
                // Up to 100 waits of 150 ms, about 15 s, until takeEvent reports the cancel.
                for (int pass = 0; pass < 100 && !cancelled; ++pass)
                    cancelled = search.takeEvent(150);
            } else {
                cancelled = !search.waitForStart();
            }
            u.finish();
            EXPECT_TRUE(cancelled);
            EXPECT_TRUE(IsWindow(window));  // it goes with close(), as the query ends
            search.close();
            EXPECT_FALSE(IsWindow(window));
            EXPECT_TRUE(IsWindowEnabled(parent));
        }
    }
}

// --- result window ----------------------------------------------------------------------

UpdateFindings sampleFindings() {
    // The strings go to the findings' fields in declaration order, which the checks in the first
    // result test match one by one.
    return {"28.12.2012 - 14:30:05",
            "1205.63 kByte",
            "05.03.2012",
            "28.12.2011",
            "V001.000.015",
            "Die Datei auf dem Server ist neuer als die installierte, UpDate empfehlenswert.",
            "http://www.example.com/Programme/windows/setup_karvelo.exe"};
}

// The check box state, whether the interval field is enabled, and the field's text; the defaulted
// comparison lets EXPECT_EQ compare whole states.
struct Gadgets {
    bool checked, enabled;
    std::string text;
    friend bool operator==(const Gadgets&, const Gadgets&) = default;
};
std::ostream& operator<<(std::ostream& out, const Gadgets& g) {
    return out << g.checked << " " << g.enabled << " '" << g.text << "'";
}

// GetDlgItem finds these controls on the window itself, so the result window's controls are its
// direct children.
Gadgets gadgetsOf(HWND window) {
    const HWND field = GetDlgItem(window, Win32UpdateResultWindow::kIdInterval);
    return {SendMessageA(GetDlgItem(window, Win32UpdateResultWindow::kIdAutoQuery), BM_GETCHECK, 0,
                         0) == BST_CHECKED,
            IsWindowEnabled(field) != FALSE, windowText(field)};
}

TEST_F(UpdateWindows, ResultWindowShowsTheFindings) {
    Win32UpdateResultWindow result(font, bold);
    result.onShown = [&](HWND window) { user.shown(window); };
    const UpdateFindings findings = sampleFindings();
    struct Seen {
        std::string title;
        SIZE size{};
        // The defaults are the opposite of what is expected, so a script that finds no window
        // makes the checks fail.
        bool parentEnabled = true, topmost = false, close = true, move = true;
        std::vector<std::string> texts;
        int low = 0, high = 0;
        Gadgets gadgets;
        bool spinEnabled = false;
    } seen;
    user.start([&](User& u) {
        const HWND window = u.window();
        if (!window) return;
        seen.title = windowText(window);
        seen.size = clientSize(window);
        seen.parentEnabled = IsWindowEnabled(parent);
        seen.topmost = topmost(window);
        seen.close = hasSystemCommand(window, SC_CLOSE);
        seen.move = hasSystemCommand(window, SC_MOVE);
        for (const int id :
             {Win32UpdateResultWindow::kIdServerDate, Win32UpdateResultWindow::kIdServerSize,
              Win32UpdateResultWindow::kIdSetupDate, Win32UpdateResultWindow::kIdVersionDate,
              Win32UpdateResultWindow::kIdVersion, Win32UpdateResultWindow::kIdAdvice,
              Win32UpdateResultWindow::kIdUrl}) {
            seen.texts.push_back(windowText(GetDlgItem(window, id)));
        }
        const HWND spin = GetDlgItem(window, Win32UpdateResultWindow::kIdIntervalSpin);
        // UDM_GETRANGE32 writes the lower and upper limit into the two ints.
        SendMessageA(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&seen.low),
                     reinterpret_cast<LPARAM>(&seen.high));
        seen.gadgets = gadgetsOf(window);
        seen.spinEnabled = IsWindowEnabled(spin);
        u.click(GetDlgItem(window, Win32UpdateResultWindow::kIdOk));
    });
    UpdateOptions options{true, 14};
    // run returns only when the window has ended, so everything the script reads happens while the
    // window's own loop runs.
    EXPECT_TRUE(result.run(parentId(), "Karvelo", true, findings, options));
    user.finish();

    EXPECT_EQ(seen.title, "Karvelo - Programm UpDate");
    EXPECT_EQ(seen.size.cx, 410);
    EXPECT_EQ(seen.size.cy, 370);
    EXPECT_FALSE(seen.parentEnabled);
    EXPECT_TRUE(seen.topmost);
    EXPECT_FALSE(seen.close);
    EXPECT_FALSE(seen.move);
    EXPECT_EQ(seen.texts,
              (std::vector<std::string>{findings.serverDateText, findings.serverSizeText,
                                        findings.setupDate, findings.versionDate, findings.version,
                                        findings.advice, findings.url}));
    EXPECT_EQ(seen.low, -1);
    EXPECT_EQ(seen.high, 365);
    EXPECT_EQ(seen.gadgets, (Gadgets{true, true, "14"}));
    EXPECT_TRUE(seen.spinEnabled);
    EXPECT_TRUE(options.autoQuery);
    EXPECT_EQ(options.intervalDays, 14);
    EXPECT_TRUE(IsWindowEnabled(parent));
}

// The interval field holds -1 and is disabled while the automatic query is off; switching it on
// gives 21, the range clamps 400 to 365, and stepping below 0 switches the query off.
TEST_F(UpdateWindows, ResultWindowGadgetsFollowTheUser) {
    // One user's session: each step acts on the real controls, then the gadgets are read.
    struct Step {
        const char* what;
        std::function<void(User&, HWND window)> act;
        Gadgets expected;
    };
    const auto field = [](HWND window) {
        return GetDlgItem(window, Win32UpdateResultWindow::kIdInterval);
    };
    const auto checkBox = [](HWND window) {
        return GetDlgItem(window, Win32UpdateResultWindow::kIdAutoQuery);
    };
    // Clicks on the up-down's lower arrow.
    const auto stepDown = [](HWND window) {
        const HWND spin = GetDlgItem(window, Win32UpdateResultWindow::kIdIntervalSpin);
        RECT rect{};
        GetClientRect(spin, &rect);
        // The point lies in the middle of the up-down's width and 3 pixels above its bottom,
        // inside the lower arrow.
        const LPARAM at = MAKELPARAM(rect.right / 2, rect.bottom - 3);
        SendMessageA(spin, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(spin, WM_LBUTTONUP, 0, at);
    };
    // Selecting all the text makes the next characters replace the whole value.
    const auto selectAll = [&](HWND window) { SendMessageA(field(window), EM_SETSEL, 0, -1); };
    const std::vector<Step> steps = {
        {"starts switched off", [](User&, HWND) {}, {false, false, "-1"}},
        {"check box on gives 21",
         [&](User& u, HWND w) { u.click(checkBox(w)); },
         {true, true, "21"}},
        {"typed value",
         [&](User& u, HWND w) {
             selectAll(w);
             u.type(field(w), "7");
         },
         {true, true, "7"}},
        {"letters are not taken",
         [&](User& u, HWND w) { u.type(field(w), "a."); },
         {true, true, "7"}},
        {"arrow key up",
         [&](User& u, HWND w) { u.key(field(w), WM_KEYDOWN, VK_UP); },
         {true, true, "8"}},
        {"typed beyond the range",
         [&](User& u, HWND w) {
             selectAll(w);
             u.type(field(w), "400");
         },
         {true, true, "365"}},
        {"typed 0",
         [&](User& u, HWND w) {
             selectAll(w);
             u.type(field(w), "0");
         },
         {true, true, "0"}},
        {"up-down below 0 switches off", [&](User&, HWND w) { stepDown(w); }, {false, false, "-1"}},
        {"check box on again", [&](User& u, HWND w) { u.click(checkBox(w)); }, {true, true, "21"}},
        {"typed -1 switches off",
         [&](User& u, HWND w) {
             selectAll(w);
             u.type(field(w), "-1");
         },
         {false, false, "-1"}},
        {"check box on, then off",
         [&](User& u, HWND w) {
             u.click(checkBox(w));
             u.click(checkBox(w));
         },
         {false, false, "-1"}},
        {"on and typed 30",
         [&](User& u, HWND w) {
             u.click(checkBox(w));
             selectAll(w);
             u.type(field(w), "30");
         },
         {true, true, "30"}},
    };
    // Filled on the user's thread and read only after finish() has joined it.
    std::vector<Gadgets> seen;
    Win32UpdateResultWindow result(font, bold);
    result.onShown = [&](HWND window) { user.shown(window); };
    user.start([&](User& u) {
        const HWND window = u.window();
        if (!window) return;
        for (const Step& step : steps) {
            step.act(u, window);
            seen.push_back(gadgetsOf(window));
        }
        u.click(GetDlgItem(window, Win32UpdateResultWindow::kIdCancel));
    });
    UpdateOptions options{false, 30};
    // Options that start switched off show the field as -1; run answers false because the session
    // ends with Cancel.
    EXPECT_FALSE(result.run(parentId(), "Karvelo", true, sampleFindings(), options));
    user.finish();
    // An assert, so the indexing below cannot run past the steps actually seen.
    ASSERT_EQ(seen.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(seen[i], steps[i].expected) << steps[i].what;
    // "ABBRUCH" takes the options over as well.
    EXPECT_TRUE(options.autoQuery);
    EXPECT_EQ(options.intervalDays, 30);
}

// Every pass first turns the check box on, from options {false, -1}, which gives 21; each way of
// ending keeps these options, and only the OK button makes run answer true.
TEST_F(UpdateWindows, ResultWindowEndsEveryWayWithTheOptions) {
    struct Case {
        const char* name;
        std::function<void(User&, HWND)> end;
        bool confirmed;
    };
    const Case cases[] = {
        {"OK - UpDate",
         [](User& u, HWND w) { u.click(GetDlgItem(w, Win32UpdateResultWindow::kIdOk)); }, true},
        {"ABBRUCH",
         [](User& u, HWND w) { u.click(GetDlgItem(w, Win32UpdateResultWindow::kIdCancel)); },
         false},
        {"Esc", [](User& u, HWND w) { u.escape(GetDlgItem(w, Win32UpdateResultWindow::kIdOk)); },
         false},
        {"Alt+F4", [](User& u, HWND w) { u.altF4(w); }, false},
        {"WM_CLOSE", [](User&, HWND w) { PostMessageA(w, WM_CLOSE, 0, 0); }, false},
    };
    for (const bool disableParent : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << " disableParent " << disableParent);
            Win32UpdateResultWindow result(font, bold);
            User u(marker);
            // Kept to check afterwards that run has destroyed the window.
            HWND shown = nullptr;
            result.onShown = [&](HWND window) {
                shown = window;
                u.shown(window);
            };
            // Read on the user's thread while the window is up; the parent must be disabled and
            // the window topmost only when disableParent is set.
            bool parentEnabled = false, onTop = false;
            u.start([&](User& me) {
                const HWND window = me.window();
                if (!window) return;
                parentEnabled = IsWindowEnabled(parent);
                onTop = topmost(window);
                me.click(GetDlgItem(window, Win32UpdateResultWindow::kIdAutoQuery));
                c.end(me, window);
            });
            UpdateOptions options{false, -1};
            EXPECT_EQ(result.run(parentId(), "Karvelo", disableParent, sampleFindings(), options),
                      c.confirmed);
            u.finish();
            EXPECT_EQ(parentEnabled, !disableParent);
            EXPECT_EQ(onTop, disableParent);
            EXPECT_TRUE(options.autoQuery);
            EXPECT_EQ(options.intervalDays, 21);
            EXPECT_FALSE(IsWindow(shown));
            EXPECT_TRUE(IsWindowEnabled(parent));
        }
    }
}

// --- status window and restart window ---------------------------------------------------

TEST_F(UpdateWindows, StatusWindowIsABareTitleBarOnTop) {
    // The viewer's start-up window when it still exists, else a window of its own.
    HWND start = CreateWindowExA(WS_EX_TOPMOST, "KarveloTestParent", "Karvelo wird geladen ...",
                                 WS_POPUP | WS_CAPTION, 100, 100, 320, 30, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    for (const bool withStart : {true, false}) {
        SCOPED_TRACE(withStart);
        // With a start window given, the status window uses that window rather than one of its
        // own.
        Win32UpdateStatusWindow status(withStart ? start : nullptr);
        status.show(parentId());
        const HWND window = status.handle();
        ASSERT_TRUE(IsWindow(window));
        if (withStart) {
            EXPECT_EQ(window, start);
        }
        RECT rect{};
        GetWindowRect(window, &rect);
        EXPECT_EQ(windowText(window), "Update Download - warte auf Server ...");
        // Centred with an offset: on a 1024 x 768 screen the window starts at left 382 and top 384
        // and is 300 wide, so its right edge is at 682.
        EXPECT_EQ(rect.left, GetSystemMetrics(SM_CXSCREEN) / 2 - 130);
        EXPECT_EQ(rect.top, GetSystemMetrics(SM_CYSCREEN) / 2);
        EXPECT_EQ(rect.right - rect.left, 300);
        // No taller than a caption plus 12 pixels, a bare title bar.
        EXPECT_LE(rect.bottom - rect.top, GetSystemMetrics(SM_CYCAPTION) + 12);
        EXPECT_TRUE(IsWindowVisible(window));
        EXPECT_TRUE(topmost(window));
        EXPECT_FALSE(IsWindowEnabled(parent));
        if (!withStart) {
            // A close command does not take its own window away before the download is done.
            SendMessageA(window, WM_CLOSE, 0, 0);
            EXPECT_TRUE(IsWindow(window));
        }

        // Hiding clears the title, drops topmost, moves the window to 0,0 and enables the parent
        // again.
        status.hide(parentId());
        GetWindowRect(window, &rect);
        EXPECT_FALSE(IsWindowVisible(window));
        EXPECT_FALSE(topmost(window));
        EXPECT_EQ(windowText(window), "");
        EXPECT_EQ(rect.left, 0);
        EXPECT_EQ(rect.top, 0);
        EXPECT_TRUE(IsWindowEnabled(parent));
    }
    // The start window is shared by both passes and destroyed only after them.
    DestroyWindow(start);
}

TEST_F(UpdateWindows, RestartWindowFollows2500MsAndCannotBeCutShort) {
    Win32RestartWindow restart;
    restart.onShown = [&](HWND window) { user.shown(window); };
    struct Seen {
        std::string title;
        SIZE size{};
        bool smooth = false;
        int high = 0, early = -1, late = -1;
    } seen;
    HWND shown = nullptr;
    user.start([&](User& u) {
        const HWND window = u.window();
        if (!window) return;
        shown = window;
        const HWND bar = GetDlgItem(window, Win32RestartWindow::kIdProgress);
        seen.title = windowText(window);
        seen.size = clientSize(window);
        seen.smooth = (GetWindowLongA(bar, GWL_STYLE) & PBS_SMOOTH) != 0;
        // With wParam FALSE, PBM_GETRANGE answers the upper limit, here 2500.
        seen.high = static_cast<int>(SendMessageA(bar, PBM_GETRANGE, FALSE, 0));
        Sleep(300);
        seen.early = static_cast<int>(SendMessageA(bar, PBM_GETPOS, 0, 0));
        // Alt+F4, WM_CLOSE and Esc all reach the window, and run still lasts its full 2500 ms and
        // answers true.
        u.altF4(window);
        PostMessageA(window, WM_CLOSE, 0, 0);
        u.escape(window);
        Sleep(1200);
        seen.late = static_cast<int>(SendMessageA(bar, PBM_GETPOS, 0, 0));
    });
    const DWORD begin = GetTickCount();
    EXPECT_TRUE(restart.run());
    const DWORD took = GetTickCount() - begin;
    user.finish();
    EXPECT_EQ(seen.title, "Karvelo - automatischer Neustart");
    EXPECT_EQ(seen.size.cx, 300);
    EXPECT_EQ(seen.size.cy, 20);
    EXPECT_TRUE(seen.smooth);
    EXPECT_EQ(seen.high, 2500);
    EXPECT_GT(seen.early, 0);
    // After 1200 ms more, at least 800 more steps must show, leaving room for the marker waits and
    // loop delays.
    EXPECT_GT(seen.late, seen.early + 800);
    EXPECT_GE(took, 2500u);
    EXPECT_LT(took, 6000u);  // the window's own showing and going included
    EXPECT_FALSE(IsWindow(shown));
}

// --- screenshots (scripts/screenshots.sh) -------------------------------------------------

void holdForScreenshot(const std::function<void(int tick)>& each = {}) {
    // The hold lasts the seconds in this variable, or 5 s without it; atoi gives 0 for a value
    // that is not a number, and then the loop does not run at all.
    const char* seconds = std::getenv("KARVELO_SHOW_SECONDS");
    const DWORD until = GetTickCount() + 1000 * (seconds ? std::atoi(seconds) : 5);
    for (int tick = 0; GetTickCount() < until; ++tick) {
        if (each) each(tick);
        // Waits up to 150 ms or until input comes, so ticks come about every 150 ms.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 150, QS_ALLINPUT);
        pump();
    }
}

// The search as the query runs it: a frame and the countdown every 150 ms, 18 seconds left
// at the start, so the countdown shows yellow.
TEST_F(UpdateWindows, DISABLED_SearchWindowForScreenshot) {
    Win32UpdateSearchWindow search(font, bold);
    ASSERT_TRUE(search.open(parentId(), "Karvelo"));
    search.showSearching("Karvelo Setupdatei wird gesucht ...",
                         "Bitte warten, die Suche läuft ...");
    const DWORD start = GetTickCount();
    holdForScreenshot([&](int tick) {
        // Thirteen frames, so the index cycles 0 to 12.
        search.showFrame(tick % 13);
        // Whole seconds gone are subtracted from 18: after 7.5 s, 11 is left and shows yellow;
        // after 8 s, 10 is left and shows red.
        const int remaining = 18 - static_cast<int>((GetTickCount() - start) / 1000);
        const bool red = remaining < 11;
        search.showCountdown("Timeout: " + std::to_string(remaining) + " Sekunden",
                             red ? Rgb{255, 0, 0} : Rgb{255, 255, 0},
                             red ? Rgb{255, 255, 255} : Rgb{0, 0, 0});
    });
    search.close();
}

TEST_F(UpdateWindows, DISABLED_ResultWindowForScreenshot) {
    Win32UpdateResultWindow result(font, bold);
    // onShown is called with the window already shown; holding here pumps the messages so the
    // window paints, and the posted WM_CLOSE ends run once the hold is over.
    result.onShown = [](HWND window) {
        holdForScreenshot();
        PostMessageA(window, WM_CLOSE, 0, 0);
    };
    UpdateOptions options{true, 21};
    result.run(parentId(), "Karvelo", true, sampleFindings(), options);
}

}  // namespace
}  // namespace karvelo
