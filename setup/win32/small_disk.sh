#!/usr/bin/env bash
# small_disk.sh PROGRAM [ARGUMENTS...]
# Runs a Windows test program with a small disk: a 16 MB tmpfs mounted here and mapped as
# drive M: of the Wine prefix, named to the program in KARVELO_SMALL_DRIVE. Where no tmpfs
# can be mounted (no root rights) the program runs without it and its test skips itself.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/wine-env.sh"
karvelo_wine_prefix
mountpoint=$(mktemp -d "${TMPDIR:-/tmp}/karvelo-small-disk.XXXXXX")
drive="$WINEPREFIX/dosdevices/m:"
mounted=0
if [ ! -e "$drive" ] && mount -t tmpfs -o size=16m karvelo-small-disk "$mountpoint" 2>/dev/null; then
    mounted=1
    ln -s "$mountpoint" "$drive"
    export KARVELO_SMALL_DRIVE='M:\'
else
    echo "small disk: no tmpfs could be mounted as M: (root rights needed); the test skips itself"
fi
"$root/scripts/wine-run" "$@"
status=$?
if [ "$mounted" = 1 ]; then
    rm -f "$drive"
    umount "$mountpoint"
fi
rmdir "$mountpoint"
exit $status
