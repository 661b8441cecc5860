# karvelo_png: libpng with zlib beneath it, for reading the update pictures.
# Natively Debian's libpng-dev; for Windows a static libpng cross-built from Debian's source
# package by libpng_mingw.sh, once per build tree, against zlib from libz-mingw-w64-dev (to
# build it again, delete third_party/ in the build tree).
add_library(karvelo_png INTERFACE)
if(WIN32)
    set(prefix "${PROJECT_BINARY_DIR}/third_party/libpng")
    set(library "${prefix}/lib/libpng16.a")
    # The include folder must exist when the build files are generated.
    file(MAKE_DIRECTORY "${prefix}/include")
    add_custom_command(OUTPUT "${library}"
        COMMAND bash "${PROJECT_SOURCE_DIR}/cmake/libpng_mingw.sh"
            "${PROJECT_BINARY_DIR}/third_party/libpng-work" "${prefix}" "${CMAKE_C_COMPILER}"
        COMMENT "Cross-building libpng from Debian's source package"
        USES_TERMINAL)
    add_custom_target(karvelo_png_build DEPENDS "${library}")
    add_dependencies(karvelo_png karvelo_png_build)
    target_include_directories(karvelo_png SYSTEM INTERFACE "${prefix}/include")
    target_link_libraries(karvelo_png INTERFACE "${library}" "${CMAKE_FIND_ROOT_PATH}/lib/libz.a")
else()
    find_package(PNG REQUIRED)
    target_link_libraries(karvelo_png INTERFACE PNG::PNG)
endif()
