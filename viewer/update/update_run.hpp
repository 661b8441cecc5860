#pragma once
// One update from start to end: the rights check, the query, the download of the setup
// file with the check of its signature, and the schedule written back.
#include <cstdint>
#include <string>
#include <string_view>

#include "viewer/update/update_check.hpp"
#include "viewer/update/update_context.hpp"

namespace karvelo {

inline constexpr std::string_view kNoRightsText =
    "Sie benötigen Administratorrechte\rum das Programm zu updaten.";
inline constexpr std::string_view kDownloadFailedText = "Die Datei kann nicht geladen werden:\r\r";
inline constexpr std::string_view kIncompleteText = "Download unvollständig.";
inline constexpr std::string_view kUncheckedSetupText =
    "Die Setupdatei kann nicht geprüft werden.\rDas UpDate wird nicht installiert.";

// Where the downloaded setup file lies: the temporary folder and "setup_karvelo.exe".
std::string setupFilePath(const UpdateContext& context);

// 1 when a complete, genuine setup file lies in the temporary folder and the user wants it
// installed, else 0.
int runUpdate(const UpdateContext& context, UpdatePorts& ports, std::uintptr_t parentWindow,
              int fontSlot);

// The update as the main loop makes it: from the menu, or automatically when the loop starts
// and the schedule says it is due. After a complete download the setup is marked to be started
// when the viewer ends; true then, and the main loop ends.
bool updateFromMainLoop(const UpdateContext& context, UpdatePorts& ports, std::uintptr_t mainWindow,
                        bool automatic);

}  // namespace karvelo
