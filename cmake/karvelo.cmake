# The version as the product writes and compares it: "V" and three groups of three digits
# ("V001.000.015"), read as one number (1000015). A group above 999 would not fit either form.
set(KARVELO_VERSION_TEXT "V")
foreach(part MAJOR MINOR PATCH)
    if(NOT PROJECT_VERSION_${part} MATCHES "^[0-9]+$" OR PROJECT_VERSION_${part} GREATER 999)
        message(FATAL_ERROR "The project version needs three parts from 0 to 999: ${PROJECT_VERSION}")
    endif()
    math(EXPR digits "1000 + ${PROJECT_VERSION_${part}}")
    string(SUBSTRING "${digits}" 1 3 group)
    if(NOT part STREQUAL "MAJOR")
        string(APPEND KARVELO_VERSION_TEXT ".")
    endif()
    string(APPEND KARVELO_VERSION_TEXT "${group}")
endforeach()
math(EXPR KARVELO_VERSION_NUMBER
    "${PROJECT_VERSION_MAJOR} * 1000000 + ${PROJECT_VERSION_MINOR} * 1000 + ${PROJECT_VERSION_PATCH}")
if(NOT KARVELO_RELEASE_DATE MATCHES "^[0-3][0-9]\\.[01][0-9]\\.[0-9][0-9][0-9][0-9]$")
    message(FATAL_ERROR "KARVELO_RELEASE_DATE must read DD.MM.YYYY: ${KARVELO_RELEASE_DATE}")
endif()

# karvelo_version_files(<library>)
# Generates common/version.hpp for the C++ sources (on the library's include path) and
# karvelo_version.env for the scripts, both in the build tree.
function(karvelo_version_files library)
    set(dir "${PROJECT_BINARY_DIR}/generated")
    configure_file("${PROJECT_SOURCE_DIR}/common/version.hpp.in" "${dir}/common/version.hpp" @ONLY)
    target_include_directories(${library} PUBLIC "${dir}")
    file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/karvelo_version.env" CONTENT
"KARVELO_VERSION_TEXT=${KARVELO_VERSION_TEXT}
KARVELO_RELEASE_DATE=${KARVELO_RELEASE_DATE}
")
endfunction()

# Build settings shared by every target of both worlds (native and Windows).
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

add_compile_options(-Wall -Wextra)

# Product texts are Windows-1252 bytes at run time while the sources stay UTF-8.
# clang only knows UTF-8 as execution charset; it is used for the fuzz build alone,
# where the bytes of the literals do not matter.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-finput-charset=UTF-8 -fexec-charset=CP1252)
endif()

if(WIN32)
    enable_language(RC)
    # Runtime linked statically: the .exe files need no DLL beside them.
    add_link_options(-static -static-libgcc -static-libstdc++)
    add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
endif()

if(KARVELO_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

if(KARVELO_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

if(KARVELO_TESTS)
    if(WIN32)
        # GoogleTest is cross-built from the Debian sources.
        set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
        set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
        add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
        foreach(lib gtest gtest_main gmock)
            if(NOT TARGET GTest::${lib})
                add_library(GTest::${lib} ALIAS ${lib})
            endif()
        endforeach()
    else()
        find_package(GTest REQUIRED)
        include(GoogleTest)
    endif()
endif()

# karvelo_test(<name> SOURCES <files...> LIBS <targets...>)
# A GoogleTest program. Natively every test case becomes a ctest test; in the Windows
# world the whole program is one ctest test run under Wine (the cross-compiling emulator).
function(karvelo_test name)
    if(NOT KARVELO_TESTS)
        return()
    endif()
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
    # Wine sees the Linux file system as drive Z:.
    set(testdata "${CMAKE_CURRENT_SOURCE_DIR}/testdata/")
    if(WIN32)
        set(testdata "Z:${testdata}")
    endif()
    target_compile_definitions(${name} PRIVATE KARVELO_TESTDATA="${testdata}")
    if(WIN32)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES LABELS wine)
    else()
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 PROPERTIES LABELS native)
    endif()
endfunction()

