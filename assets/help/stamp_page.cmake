# cmake -D IN=<page> -D OUT=<copy> -D VERSION_TEXT=<V001.000.015> -D RELEASE_DATE=<DD.MM.YYYY>
#       -P stamp_page.cmake
# Copies one help page with the version and its release date in place of their names. Only
# the two names change; every other byte (Windows-1252 text) is copied as it is.
cmake_minimum_required(VERSION 3.25)
if(NOT VERSION_TEXT OR NOT RELEASE_DATE)
    message(FATAL_ERROR "stamp_page.cmake needs VERSION_TEXT and RELEASE_DATE")
endif()
set(KARVELO_VERSION_TEXT "${VERSION_TEXT}")
set(KARVELO_RELEASE_DATE "${RELEASE_DATE}")
configure_file("${IN}" "${OUT}" @ONLY)
