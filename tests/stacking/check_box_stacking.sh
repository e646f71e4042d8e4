#!/usr/bin/env bash
# The program's message boxes under a real window manager: Corvane is started on an X server of its
# own (Xvfb) with openbox, importing two instrument files that do not exist and one whose date reads
# month 0. Each box must be the top window of the stacking order, transient for the main window
# (so the window manager keeps it above), with no other window of the program over it; after 确定
# (Return) the import goes on and the next box comes. Skips, saying why, where no X server, window
# manager or X tools are at hand (exit 77).
#   check_box_stacking.sh CORVANE SOURCE_DIR [SCREENSHOT_DIR]
set -uo pipefail

corvane="$1"
source_dir="$2"
shots="${3:-}"

for tool in Xvfb openbox xprop xdotool; do
  if ! command -v "$tool" > /dev/null; then
    echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null; done
  wait 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# An X server on a free display of its own.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
if [ ! -s "$work/display" ]; then
  echo "SKIP: Xvfb did not start: $(tail -n 3 "$work/xvfb.log")"
  exit 77
fi
export DISPLAY=":$(head -n 1 "$work/display")"
openbox > "$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' && break; sleep 0.1; done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id'; then
  echo "SKIP: openbox did not start: $(tail -n 3 "$work/openbox.log")"
  exit 77
fi

# The working folder: the default templates (no messages about them at start-up), a file whose
# FAT date has month 0 (2023-00-05) and two names of files that are not there.
mkdir -p "$work/run"
cp -r "$source_dir/Report" "$work/run/Report"
python3 - "$work/run/month0.Q31" << 'EOF'
import struct, sys
record = bytearray(1496)
record[0:4] = b"K1\0\0"
struct.pack_into("<I", record, 8, ((2023 - 1980) << 9 | 0 << 5 | 5) << 16)
record[63] = 1   # one area
open(sys.argv[1], "wb").write(record)
EOF

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Window ids of the stacking order, bottom to top, of the program's windows only.
stacking() {
  xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g' | tr ' ' '\n' | grep -v '^$' |
    while read -r id; do
      [ "$(xprop -id "$id" _NET_WM_PID 2> /dev/null | sed 's/.* = //')" = "$corvane_pid" ] && echo "$id"
    done
}
title() { xprop -id "$1" _NET_WM_NAME 2> /dev/null | sed 's/^[^"]*"//; s/"$//'; }
transient_for() { xprop -id "$1" WM_TRANSIENT_FOR 2> /dev/null | sed -n 's/.*window id # //p'; }
same_id() { [ "$(printf '%d' "$1")" = "$(printf '%d' "$2")" ]; }

(cd "$work/run" && QT_QPA_PLATFORM=xcb exec "$corvane" "$work/run/missing-1.Q31" "$work/run/missing-2.Q31" "$work/run/month0.Q31") \
  > "$work/corvane.log" 2>&1 &
corvane_pid=$!
pids+=("$corvane_pid")

# Three boxes in turn: the two files that cannot be opened, then the unreadable date.
for box in 1 2 3; do
  top=""
  for _ in $(seq 100); do
    mapfile -t windows < <(stacking)
    if [ "${#windows[@]}" -ge 2 ]; then
      top="${windows[-1]}"
      [ "$(title "$top")" = "QM310 数显回弹仪" ] && break
    fi
    top=""
    sleep 0.1
  done
  if [ -z "$top" ]; then
    fail "box $box: no box on top of the program's windows (stacking: ${windows[*]:-none})"
    break
  fi
  main=""
  for id in "${windows[@]}"; do [ "$(title "$id")" = "QM310 数显回弹仪 V1.1b" ] && main="$id"; done
  [ -n "$main" ] || fail "box $box: the main window is not in the stacking order"
  owner="$(transient_for "$top")"
  if [ -z "$owner" ] || [ -z "$main" ] || ! same_id "$owner" "$main"; then
    fail "box $box: not transient for the main window (owner '${owner:-none}', main '$main')"
  fi
  [ "${#windows[@]}" -eq 2 ] || fail "box $box: other windows of the program are mapped: ${windows[*]}"
  echo "box $box: $top on top of main window $main, transient for $owner"
  if [ -n "$shots" ]; then
    mkdir -p "$shots"
    command -v import > /dev/null && import -window root "$shots/box-$box.png"
  fi
  # 确定 is the box's default button: Return, typed into the box that has the focus.
  xdotool windowactivate --sync "$top" > /dev/null 2>&1
  xdotool windowfocus --sync "$top" > /dev/null 2>&1
  xdotool key Return
  gone=""
  for _ in $(seq 50); do
    stacking | grep -q "^$top$" || { gone=yes; break; }
    sleep 0.1
  done
  [ -n "$gone" ] || { fail "box $box: Return did not close it"; break; }
done

if [ -n "$shots" ] && command -v import > /dev/null; then
  sleep 0.5
  import -window root "$shots/after.png"
fi
kill -0 "$corvane_pid" 2> /dev/null || fail "Corvane ended during the import"
if [ "$failures" -gt 0 ]; then
  echo "--- Corvane's output"; cat "$work/corvane.log"
  exit 1
fi
echo "every box stood above the main window, and the import went on after each"
