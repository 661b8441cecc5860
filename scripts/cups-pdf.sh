#!/usr/bin/env bash
# A PDF printer for the print tests: starts the CUPS daemon when it is not running, adds
# the queue "KarveloPDF" (cups-pdf, its own instance configuration) and makes it the
# default. The PDFs land in build/pdf/ of this checkout. Safe to run again.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build/pdf"
mkdir -p "$out"
chmod 0777 "$out"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

running() { lpstat -r 2>/dev/null | grep -q "is running"; }
if ! running; then
    $sudo cupsd
    for _ in $(seq 50); do running && break; sleep 0.2; done
fi

# cups-pdf reads /etc/cups/cups-pdf-<instance>.conf for the device cups-pdf:/<instance>,
# so the system's own cups-pdf settings stay as they are.
conf=/etc/cups/cups-pdf-karvelo.conf
want="Out $out
AnonDirName $out
Label 0
TitlePref 1"
if [ ! -f "$conf" ] || [ "$(cat "$conf")" != "$want" ]; then
    printf '%s\n' "$want" | $sudo tee "$conf" >/dev/null
fi

models=$(lpinfo -m 2>/dev/null || true)
ppd=$(awk '/CUPS-PDF_opt/ {print $1; exit}' <<<"$models")
[ -n "$ppd" ] || ppd=$(awk '/cups-pdf/ {print $1; exit}' <<<"$models")
if ! lpstat -p KarveloPDF >/dev/null 2>&1; then
    $sudo lpadmin -p KarveloPDF -E -v cups-pdf:/karvelo -m "$ppd"
fi
$sudo lpadmin -d KarveloPDF
$sudo cupsenable KarveloPDF
$sudo cupsaccept KarveloPDF
echo "PDFs of the printer KarveloPDF land in $out"
