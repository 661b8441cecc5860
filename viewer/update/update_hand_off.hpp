#pragma once
// The two ends of the hand-off between the viewer and the setup program: starting the
// downloaded setup when the viewer ends, and answering the words with which the setup (or
// the viewer itself) starts the viewer again.
#include <span>
#include <string>
#include <string_view>

#include "viewer/update/update_context.hpp"
#include "viewer/update/update_windows.hpp"

namespace karvelo {

inline constexpr std::string_view kHandOffFailedTitle = "ABBRUCH!";
inline constexpr std::string_view kHandOffFailedText =
    "Automatisches UpDate fehlgeschlagen, Ziel\rnicht gefunden. Das Programm wird beendet.";
inline constexpr std::string_view kSetupChangedText =
    "Die Setupdatei wurde nach ihrer Prüfung verändert\rund wird nicht gestartet. "
    "Das Programm wird beendet.";
inline constexpr std::string_view kHandOffRightsTitle = "ACHTUNG!";
inline constexpr std::string_view kHandOffRightsText =
    "Sie benötigen Administratorrechte um das\rProgramm zu installieren oder zu Updaten.";
inline constexpr std::string_view kUpdateSucceededText =
    "Karvelo\r\rAutomatisches UpDate erfolgreich ausgeführt. Sie\r"
    "können jetzt mit Ihrer Arbeit fortfahren. Möchten\rSie jetzt das ChangeLog anzeigen?";
inline constexpr std::string_view kUpdateNotDoneText =
    "Karvelo\r\rAutomatisches UpDate abgebrochen. Sie können\r"
    "jetzt mit Ihrer Arbeit fortfahren. Das Programm\rist auf dem gleichen Stand wie vorher.";
inline constexpr std::string_view kRestartTitle = "Autostart";
inline constexpr std::string_view kRestartFromCompilerText =
    "Restart aus dem Compiler nicht möglich.";

// At the viewer's end, when an update was downloaded: starts the setup file from the
// temporary folder with "AutoUpDate_from_MainInstance", provided it has been held open since
// its check and still holds the bytes whose signature was checked (kSetupChangedText
// otherwise), and lets the file go once the setup has started; without the rights to install,
// says so and starts the viewer again with "AutoRestart". Does nothing otherwise.
void handOffToSetup(const UpdateContext& context);

// Deletes an old setup file from the temporary folder and answers the first argument when it
// is one of the update's words (letter case included). False when the viewer must end.
bool handleStartWords(const UpdateContext& context, std::span<const std::string> args,
                      RestartWindow& restartWindow);

}  // namespace karvelo
