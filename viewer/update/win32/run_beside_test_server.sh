#!/usr/bin/env bash
# Runs a Windows test program under Wine beside the loopback test server, which serves a
# fresh folder. The test finds the server's port and the folder (as a Linux path) in
# KARVELO_E2E_PORT and KARVELO_E2E_ROOT.
#
#   run_beside_test_server.sh SERVER WINE_RUN TEST [ARGS...]
set -u
server=$1
wine_run=$2
shift 2
root=$(mktemp -d)
coproc SERVER { exec "$server" "$root" "$root.log"; }
read -r port <&"${SERVER[0]}" || { echo "the test server did not start" >&2; exit 1; }
export KARVELO_E2E_PORT=$port
export KARVELO_E2E_ROOT=$root
"$wine_run" "$@"
status=$?
# Closing its input ends the server.
exec {SERVER[1]}>&-
wait
rm -rf "$root" "$root.log"
exit $status
