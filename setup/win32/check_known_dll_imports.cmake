# cmake -D OBJDUMP=<x86_64-w64-mingw32-objdump> -D PROGRAMS=<exe|exe> -P check_known_dll_imports.cmake
# The elevated programs may be started from a folder anyone can write to; a DLL placed there
# is loaded in place of any imported DLL that is not one of the system's known DLLs. Reads
# each program's import table and fails on any other DLL.
cmake_minimum_required(VERSION 3.25)
if(NOT OBJDUMP)
    message(FATAL_ERROR "x86_64-w64-mingw32-objdump not found (Debian package binutils-mingw-w64-x86-64)")
endif()
# The KnownDLLs of Windows 7 and later that these programs may import; anything else is
# loaded from System32 at run time.
set(known advapi32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll
    rpcrt4.dll shell32.dll shlwapi.dll user32.dll ws2_32.dll)
set(problems "")
string(REPLACE "|" ";" PROGRAMS "${PROGRAMS}")
foreach(program IN LISTS PROGRAMS)
    execute_process(COMMAND "${OBJDUMP}" -p "${program}" OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "objdump failed on ${program}")
    endif()
    string(REGEX MATCHALL "DLL Name: [^\n]+" names "${dump}")
    if(NOT names)
        string(APPEND problems "${program}: no import table read\n")
    endif()
    foreach(entry IN LISTS names)
        string(REGEX REPLACE "DLL Name: *" "" dll "${entry}")
        string(STRIP "${dll}" dll)
        string(TOLOWER "${dll}" dll)
        if(NOT dll IN_LIST known)
            string(APPEND problems "${program} imports ${dll}, which is no known DLL\n")
        endif()
    endforeach()
endforeach()
if(problems)
    message(FATAL_ERROR "${problems}")
endif()
