#!/usr/bin/env bash
# Detached signatures of the setup program: ECDSA over P-256 with SHA-256, stored as the raw
# 64 bytes r || s (each 32 bytes, big-endian) that the viewer's verifiers take. openssl writes
# and reads the DER form; this script converts between the two.
#
#   sign-setup.sh sign PRIVATE_KEY.pem FILE [SIGNATURE]     # SIGNATURE defaults to FILE.sig
#   sign-setup.sh verify PUBLIC_KEY.pem FILE [SIGNATURE]    # exit 0 only for a valid signature
#   sign-setup.sh raw-key PUBLIC_KEY.pem OUT                # the 65-byte key 04 || X || Y
#   sign-setup.sh der-to-raw DER_IN RAW_OUT                 # one signature's form converted
#   sign-setup.sh raw-to-der RAW_IN DER_OUT
set -euo pipefail

die() {
    echo "sign-setup.sh: $*" >&2
    exit 1
}

hex_of() { xxd -p "$1" | tr -d '\n'; }
write_hex() { printf '%s' "$1" | xxd -r -p >"$2"; }

# One DER INTEGER (hex, without tag and length) as 64 hex digits: the sign byte 00 removed,
# short values padded on the left.
fixed_32() {
    local value=$1
    while [ ${#value} -gt 64 ] && [ "${value:0:2}" = "00" ]; do value=${value:2}; done
    [ ${#value} -le 64 ] || die "an integer of the signature is longer than 32 bytes"
    printf '%064s' "$value" | tr ' ' 0
}

# 30 len 02 rlen r 02 slen s; every length fits in one byte for P-256.
der_to_raw() {
    local der
    der=$(hex_of "$1")
    [ "${der:0:2}" = "30" ] || die "not a DER signature: $1"
    [ $((16#${der:2:2} * 2 + 4)) -eq ${#der} ] || die "wrong DER length: $1"
    local at=4 raw="" part
    for part in r s; do
        [ "${der:$at:2}" = "02" ] || die "no integer $part in $1"
        local len=$((16#${der:$((at + 2)):2}))
        raw+=$(fixed_32 "${der:$((at + 4)):$((len * 2))}")
        at=$((at + 4 + len * 2))
    done
    [ $at -eq ${#der} ] || die "bytes after the signature in $1"
    write_hex "$raw" "$2"
}

# A 32-byte big-endian value as the content of a DER INTEGER: leading zero bytes dropped, one
# zero byte put back where the top bit would read as a sign.
der_integer() {
    local value=$1
    while [ ${#value} -gt 2 ] && [ "${value:0:2}" = "00" ]; do value=${value:2}; done
    [ $((16#${value:0:1})) -ge 8 ] && value="00$value"
    printf '02%02x%s' $((${#value} / 2)) "$value"
}

raw_to_der() {
    local raw
    raw=$(hex_of "$1")
    [ ${#raw} -eq 128 ] || die "a raw signature has 64 bytes: $1"
    local body
    body=$(der_integer "${raw:0:64}")$(der_integer "${raw:64:64}")
    write_hex "$(printf '30%02x%s' $((${#body} / 2)) "$body")" "$2"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

command=${1:-}
case "$command" in
sign)
    [ $# -ge 3 ] || die "usage: sign PRIVATE_KEY.pem FILE [SIGNATURE]"
    openssl dgst -sha256 -sign "$2" -out "$work/sig.der" "$3"
    der_to_raw "$work/sig.der" "$work/sig.raw"
    mv "$work/sig.raw" "${4:-$3.sig}"
    ;;
verify)
    [ $# -ge 3 ] || die "usage: verify PUBLIC_KEY.pem FILE [SIGNATURE]"
    raw_to_der "${4:-$3.sig}" "$work/sig.der"
    openssl dgst -sha256 -verify "$2" -signature "$work/sig.der" "$3" >/dev/null ||
        die "the signature ${4:-$3.sig} does not belong to $3 under the key $2"
    ;;
raw-key)
    [ $# -eq 3 ] || die "usage: raw-key PUBLIC_KEY.pem OUT"
    openssl pkey -pubin -in "$2" -outform DER -out "$work/key.der"
    key=$(hex_of "$work/key.der")
    # The SubjectPublicKeyInfo of a P-256 key: a fixed prefix, then the uncompressed point.
    prefix=3059301306072a8648ce3d020106082a8648ce3d030107034200
    [ "${key:0:${#prefix}}" = "$prefix" ] && [ ${#key} -eq $((${#prefix} + 130)) ] ||
        die "not an uncompressed P-256 public key: $2"
    write_hex "${key:${#prefix}}" "$3"
    ;;
der-to-raw) der_to_raw "$2" "$3" ;;
raw-to-der) raw_to_der "$2" "$3" ;;
*) die "usage: sign | verify | raw-key | der-to-raw | raw-to-der (see the top of the script)" ;;
esac
