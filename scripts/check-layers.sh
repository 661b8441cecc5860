#!/usr/bin/env bash
# Checks that every #include "..." of the project points along an allowed layer: a file in
# a folder may include only its own part and the parts listed for that folder below. Prints
# every offending line and exits 1 when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

# folder (first two path parts, or one for top-level parts) -> the parts it may include
declare -A allowed=(
    [common]="common"
    [viewer/core]="common viewer/core"
    [viewer/print]="common viewer/core viewer/print"
    [viewer/update]="common viewer/core viewer/update"
    [viewer/todo]="common viewer/core viewer/todo"
    [viewer/about]="common viewer/core viewer/about"
    [viewer/app]="common viewer"
    [setup]="common setup"
    [uninstaller]="common uninstaller"
)

part_of() {
    case "$1" in
        viewer/*) echo "$1" | cut -d/ -f1-2 ;;
        *) echo "$1" | cut -d/ -f1 ;;
    esac
}

status=0
while IFS= read -r file; do
    from=$(part_of "$file")
    [ -n "${allowed[$from]+x}" ] || continue
    while IFS= read -r line; do
        target=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' <<<"$line")
        [ -n "$target" ] || continue
        case "$target" in */*) ;; *) continue ;; esac
        ok=0
        # A benchmark may use the shared log generator.
        case "$file:$target" in *_bench*.cpp:bench/*) ok=1 ;; esac
        for prefix in ${allowed[$from]}; do
            case "$target" in "$prefix"/*) ok=1 ;; esac
        done
        if [ $ok -eq 0 ]; then
            echo "$file: $from may not include $target"
            status=1
        fi
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done < <(git ls-files '*.cpp' '*.hpp' '*.h' '*.c' '*.rc' '*.rc.in')

[ $status -eq 0 ] && echo "layers: every include follows the allowed folder pairs"
exit $status
