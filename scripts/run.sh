#!/usr/bin/env bash
# The main job: builds the Windows programs, converts the bundled sample alarm log with
# karvelo-convert.exe, installs the product into the private Wine prefix with the silent run
# of setup_karvelo.exe (once, and again whenever the setup program was rebuilt) and starts
# the installed viewer with the sample log. With a display the viewer stays open until it is
# closed; without one it runs under Xvfb for a few seconds and a screenshot of it is saved.
set -euo pipefail
cd "$(dirname "$0")/.."
had_display="${DISPLAY:-}"
bash scripts/install-deps.sh
source scripts/wine-env.sh
karvelo_wine_start
trap karvelo_wine_stop EXIT

cmake --preset windows >/dev/null
# The setup program is built last: it carries the uninstaller, the viewer and the help.
cmake --build --preset windows --target karvelo-convert setup_karvelo

out="$PWD/build/out"
mkdir -p "$out"
wine build/windows/tools/karvelo-convert.exe -o "Z:$out" "Z:$PWD/samples/Alarmlog.com"
result="$out/Alarmlog.txt"
echo
echo "Converted samples/Alarmlog.com to $result"
echo "First records (the file is Windows-1252 with CR LF line ends):"
echo
sed -n '14,36p' "$result" | iconv -f CP1252 -t UTF-8 | tr -d '\r'

echo
installed="$(bash scripts/install-into-prefix.sh build/windows)"
viewer="${installed}karvelo.exe"
sample="Z:$(printf '%s' "$PWD/samples/Alarmlog.com" | tr / '\\')"
if [ -n "$had_display" ]; then
    echo "Starting the viewer with the sample log; close it to end."
    wine "$viewer" "$sample"
else
    wine explorer /desktop=Karvelo,1024x768 "$viewer" "$sample" >/dev/null 2>&1 &
    sleep 8
    import -window root "$out/viewer.png"
    echo "No display: the viewer ran under Xvfb; its window is in $out/viewer.png"
fi
