#!/usr/bin/env bash
# Prints the speed and memory figures of loading, searching and converting a log of a
# million records as one table: the figures before the rows were read from the file's bytes
# (as scripts/bench.sh printed them then, on a 2-core machine) beside the ones of this run,
# taken from the outputs that scripts/bench.sh keeps under build/.
set -uo pipefail
cd "$(dirname "$0")/.."
native=build/native/bench
wine_out=build/windows

pick() {  # pick FILE PATTERN AWK-PROGRAM: the program run on the first line matching
    local line
    line=$(grep -m1 -E "$2" "$1" 2>/dev/null) || { echo "not measured"; return; }
    echo "$line" | awk "$3"
}

load=$(pick $native/viewer_load_bench.txt 'load \(read' '{printf "%s ms, %s x the converter", $5, $7}')
search=$(pick $native/viewer_load_bench.txt 'search marking' '{printf "%s ms for %s hits (native)", $5, $3}')
memory=$(pick $native/viewer_load_bench.txt 'peak memory' '{printf "%s x the file (native)", $8}')
cpu=$(pick $native/viewer_load_bench.txt 'processor time' '{v = $9; gsub(/\(/, "", v); printf "processor time %s ms, %s x the converter", $4, v}')
wine_load=$(pick $wine_out/viewer_million.txt '1 000 000 records:' '{printf "%s ms above 7 records", $7}')
wine_search=$(pick $wine_out/viewer_million.txt 'search marking' '{printf "%s ms for %s hits", $6, $3}')
wine_memory=$(pick $wine_out/viewer_memory_million.txt 'peak working set' '{for (i = 1; i <= NF; ++i) if ($i == "set") {v = $(i + 3); gsub(/\(/, "", v); printf "%s x the file", v; exit}}')
wine_memory_stream=$(pick $wine_out/viewer_memory_million_stream.txt 'peak working set' '{for (i = 1; i <= NF; ++i) if ($i == "set") {v = $(i + 3); gsub(/\(/, "", v); printf "%s x", v; exit}}')
convert=$(pick $native/convert_bench.txt '^ratio:' '{printf "%s %%", $2}')
stream=$(pick $native/convert_bench.txt '^streaming conversion' '{printf "%s %%", $5}')
on_disk=$(pick $native/convert_file_bench.txt '^ *1000000 ' '{printf "%s median of the rounds (best runs %s, rounds %s)", $(NF - 1), $(NF - 2), $NF}')
own_text=$(grep -A1 -E '^ *1000000 ' $native/convert_file_bench.txt 2>/dev/null | awk '/its own/ {v = $(NF - 2); sub(/,$/, "", v); printf "%s median against a flushed copy of its own text", v; exit}')

printf '%-74s | %-34s | %s\n' "measure (1 000 000 records, 218 MB)" "before" "now"
printf '%-74s | %-34s | %s\n' "viewer: read and table filled, native (under 500 ms, <= 1.5 x converter)" \
    "1437 ms, 4.25 x the converter" "$load ($cpu)"
printf '%-74s | %-34s | %s\n' "viewer under Wine until drawn (under 600 ms above 7 records)" \
    "1646 ms" "$wine_load"
printf '%-74s | %-34s | %s\n' "peak memory while loading (at most 1.5 x the file)" \
    "1.90 x (2.18 x streaming)" "$wine_memory ($wine_memory_stream streaming); $memory"
printf '%-74s | %-34s | %s\n' "search marking ~100 000 hits, redrawn (under 300 ms)" \
    "not measured (about 1.7 s)" "$wine_search; $search"
printf '%-74s | %-34s | %s\n' "in-memory conversion against memchr (at least 25 %)" \
    "18.2 % (streaming 21.9 %)" "$convert (streaming $stream)"
printf '%-74s | %-34s | %s\n' "converter on disk against a flushed copy (at most 1.3 x)" \
    "1.57 x" "$on_disk; ${own_text:-not measured}"
