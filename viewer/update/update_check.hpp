#pragma once
// The update query: the search window asks the server for the setup file's header, the
// answer is compared with the installed version, and the result window shows what was found
// and takes the user's choice and the options of the automatic query.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "viewer/update/http_client.hpp"
#include "viewer/update/http_text.hpp"
#include "viewer/update/update_context.hpp"
#include "viewer/update/update_search.hpp"
#include "viewer/update/update_windows.hpp"

namespace karvelo {

// The result of one update query.
struct UpdateChoice {
    bool confirmed = false;       // "OK - UpDate" was pressed
    bool autoQuery = false;       // the query option when the window closed
    int intervalDays = -1;        // -1 ... 365, when the window closed
    std::int64_t serverSize = 0;  // Content-Length of the server's answer; 0 when missing
};

// Checks the bytes of a downloaded setup file, read once, against its signature: nothing
// when they are genuine, otherwise the text of the abort message.
using SetupCheck = std::function<std::optional<std::string>(std::string_view signatureUrl,
                                                            std::string_view setup)>;

// The update's windows and connections.
struct UpdatePorts {
    HttpContext& http;
    UpdateSearchWindow& search;
    UpdateResultWindow& result;
    UpdateStatusWindow& status;
    SetupCheck checkSetup;  // empty: no setup file is ever accepted
    SearchLimits searchLimits{};
};

inline constexpr std::string_view kProgramName = "Karvelo";

// The abort messages of the query.
inline constexpr std::string_view kNoNetworkStartText =
    "Update-Abfrage ohne Netzwerkstart.\r\r"
    "Wurde die Netzwerkschicht beim Programmstart gestartet und ihr\r"
    "Ergebnis an die Update-Abfrage übergeben?";
inline constexpr std::string_view kServerTimeOutText = "TimeOut - Server nicht gefunden (2).";
inline constexpr std::string_view kNoAnswerText =
    "- kein Netzwerk angeschlossen?\r- blockiert eine FireWall?\r- gibt es einen Serverfehler?";
inline constexpr std::string_view kNotFoundText =
    "404 - Datei nicht gefunden\r403 - keine Zugriffsrechte.";
inline constexpr std::string_view kAdviceNotNeeded =
    "Die installierte Version ist gleich oder neuer als die Datei auf dem Server.\r"
    "Ein UpDate ist nicht erforderlich.";
inline constexpr std::string_view kAdviceRecommended =
    "Die Datei auf dem Server ist neuer als die installierte, UpDate empfehlenswert.";

// What the search's result means: nothing when the server answered with "200 OK", otherwise
// the abort message to show (empty when the user cancelled and nothing is shown).
std::optional<std::string> searchFailure(std::string_view searchResult);

// The setup file as the server describes it.
struct ServerData {
    std::int64_t date = 0;  // Last-Modified + the local offset, as a local date value
    std::string dateText;   // "%dd.%mm.%yyyy - %hh:%ii:%ss"
    std::int64_t size = 0;  // Content-Length; 0 when missing
};
ServerData serverData(const HeaderSummary& summary, std::int64_t localOffsetSeconds);

// The installation as its record describes it.
struct InstalledData {
    std::string setup;        // "Setup", the installation's date and time
    std::string version;      // "Version"
    std::string versionDate;  // "Versdat"
    std::int64_t end = 0;     // the end of the version's day: "Versdat" + 86400 seconds
};
InstalledData installedData(RegistryHelper& registry);

// True when the server's file is later than the end of the installed version's day.
bool updateRecommended(const InstalledData& installed, const ServerData& server);

// The whole query: search window, evaluation and result window. `start` holds the options
// the query begins with; a query that ends before the result window keeps them.
UpdateChoice updateCheckDialog(const UpdateContext& context, UpdatePorts& ports,
                               std::uintptr_t parentWindow, std::string_view programName,
                               bool disableParent, bool networkStarted, UpdateOptions start);

}  // namespace karvelo
