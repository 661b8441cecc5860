#!/usr/bin/env bash
# Installs Karvelo into the private Wine prefix with the built setup program's silent run,
# "setup_karvelo.exe /S", into "C:\Program Files\Karvelo\" (or, when the prefix records an
# installation elsewhere, repairs that one). Nothing is done while the recorded
# installation is there and newer than the setup program; --force installs again.
# Prints the installation folder (Windows path) on standard output, its messages on
# standard error.
# Usage: scripts/install-into-prefix.sh [--force] [<windows build folder>]
set -euo pipefail
cd "$(dirname "$0")/.."
force=0
if [ "${1:-}" = "--force" ]; then
    force=1
    shift
fi
build="${1:-build/windows}"
setup="$build/setup/win32/setup_karvelo.exe"
[ -f "$setup" ] || { echo "no setup program in $build: build the target setup_karvelo" >&2; exit 1; }
source scripts/wine-env.sh
karvelo_wine_prefix

key='HKLM\Software\Brenmoor\KarveloRead'
recorded() {
    wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ[[:space:]]*//p' || true
}
# The Windows path of the prefix's drive C: as a Linux path.
linux_path() {
    local path="${1#[Cc]:}"
    printf '%s/drive_c%s' "$WINEPREFIX" "$(printf '%s' "$path" | tr '\\' /)"
}

stamp="$WINEPREFIX/.karvelo-installed"
folder="$(recorded RunPath)"
if [ "$force" = 0 ] && [ -n "$folder" ] && [ -f "$stamp" ] && [ "$stamp" -nt "$setup" ] &&
    [ -f "$(linux_path "$folder")karvelo.exe" ]; then
    echo "Karvelo is installed in $folder of the Wine prefix and up to date" >&2
    echo "$folder"
    exit 0
fi

status=0
wine "$setup" /S '/D=C:\Program Files' </dev/null >/dev/null 2>&1 || status=$?
if [ "$status" = 6 ]; then
    # Another folder is recorded: the silent run repairs the installation there.
    status=0
    wine "$setup" /S </dev/null >/dev/null 2>&1 || status=$?
fi
if [ "$status" != 0 ]; then
    echo "setup_karvelo.exe /S ended with exit code $status (see docs/setup.md)" >&2
    exit 1
fi
touch "$stamp"
folder="$(recorded RunPath)"
echo "installed with setup_karvelo.exe /S into $folder of $WINEPREFIX" >&2
echo "$folder"
