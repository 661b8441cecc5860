#!/usr/bin/env bash
# Runs every libFuzzer target (fuzz/<name>_fuzz.cpp, built by the "fuzz" preset) for a
# bounded time and fails when any of them finds a crash, a sanitizer report, a broken
# property, a hang or a leak.
#
# Usage: scripts/fuzz.sh [seconds]
#   seconds: the budget of the whole run (default 72), shared evenly by the targets, at
#   least 5 s each; scripts/test.sh passes FUZZ_SECONDS.
#
# Seeds come from fuzz/corpus/<name>/ and are copied to a work corpus under
# build/fuzz/run/, so the run never writes into the repository; what the fuzzer finds
# there is kept for the next run. Crash inputs land in build/fuzz/run/artifacts/.
# A dictionary fuzz/dict/<name>.dict is used when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
budget="${1:-72}"
bin=build/fuzz/fuzz
work=build/fuzz/run

targets=()
for source in fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
each=$(( budget / ${#targets[@]} ))
(( each >= 5 )) || each=5
echo "fuzz: ${#targets[@]} targets, ${each} s each"

mkdir -p "$work/artifacts"
# UndefinedBehaviorSanitizer only reports and goes on unless told to stop; a finding must
# fail the run like a crash.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
failed=()
for name in "${targets[@]}"; do
    corpus="$work/$name"
    mkdir -p "$corpus"
    [[ -d fuzz/corpus/$name ]] && cp fuzz/corpus/"$name"/* "$corpus"/
    options=(-max_total_time="$each" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
             -artifact_prefix="$work/artifacts/$name-")
    # Long lines and many records matter to the alarm log; the other inputs are short.
    [[ $name == convert_fuzz ]] && options+=(-max_len=65536) || options+=(-max_len=4096)
    [[ -f fuzz/dict/$name.dict ]] && options+=(-dict="fuzz/dict/$name.dict")
    log="$work/$name.log"
    echo "--- $name"
    if "$bin/$name" "${options[@]}" "$corpus" >"$log" 2>&1; then
        grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)|^Done ' "$log" || true
    else
        tail -n 40 "$log"
        failed+=("$name")
    fi
done

if (( ${#failed[@]} )); then
    echo "fuzz: FAILED: ${failed[*]} (inputs in $work/artifacts/)"
    exit 1
fi
echo "fuzz: all ${#targets[@]} targets passed"
