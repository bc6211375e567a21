#!/bin/sh
# A whole run by the autopilot, then a restart: usage autopilot_run.sh RINGLINE WORKDIR
set -eu
ringline="$1"
dir="$2"
rm -rf "$dir" && mkdir -p "$dir"
prefs="$dir/prefs.dat"
run() { "$ringline" --headless --scene Railway --fixed-frame-time 0.02 --frames 30000 --prefs "$prefs" "$@"; }

# First start: LS08, route 1, completed; the second mission becomes current and unlocked.
run --autopilot >"$dir/first.txt" 2>"$dir/first.log" || { echo "first run exited $?"; cat "$dir/first.txt"; exit 1; }
grep -q "autopilot: departure of LS08 on route #1" "$dir/first.txt"
grep -q "autopilot: standing at STOP_POINT_" "$dir/first.txt"
grep -q "autopilot: departure granted at STOP_POINT_.*: Stop [A-E]" "$dir/first.txt"
grep -q "autopilot: mission completed: LS08 (CONVOY_LS08) mission index 0" "$dir/first.txt"
"$ringline" --prefs "$prefs" --print-prefs >"$dir/prefs.txt"
grep -qx "MISSION_LS08_1 = 1" "$dir/prefs.txt"
grep -qx "MISSION_LS08_actual_mission_number = 1" "$dir/prefs.txt"
grep -qx "INAPP_PURCHASED_FUEL = 9" "$dir/prefs.txt"
sort -c "$dir/prefs.txt"

# A restart resumes the last locomotive and its current mission.
run --autopilot --frames 200 >"$dir/second.txt" 2>/dev/null || true
grep -q "autopilot: departure of LS08 on route #2" "$dir/second.txt"

# The entry at the strip's end, chosen as a tap would.
run --consist 181 --frames 100 >"$dir/third.txt" 2>/dev/null
grep -q "autopilot: selected 181" "$dir/third.txt"
"$ringline" --prefs "$prefs" --print-prefs | grep -qx "LAST_SELECTED_TRAIN = 181"
echo "autopilot run and restart: ok"
