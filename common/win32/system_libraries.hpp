#pragma once
// DLL loading for the elevated programs (setup and uninstaller), which may be started from a
// download or temporary folder where anyone can place a DLL: they import statically only
// the system's known DLLs and load any other DLL from System32 alone.
#include <windows.h>

namespace karvelo {

// From here on, DLLs this process loads by name come from System32 only (not from the
// program's own folder or the current folder). Called first thing in WinMain.
void limitDllSearchToSystem32();

// InitCommonControlsEx of comctl32.dll loaded from System32; false when it is not there.
bool initCommonControls(DWORD classes);

}  // namespace karvelo
