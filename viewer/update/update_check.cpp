/*
 * Runs the update query. searchFailure turns the search's answer into an abort message or nothing.
 * serverData and installedData read the server's header and the installation record, and
 * updateRecommended compares them. updateCheckDialog drives these steps in order and hands the
 * findings and options to the result window.
 */
#include "viewer/update/update_check.hpp"

#include <algorithm>

#include "common/install_record.hpp"
#include "common/text.hpp"
#include "viewer/update/update_options.hpp"
#include "viewer/update/update_schedule.hpp"
#include "viewer/update/update_server.hpp"

namespace karvelo {

std::optional<std::string> searchFailure(std::string_view searchResult) {
    // The time-out and cancel markers are checked before the empty answer and the status line.
    if (searchResult == kSearchTimeOut) return std::string(kServerTimeOutText);
    if (searchResult == kSearchCancelled || searchResult == kSearchNotStarted) return std::string();
    if (searchResult.empty()) return std::string(kNoAnswerText);
    // upperAnsi makes the match case-insensitive, so "200 ok" also counts as success.
    if (upperAnsi(headerSummary(searchResult).status).find("200 OK") == std::string::npos) {
        return std::string(kNotFoundText);
    }
    return std::nullopt;
}

ServerData serverData(const HeaderSummary& summary, std::int64_t localOffsetSeconds) {
    ServerData data;
    data.date = parseHttpDate(headerLineValue(summary.lastModified)) + localOffsetSeconds;
    data.dateText =
        formatDateMask(record::kSetupTimeMask, dateFromValue(std::max<std::int64_t>(data.date, 0)));
    data.size = numberOfText(headerLineValue(summary.contentLength));
    return data;
}

InstalledData installedData(RegistryHelper& registry) {
    const auto read = [&registry](std::string_view name) {
        std::string text = registry.RegistryReadText(kLocalMachine, record::kProgramKey, name);
        // Called after each read; its result is not used.
        registry.HelperLastError();
        return text;
    };
    InstalledData data;
    data.setup = read(record::kValueSetupTime);
    data.version = read(record::kValueVersion);
    data.versionDate = read(record::kValueVersionDate);
    // end lies one day after the start of Versdat's day: a version dated day D ends at D + 86400.
    data.end = readDateMask(data.versionDate, kScheduleDateMask) + 86400;
    return data;
}

bool updateRecommended(const InstalledData& installed, const ServerData& server) {
    // Strictly later: a file stamped at end, or at any time on the version's own day, gives no
    // recommendation.
    return installed.end < server.date;
}

UpdateChoice updateCheckDialog(const UpdateContext& context, UpdatePorts& ports,
                               std::uintptr_t parentWindow, std::string_view programName,
                               bool disableParent, bool networkStarted, UpdateOptions start) {
    UpdateChoice choice;
    choice.autoQuery = start.autoQuery;
    choice.intervalDays = start.intervalDays;
    // Without the network no search is made; choice still holds the start options and confirmed
    // stays false.
    if (!networkStarted) {
        context.abort(kNoNetworkStartText);
        return choice;
    }

    const std::string url = updateAddresses(updateHost(context.registry)).setupFile;
    const std::string answer = searchSetupFile(ports.search, ports.http, parentWindow, programName,
                                               url, ports.searchLimits);
    if (const auto failure = searchFailure(answer)) {
        // An empty message means the user cancelled or never started, so nothing is shown.
        if (!failure->empty()) context.abort(*failure);
        return choice;
    }

    const ServerData server = serverData(headerSummary(answer), context.helpers.ClockDate(2));
    choice.serverSize = server.size;
    const InstalledData installed = installedData(context.registry);
    const UpdateFindings findings{
        server.dateText,
        kByteText(server.size),
        installed.setup,
        installed.versionDate,
        installed.version,
        std::string(updateRecommended(installed, server) ? kAdviceRecommended : kAdviceNotNeeded),
        url};

    // With the automatic query off, the window is given interval -1.
    UpdateOptions options{start.autoQuery, start.autoQuery ? start.intervalDays : -1};
    choice.confirmed =
        ports.result.run(parentWindow, programName, disableParent, findings, options);
    // Either button takes the options over.
    choice.autoQuery = options.autoQuery;
    // A window that returns 400 reports kMaxInterval, and one that returns -5 reports -1.
    choice.intervalDays = std::clamp(options.intervalDays, -1, kMaxInterval);
    return choice;
}

}  // namespace karvelo
