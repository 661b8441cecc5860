#!/usr/bin/env bash
# Builds and runs the benchmarks; they print their figures and ratios.
#  - conversion throughput (native, Google Benchmark) beside a memchr line-split baseline;
#  - the HTTP client downloading 20 MB from the loopback test server (windowless) beside curl
#    fetching the same file in the same run, with the ratio;
#  - the alarm statistics, the hits-only view (on and off, 100 000 marked rows) and the
#    comparison with a second log of 1 000 000 records (once both are read) on a generated
#    log of 1 000 000 records, beside loading the same log, with the ratios;
#  - the converter program on generated logs of 200 000 and 1 000 000 records on disk: time
#    and peak memory beside `cat FILE > out`, with the ratios;
#  - the viewer under Wine: loading 100 000 records until the table is drawn, and a search
#    that marks about 10 000 hits; the statistics and the hits-only view on 1 000 000
#    records beside their load in the real window; peak memory beside the file size for loading and saving
#    1 million records and a single record of 4 MB (on one line, and over many lines);
#  - the viewer's load of 1 000 000 records natively (read, table filled) beside the converter
#    on the same file, a search marking about 100 000 rows, and the peak memory of a load;
#    under Wine the same log until the table is drawn beside a log of 7 records, and the search
#    until the table is redrawn; at the end a table of these figures before and after the
#    rows were read from the file's bytes instead of being copied;
#  - printing 10 000 lines (286 pages) from the viewer on the PDF printer of scripts/cups-pdf.sh:
#    time from the confirmation until the job is in the spooler, pages per second, beside
#    drawing the same pages onto in-memory targets, with the ratios.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset native >/dev/null
cmake --build --preset native -j2 --target convert_bench convert_file_bench karvelo-convert download_bench statistics_bench viewer_load_bench
build/native/bench/convert_bench "$@" | tee build/native/bench/convert_bench.txt
build/native/bench/download_bench
build/native/bench/statistics_bench build/native/bench
build/native/bench/convert_file_bench build/native/tools/karvelo-convert build/native/bench/logs 200000 1000000 | tee build/native/bench/convert_file_bench.txt
build/native/bench/viewer_load_bench build/native/tools/karvelo-convert build/native/bench/logs | tee build/native/bench/viewer_load_bench.txt

source scripts/wine-env.sh
karvelo_wine_start
trap karvelo_wine_stop EXIT
cmake --preset windows >/dev/null
cmake --build --preset windows --target viewer_bench print_spool_bench
viewer_bench=build/windows/viewer/app/viewer_bench.exe
wine "$viewer_bench"
wine "$viewer_bench" --statistics
wine "$viewer_bench" --million | tee build/windows/viewer_million.txt
wine "$viewer_bench" --make-logs
for log in million big-line big-lines; do
    wine "$viewer_bench" --memory "$log" | tee "build/windows/viewer_memory_$log.txt"
    wine "$viewer_bench" --memory "$log" stream | tee "build/windows/viewer_memory_${log}_stream.txt"
done
wine "$viewer_bench" --remove-logs
bash scripts/load-figures.sh
bash scripts/cups-pdf.sh >/dev/null
wine build/windows/viewer/app/print_spool_bench.exe
