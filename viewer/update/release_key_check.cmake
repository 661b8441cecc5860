# A viewer that asks a real update host must not carry the committed test key: whoever has the
# test key from the sources could sign a setup program that such a viewer would accept and
# start with administrator rights. Hosts of the reserved example and test names (RFC 2606,
# RFC 6761) and loopback addresses stay free for development and tests.
#
# As a script: cmake -DHOST=... -DPUBLIC_KEY_RAW=... -DTEST_KEY_RAW=... -P release_key_check.cmake

# True in `out` when `host` (optionally with ":port") is a reserved or loopback name.
function(karvelo_update_host_is_reserved host out)
    string(TOLOWER "${host}" name)
    string(REGEX REPLACE ":[0-9]*$" "" name "${name}")
    string(REGEX REPLACE "\\.$" "" name "${name}")
    if(name MATCHES "^(.+\\.)?example\\.(com|net|org)$"
       OR name MATCHES "^(.+\\.)?(example|test|invalid|localhost)$"
       OR name MATCHES "^127\\.[0-9]+\\.[0-9]+\\.[0-9]+$"
       OR name STREQUAL "[::1]")
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

# Stops the configuration when `host` is a real one and the raw public keys (files of the
# 65 bytes 04 || X || Y) are the same.
function(karvelo_check_release_key host public_key_raw test_key_raw)
    karvelo_update_host_is_reserved("${host}" reserved)
    if(reserved)
        return()
    endif()
    file(READ "${public_key_raw}" carried HEX)
    file(READ "${test_key_raw}" test HEX)
    if(carried STREQUAL test)
        message(FATAL_ERROR
            "KARVELO_UPDATE_HOST is ${host}, a real update server, but the viewer would carry the "
            "committed test public key, so anyone could sign setup programs it accepts. Give the "
            "release's public key with -DKARVELO_SIGNING_PUBLIC_KEY=/path/release-public.pem (and "
            "its private key with -DKARVELO_SIGNING_KEY=...), both from outside the checkout.")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    karvelo_check_release_key("${HOST}" "${PUBLIC_KEY_RAW}" "${TEST_KEY_RAW}")
endif()
