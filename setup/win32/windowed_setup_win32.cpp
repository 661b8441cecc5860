#include "setup/win32/windowed_setup_win32.hpp"

namespace karvelo::setup {

// Placeholder until the setup windows exist: the windowed run offers nothing.
int runWindowedSetup(const SetupContext&, PayloadSource&, const WindowedRun&) { return 0; }

bool writeIntroPictures(Shell&, FileSystem&, PayloadSource&) { return true; }

void deleteIntroPictures(Shell&, FileSystem&) {}

}  // namespace karvelo::setup
