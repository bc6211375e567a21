#!/bin/sh
# The autopilot drives one entry's first mission: usage autopilot_consist.sh RINGLINE WORKDIR ENTRY
set -eu
ringline="$1"
dir="$2"
entry="$3"
rm -rf "$dir" && mkdir -p "$dir"
prefs="$dir/prefs.dat"
status=0
"$ringline" --headless --autopilot --consist "$entry" --fixed-frame-time 0.02 --frames 30000 --prefs "$prefs" \
    >"$dir/run.txt" 2>"$dir/run.log" || status=$?
if [ "$status" -ne 0 ]; then
    echo "run of $entry exited $status"
    tail -n 20 "$dir/run.txt"
    exit 1
fi
grep -q "autopilot: mission completed: $entry (.*) mission index 0" "$dir/run.txt" || { echo "no completion line"; tail -n 20 "$dir/run.txt"; exit 1; }
"$ringline" --prefs "$prefs" --print-prefs >"$dir/prefs.txt"
grep -qx "MISSION_${entry}_1 = 1" "$dir/prefs.txt" || { echo "MISSION_${entry}_1 is not 1"; cat "$dir/prefs.txt"; exit 1; }
echo "autopilot $entry: ok"
