#pragma once
// The windows of the update query, as the update's logic drives them: the search window
// (asks the server while a countdown runs), the result window (shows what was found and
// takes the options), the status window (a bare title bar while the download prepares) and
// the short progress window of an automatic restart. The Win32 windows implement these;
// tests use fakes with scripted answers.
#include <cstdint>
#include <string>
#include <string_view>

#include "viewer/update/png_image.hpp"

namespace karvelo {

class UpdateSearchWindow {
  public:
    virtual ~UpdateSearchWindow() = default;
    // Builds the window hidden, owned by `parentWindow` (disabled meanwhile), without "Close"
    // and "Move" in its system menu, and shows it. False when it cannot be opened.
    virtual bool open(std::uintptr_t parentWindow, std::string_view programName) = 0;
    // Waits for a button: true for "Start", false for "abbrechen".
    virtual bool waitForStart() = 0;
    // The search begins: top text and countdown turn green, "Start" is disabled, the title
    // and the top text change.
    virtual void showSearching(std::string_view title, std::string_view topText) = 0;
    // True when the animation's pictures exist; only then are frames shown.
    virtual bool hasAnimation() const = 0;
    virtual void showFrame(int frame) = 0;
    virtual void showCountdown(std::string_view text, Rgb background, Rgb textColour) = 0;
    // Takes one window event, waiting at most `ms`; true when "abbrechen" was pressed.
    virtual bool takeEvent(std::uint32_t ms) = 0;
    // Closes the window, releases its pictures and enables the parent again.
    virtual void close() = 0;
};

// What the result window shows.
struct UpdateFindings {
    std::string serverDateText;  // "%dd.%mm.%yyyy - %hh:%ii:%ss"
    std::string serverSizeText;  // "1234.56 kByte"
    std::string setupDate;       // installation record "Setup"
    std::string versionDate;     // installation record "Versdat"
    std::string version;         // installation record "Version"
    std::string advice;
    std::string url;  // the setup file's address
};

// The options of the automatic query as the result window's gadgets hold them.
struct UpdateOptions {
    bool autoQuery = false;
    int intervalDays = -1;  // -1 ... 365
};

class UpdateResultWindow {
  public:
    virtual ~UpdateResultWindow() = default;
    // Shows the findings with `options` as the initial gadgets (the parent disabled when
    // `disableParent`), waits for "OK - UpDate" (true) or "ABBRUCH" (false) and leaves the
    // gadgets' options in `options` on either button.
    virtual bool run(std::uintptr_t parentWindow, std::string_view programName, bool disableParent,
                     const UpdateFindings& findings, UpdateOptions& options) = 0;
};

class UpdateStatusWindow {
  public:
    virtual ~UpdateStatusWindow() = default;
    // The bare title bar "Update Download - warte auf Server ..." in the middle of the
    // screen, on top; the parent is disabled.
    virtual void show(std::uintptr_t parentWindow) = 0;
    // Off the top, hidden, title emptied, moved to (0, 0) at 10 x 10; the parent enabled.
    virtual void hide(std::uintptr_t parentWindow) = 0;
};

class RestartWindow {
  public:
    virtual ~RestartWindow() = default;
    // "Karvelo - automatischer Neustart": a progress bar that follows 2500 ms, then closes.
    // False when the window cannot be opened (the caller then waits 4000 ms).
    virtual bool run() = 0;
};

}  // namespace karvelo
