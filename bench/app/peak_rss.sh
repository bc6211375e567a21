#!/bin/sh
# Peak resident memory of the offscreen game run (300 frames at a fixed frame time, two cores of the
# software rasteriser) for the start scene, the railway scene and the phone profile:
#   bench/app/peak_rss.sh build/release/bin/ringline [RUNS]
# Prints one line per case with the median of RUNS (default 3) "Maximum resident set size" figures in MB.
set -e
game=${1:?usage: peak_rss.sh RINGLINE_BINARY [RUNS]}
runs=${2:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for case in "start:" "railway:--scene Railway" "phone:--device phone"; do
  name=${case%%:*}
  args=${case#*:}
  i=0
  : >"$work/$name"
  while [ "$i" -lt "$runs" ]; do
    # A fresh preference file each run, so no run starts from another's saved state.
    # shellcheck disable=SC2086
    /usr/bin/time -v -o "$work/time" env LP_NUM_THREADS=2 taskset -c 0,1 "$game" \
      --offscreen --frames 300 --fixed-frame-time 0.0166 --prefs "$work/prefs-$name-$i.dat" $args \
      >/dev/null 2>&1
    awk '/Maximum resident set size/ {print $NF}' "$work/time" >>"$work/$name"
    i=$((i + 1))
  done
  sort -n "$work/$name" | awk -v name="$name" '{v[NR] = $1} END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%-8s peak RSS %6.1f MB (median of %d; min %.1f, max %.1f)\n", name, m / 1024, NR, v[1] / 1024, v[NR] / 1024
  }'
done
