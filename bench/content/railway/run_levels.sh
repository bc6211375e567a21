#!/bin/sh
# Runs each case of the game-scene frame benchmark in its own process (the game's scene keeps process-wide
# state that a second world in the same process does not expect), on two cores of the software rasteriser:
#   bench/content/railway/run_levels.sh build/release/bench/content/railway/bench_content_railway [FILTER]
# FILTER (a grep pattern over the case names, default all) picks cases; pictures land in the working folder.
set -e
bench=${1:?usage: run_levels.sh BENCH_BINARY [FILTER]}
filter=${2:-.}
"$bench" --benchmark_list_tests | grep -e "$filter" | while read -r name; do
  LP_NUM_THREADS=2 ALSOFT_DRIVERS=null taskset -c 0,1 "$bench" --benchmark_filter="^$name\$" 2>/dev/null | grep '^BM_'
done
