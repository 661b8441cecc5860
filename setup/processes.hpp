#pragma once
// Starting other programs and the paths of this one, as the setup program needs them.
#include <string>
#include <string_view>

namespace karvelo::setup {

class Processes {
  public:
    virtual ~Processes() = default;
    // Starts the program and never waits for it; false when it could not be started.
    virtual bool startProcess(std::string_view program, std::string_view arguments,
                              std::string_view workingFolder) = 0;
    // The full path of this program's own file.
    virtual std::string modulePath() = 0;
    // The temporary folder in its long form, ending in "\".
    virtual std::string temporaryFolder() = 0;
};

}  // namespace karvelo::setup
