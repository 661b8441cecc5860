# cmake -D LNKINFO=<lnkinfo> -D FOLDER=<folder> -P check_setup_links.cmake
# Reads the Start-menu and desktop links that setup_e2e_wintest kept (link0.lnk, link1.lnk)
# with lnkinfo and compares them with the installation folder in folder.txt: each starts
# the installed viewer in its folder and names the folder as its description.
if(NOT LNKINFO)
    message(FATAL_ERROR "lnkinfo not found: install the Debian package liblnk-utils")
endif()
file(READ "${FOLDER}/folder.txt" install_path)
set(problems "")

# Passed one by one: a folder's trailing "\" would escape the ";" of a CMake list.
function(check_field link info field want)
    if(info MATCHES "\n\t${field}\t+: ([^\n]*)")
        set(actual "${CMAKE_MATCH_1}")
    else()
        set(actual "(missing)")
    endif()
    if(NOT actual STREQUAL want)
        set(problems "${problems}${link}: ${field} is '${actual}', expected '${want}'\n" PARENT_SCOPE)
    endif()
endfunction()

foreach(link link0.lnk link1.lnk)
    execute_process(COMMAND "${LNKINFO}" "${FOLDER}/${link}" OUTPUT_VARIABLE info
                    RESULT_VARIABLE failed ERROR_VARIABLE errors)
    if(failed)
        string(APPEND problems "${link}: lnkinfo failed: ${errors}\n")
        continue()
    endif()
    check_field(${link} "${info}" "Local path" "${install_path}karvelo.exe")
    check_field(${link} "${info}" "Working directory" "${install_path}")
    check_field(${link} "${info}" "Description" "${install_path}")
    check_field(${link} "${info}" "Icon location" "${install_path}karvelo.exe")
endforeach()
if(problems)
    message(FATAL_ERROR "${problems}")
endif()
message(STATUS "Start-menu and desktop links read back correctly with lnkinfo")
