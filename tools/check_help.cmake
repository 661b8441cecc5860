# Runs the real karvelo-convert --help with its output redirected to a file: the text must
# arrive byte for byte in Windows-1252 ("Rückgabewert" with the single byte 0xFC), not
# re-encoded for a console.
execute_process(COMMAND ${EMULATOR} "${CONVERT}" --help OUTPUT_FILE "${WORK}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "karvelo-convert --help failed (${rc})")
endif()
file(READ "${WORK}" got HEX)
file(READ "${EXPECTED}" expected HEX)
if(NOT got STREQUAL expected)
    message(FATAL_ERROR "${WORK} differs from ${EXPECTED}")
endif()
message(STATUS "help text written byte for byte")