# karvelo_embed(<target> <id> <file or target> [<id> <file or target> ...])
# Carries files inside a Windows program as RCDATA resources with the given numbers (see
# common/resources.hpp); a built target is embedded by its name and built first.
function(karvelo_embed target)
    set(items ${ARGN})
    set(rc_text "")
    set(depends "")
    while(items)
        list(POP_FRONT items id item)
        if(TARGET ${item})
            # A copy at a fixed path: the resource compiler needs a plain file name, and the
            # copy is remade whenever the embedded program is rebuilt.
            set(file "${CMAKE_CURRENT_BINARY_DIR}/payload/${target}_${id}.bin")
            add_custom_command(OUTPUT "${file}"
                COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE:${item}>" "${file}"
                DEPENDS ${item}
                COMMENT "Embedding ${item} into ${target}")
            target_sources(${target} PRIVATE "${file}")
        else()
            set(file "${item}")
        endif()
        string(APPEND rc_text "${id} RCDATA \"${file}\"\n")
        list(APPEND depends "${file}")
    endwhile()
    set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}_payload.rc")
    file(WRITE "${rc}" "${rc_text}")
    target_sources(${target} PRIVATE "${rc}")
    set_source_files_properties("${rc}" PROPERTIES OBJECT_DEPENDS "${depends}")
endfunction()

# karvelo_program_resources(<target> <description> <icon file>)
# Version resource and icon of a Windows program.
function(karvelo_program_resources target description icon)
    set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc")
    get_target_property(name ${target} OUTPUT_NAME)
    if(NOT name)
        set(name ${target})
    endif()
    file(WRITE "${rc}" "#include <winver.h>
1 ICON \"${icon}\"
1 VERSIONINFO
FILEVERSION ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0
PRODUCTVERSION ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0
FILEOS VOS_NT_WINDOWS32
FILETYPE VFT_APP
BEGIN
  BLOCK \"StringFileInfo\"
  BEGIN
    BLOCK \"040704E4\"
    BEGIN
      VALUE \"CompanyName\", \"Brenmoor\"
      VALUE \"FileDescription\", \"${description}\"
      VALUE \"FileVersion\", \"${KARVELO_VERSION_TEXT}\"
      VALUE \"OriginalFilename\", \"${name}.exe\"
      VALUE \"ProductName\", \"Karvelo\"
      VALUE \"ProductVersion\", \"${KARVELO_VERSION_TEXT}\"
    END
  END
  BLOCK \"VarFileInfo\"
  BEGIN
    VALUE \"Translation\", 0x407, 1252
  END
END
")
    target_sources(${target} PRIVATE "${rc}")
endfunction()

# karvelo_manifest(<target> <asInvoker|requireAdministrator>)
# The application manifest of a Windows program (RT_MANIFEST, id 1), which mingw's linker
# does not add: the rights the program asks for when it is started. Programs that change
# the installation ask for administrator rights, so Windows shows its elevation prompt.
# Common controls 6 are deliberately not requested: the programs keep the classic look
# their custom-drawn rows and buttons are made for.
function(karvelo_manifest target level)
    if(NOT level MATCHES "^(asInvoker|requireAdministrator)$")
        message(FATAL_ERROR "karvelo_manifest: unknown execution level ${level}")
    endif()
    set(dir "${PROJECT_BINARY_DIR}/manifests")
    set(manifest "${dir}/${target}.manifest")
    set(rc "${dir}/${target}_manifest.rc")
    file(CONFIGURE OUTPUT "${manifest}" CONTENT [[<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">
  <assemblyIdentity type="win32" name="Brenmoor.Karvelo.${target}" version="${PROJECT_VERSION}.0" processorArchitecture="amd64"/>
  <trustInfo xmlns="urn:schemas-microsoft-com:asm.v3">
    <security>
      <requestedPrivileges>
        <requestedExecutionLevel level="${level}" uiAccess="false"/>
      </requestedPrivileges>
    </security>
  </trustInfo>
</assembly>
]])
    # 24 is RT_MANIFEST; the resource compiler reads the file at build time.
    file(CONFIGURE OUTPUT "${rc}" CONTENT "1 24 \"${manifest}\"\n")
    target_sources(${target} PRIVATE "${rc}")
    set_source_files_properties("${rc}" TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS "${manifest}")
endfunction()
