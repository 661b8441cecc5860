# setup_karvelo.exe: its start, its payloads and its silent run.
add_library(karvelo_setup_notice STATIC updater_notice_win32.cpp)
target_link_libraries(karvelo_setup_notice PUBLIC karvelo_setup_logic)

add_executable(setup_karvelo WIN32 setup_main_win32.cpp)
target_link_libraries(setup_karvelo PRIVATE karvelo_setup_windows karvelo_setup_notice)
karvelo_program_resources(setup_karvelo "Karvelo Setup" ${PROJECT_SOURCE_DIR}/assets/icons/setup.ico)
karvelo_manifest(setup_karvelo requireAdministrator)
# setup_karvelo.exe.sig beside the program, for the viewer's update to check.
karvelo_sign_program(setup_karvelo)

# The payloads: the uninstaller, the viewer (which carries the uninstaller itself), the help
# file and the setup's own pictures; each is built before the program that carries it. The
# help file as built, or a small placeholder while the help is not part of the build.
set(karvelo_setup_help "${CMAKE_CURRENT_LIST_DIR}/testdata/placeholder.chm")
if(TARGET karvelo_help)
    set(karvelo_setup_help "${KARVELO_HELP_FILE}")
    if(NOT karvelo_setup_help)
        # Not visible in this directory: read it where the help target is defined.
        get_target_property(help_dir karvelo_help SOURCE_DIR)
        get_directory_property(karvelo_setup_help DIRECTORY "${help_dir}" DEFINITION KARVELO_HELP_FILE)
    endif()
    if(NOT karvelo_setup_help)
        message(FATAL_ERROR "karvelo_help exists but KARVELO_HELP_FILE names no file")
    endif()
    add_dependencies(setup_karvelo karvelo_help)
endif()
karvelo_embed(setup_karvelo 101 KarveloUnInst 102 karvelo 103 "${karvelo_setup_help}" ${KARVELO_SETUP_PICTURES})

if(KARVELO_TESTS)
    # The setup program and the uninstaller run elevated: their import tables name only the
    # system's known DLLs.
    find_program(KARVELO_MINGW_OBJDUMP x86_64-w64-mingw32-objdump)
    add_test(NAME elevated_programs_import_known_dlls
        COMMAND ${CMAKE_COMMAND} -D "OBJDUMP=${KARVELO_MINGW_OBJDUMP}"
                -D "PROGRAMS=$<TARGET_FILE:setup_karvelo>|$<TARGET_FILE:KarveloUnInst>"
                -P ${CMAKE_CURRENT_LIST_DIR}/check_known_dll_imports.cmake)

    karvelo_test(updater_notice_wintest SOURCES updater_notice_wintest.cpp LIBS karvelo_setup_notice karvelo_testing)

    # The real program under Wine, from outside: it changes the installation record, the
    # viewer's settings, the links and the file class of the prefix.
    karvelo_test(setup_e2e_wintest SOURCES setup_e2e_wintest.cpp
        LIBS karvelo_setup_logic karvelo_testing karvelo_win32_test_support)
    add_dependencies(setup_e2e_wintest setup_karvelo process_probe)
    set(link_folder "${CMAKE_CURRENT_BINARY_DIR}/setup-links")
    target_compile_definitions(setup_e2e_wintest PRIVATE
        KARVELO_SETUP_EXE="Z:$<TARGET_FILE:setup_karvelo>"
        KARVELO_VIEWER_EXE="Z:$<TARGET_FILE:karvelo>"
        KARVELO_UNINSTALLER_EXE="Z:$<TARGET_FILE:KarveloUnInst>"
        KARVELO_HELP_PAYLOAD="Z:${karvelo_setup_help}"
        KARVELO_PROBE_EXE="Z:$<TARGET_FILE:process_probe>")
    set_tests_properties(setup_e2e_wintest PROPERTIES
        RESOURCE_LOCK "installation_record;viewer_settings"
        ENVIRONMENT "KARVELO_SETUP_LINK_FOLDER=Z:${link_folder}"
        FIXTURES_SETUP setup_links)
    # A disk that fills up in the middle of a payload: a tmpfs mounted as drive M: for the
    # one test case that needs it.
    add_test(NAME setup_small_disk_wintest
        COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/small_disk.sh $<TARGET_FILE:setup_e2e_wintest>
                --gtest_filter=SetupProgram.TakesEverythingBackWhenTheDiskFillsUp)
    set_tests_properties(setup_small_disk_wintest PROPERTIES
        RESOURCE_LOCK "installation_record;viewer_settings" LABELS wine)
    # The links it made, read on Linux with lnkinfo (Debian package liblnk-utils).
    find_program(KARVELO_LNKINFO lnkinfo)
    add_test(NAME setup_links_lnkinfo
        COMMAND ${CMAKE_COMMAND} -D "LNKINFO=${KARVELO_LNKINFO}" -D "FOLDER=${link_folder}"
                -P ${CMAKE_CURRENT_LIST_DIR}/check_setup_links.cmake)
    set_tests_properties(setup_links_lnkinfo PROPERTIES FIXTURES_REQUIRED setup_links LABELS wine)
endif()
