# The setup program's windows: intro, setup dialog, path window, progress window and final
# question, and the pictures they show.
add_library(karvelo_setup_windows STATIC
    windowed_setup_win32.cpp
    setup_windows_kit_win32.cpp
    bitmaps_win32.cpp
    intro_window_win32.cpp
    setup_dialog_win32.cpp
    path_window_win32.cpp
    progress_window_win32.cpp)
target_link_libraries(karvelo_setup_windows PUBLIC karvelo_setup_logic comctl32 user32 gdi32 shell32)

# The pictures the setup program carries, as "<resource id> <file>" pairs for karvelo_embed.
set(karvelo_setup_assets "${PROJECT_SOURCE_DIR}/assets/setup")
set(KARVELO_SETUP_PICTURES
    111 "${karvelo_setup_assets}/pic_001.bmp"
    112 "${karvelo_setup_assets}/pic_002.bmp"
    113 "${karvelo_setup_assets}/pic_003.bmp"
    114 "${karvelo_setup_assets}/logo.bmp")
# Also for the directory that includes this one, should the program be made there.
set(KARVELO_SETUP_PICTURES "${KARVELO_SETUP_PICTURES}" PARENT_SCOPE)

if(KARVELO_TESTS)
    karvelo_test(setup_windows_wintest SOURCES setup_windows_wintest.cpp
        LIBS karvelo_setup_windows karvelo_testing)
    target_compile_definitions(setup_windows_wintest PRIVATE
        KARVELO_SETUP_ASSETS="Z:${karvelo_setup_assets}/")
endif()
