/*
 * Gives each test its own empty folder under the system's temporary path, named from the process
 * id and the tick count. Destroying the object deletes the folder with all its contents.
 */
#include <windows.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "common/testing/temp_folder.hpp"

namespace karvelo::testing {

TempFolder::TempFolder() {
    char base[MAX_PATH + 1] = {};
    GetTempPathA(sizeof base, base);
    // A name already taken makes CreateDirectoryA fail; the next try adds one to the tick count,
    // up to 1000 tries.
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        const std::string candidate = std::string(base) + "karvelo-" +
                                      std::to_string(GetCurrentProcessId()) + "-" +
                                      std::to_string(GetTickCount() + attempt);
        if (CreateDirectoryA(candidate.c_str(), nullptr)) {
            // The trailing backslash lets callers append a file name directly.
            path_ = candidate + "\\";
            return;
        }
    }
    throw std::runtime_error("no temporary folder");
}

TempFolder::~TempFolder() {
    // Read-only files would stop std::filesystem::remove_all on Windows.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
        SetFileAttributesA(entry.path().string().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    std::filesystem::remove_all(path_, ignored);
}

void setReadOnly(const std::string& path) {
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
}

}  // namespace karvelo::testing
