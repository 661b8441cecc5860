# Signed updates. The viewer carries the public key of KARVELO_SIGNING_PUBLIC_KEY; the Windows
# build signs setup_karvelo.exe with KARVELO_SIGNING_KEY into setup_karvelo.exe.sig beside it.
# Both default to the test key pair in testdata/; a release build names its own files (the
# release's private key is never part of the sources).
set(KARVELO_SIGNING_KEY "" CACHE FILEPATH
    "Private P-256 key (PEM) that signs setup_karvelo.exe; empty: the test key")
set(KARVELO_SIGNING_PUBLIC_KEY "${CMAKE_CURRENT_LIST_DIR}/testdata/signing_test_public.pem" CACHE FILEPATH
    "Public P-256 key (PEM) the viewer checks the downloaded setup program with")
set(KARVELO_SIGN_SCRIPT "${PROJECT_SOURCE_DIR}/scripts/sign-setup.sh" CACHE INTERNAL "")
set(KARVELO_TEST_SIGNING_KEY "${CMAKE_CURRENT_LIST_DIR}/testdata/signing_test_key.pem" CACHE INTERNAL "")

find_program(KARVELO_BASH bash REQUIRED)
find_program(KARVELO_OPENSSL openssl REQUIRED)

# The public key as the 65 bytes 04 || X || Y, compiled into the viewer.
set(raw_key "${CMAKE_CURRENT_BINARY_DIR}/signing_public.raw")
execute_process(COMMAND ${KARVELO_BASH} ${KARVELO_SIGN_SCRIPT} raw-key "${KARVELO_SIGNING_PUBLIC_KEY}" "${raw_key}"
    RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "KARVELO_SIGNING_PUBLIC_KEY is no P-256 public key: ${KARVELO_SIGNING_PUBLIC_KEY}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${KARVELO_SIGNING_PUBLIC_KEY}")
file(READ "${raw_key}" key_hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," key_bytes "${key_hex}")
file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/signing_key.cpp" CONTENT
"#include \"viewer/update/signature.hpp\"\n
namespace karvelo {
namespace {
constexpr std::uint8_t kKey[] = {${key_bytes}};
}  // namespace

std::span<const std::uint8_t> updateSigningKey() {
    return kKey;
}

}  // namespace karvelo
")

# karvelo_sign_program(<target>): <file>.sig beside the built program, checked against the
# public key the viewer carries, so that a key pair that does not belong together fails the build.
function(karvelo_sign_program target)
    set(key "${KARVELO_SIGNING_KEY}")
    if(NOT key)
        set(key "${KARVELO_TEST_SIGNING_KEY}")
    endif()
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${KARVELO_BASH} ${KARVELO_SIGN_SCRIPT} sign "${key}" "$<TARGET_FILE:${target}>"
        COMMAND ${KARVELO_BASH} ${KARVELO_SIGN_SCRIPT} verify "${KARVELO_SIGNING_PUBLIC_KEY}" "$<TARGET_FILE:${target}>"
        COMMENT "Signing $<TARGET_FILE_NAME:${target}>"
        VERBATIM)
endfunction()
