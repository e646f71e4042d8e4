#!/usr/bin/env bash
# The installed Windows programs under Wine, as a user runs them:
# - the installer, silently, into a fresh Wine prefix;
# - the installed corvane-cli.exe through import -> evaluate -> report -> export on instrument
#   files, its project and CSV byte for byte the same as the Linux tool's from the same files,
#   its PDF read back with poppler;
# - the installed Corvane.exe under Xvfb with a window manager: its window shows with the main
#   window's caption and it writes Setting\Config.ini under %APPDATA%\Corvane.
#   test-programs.sh <setup.exe> <linux corvane-cli> <output folder>
set -euo pipefail
setup=$(readlink -f "$1")
linux_cli=$(readlink -f "$2")
out=$(readlink -m "$3")
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$out"
mkdir -p "$out/data" "$out/linux" "$out/windows"
export WINEPREFIX="$out/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
check() { echo "windows programs: $*"; }
fail() { echo "windows programs: FAILED: $*" >&2; exit 1; }

wineboot -i >/dev/null 2>&1 || true
wineserver -w
# A Chinese Windows has its Song and Hei faces in C:\Windows\Fonts, where corvane-cli's offscreen
# platform reads its fonts; a fresh Wine prefix has none, so the build machine's CJK faces stand in.
for face in /usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc \
  /usr/share/fonts/truetype/arphic/uming.ttc; do
  [ -f "$face" ] && cp "$face" "$WINEPREFIX/drive_c/windows/Fonts/"
done
wine "$setup" /S || fail "the silent install"
wineserver -w
wine_user=$(whoami)
install_dir="$WINEPREFIX/drive_c/users/$wine_user/AppData/Local/Programs/Corvane"
[ -f "$install_dir/corvane-cli.exe" ] || install_dir=$(dirname "$(find "$WINEPREFIX/drive_c" -iname corvane-cli.exe | head -n 1)")
[ -f "$install_dir/Corvane.exe" ] || fail "no Corvane.exe installed"
check "installed into ${install_dir#"$WINEPREFIX/"}"

# Three instrument files: 96-byte header, 28 bytes per area (docs/file-formats.md).
python3 - "$out/data" <<'EOF'
import struct, sys
folder = sys.argv[1]
def component(name, year, month, day, grade, areas):
    date = ((year - 1980) << 25) | (month << 21) | (day << 16)
    head = bytearray(96)
    head[0:len(name)] = name
    struct.pack_into('<I', head, 8, date)
    head[20:25] = b'QM310'
    head[28:32] = b'0042'
    head[62] = grade
    head[63] = len(areas)
    body = b''.join(bytes(readings) + bytes(4) + struct.pack('<ff', 0, 0) for readings in areas)
    return bytes(head) + body
for i, (name, base) in enumerate([('KZ-1'.encode(), 48), ('梁2'.encode('gbk'), 52), ('B3'.encode(), 56)]):
    areas = [[base + (a + r) % 7 for r in range(16)] for a in range(6 + i * 2)]
    with open(f'{folder}/C{i + 1}.Q31', 'wb') as f:
        f.write(component(name, 2023, 11, 5 + i, i, areas))
EOF

# The same pipeline in the same folder layout on both systems.
run_linux() { (cd "$out/linux" && QT_QPA_PLATFORM=offscreen "$linux_cli" "$@"); }
run_windows() { (cd "$out/windows" && wine "$install_dir/corvane-cli.exe" "$@"); }
for side in linux windows; do
  cp "$out"/data/*.Q31 "$out/$side/"
  run_$side import -o day.prj C1.Q31 C2.Q31 C3.Q31 >"$out/$side/import.txt" 2>&1 || fail "$side import: $(cat "$out/$side/import.txt")"
  run_$side evaluate day.prj -o day.prj >"$out/$side/evaluate.txt" 2>&1 || fail "$side evaluate: $(cat "$out/$side/evaluate.txt")"
  run_$side report day.prj --kind component --all -o day.pdf >"$out/$side/report.txt" 2>&1 || fail "$side report: $(cat "$out/$side/report.txt")"
  run_$side export day.prj -o day.csv >"$out/$side/export.txt" 2>&1 || fail "$side export: $(cat "$out/$side/export.txt")"
  run_$side export day.prj -o day.xlsx >>"$out/$side/export.txt" 2>&1 || fail "$side export xlsx: $(cat "$out/$side/export.txt")"
done
cmp "$out/linux/day.prj" "$out/windows/day.prj" || fail "the project files differ"
check "project file identical to Linux ($(stat -c %s "$out/windows/day.prj") bytes)"
cmp "$out/linux/day.csv" "$out/windows/day.csv" || fail "the CSV files differ"
check "CSV identical to Linux"
cmp <(tr -d '\r' <"$out/linux/evaluate.txt") <(tr -d '\r' <"$out/windows/evaluate.txt") || fail "evaluate printed other figures"
check "evaluate prints the same figures"
unzip -tq "$out/windows/day.xlsx" >/dev/null || fail "the workbook is not a valid archive"
text=$(pdftotext -layout "$out/windows/day.pdf" -)
for expected in KZ-1 梁2 B3 构件; do
  grep -q "$expected" <<<"$text" || fail "the PDF lacks \"$expected\""
done
check "PDF has $(pdfinfo "$out/windows/day.pdf" | awk '/^Pages:/ {print $2}') page(s) with the components' names"
pdftoppm -r 60 -png -f 1 -l 1 "$out/windows/day.pdf" "$out/report-page" && check "report page 1: $out/report-page-1.png"

# The window, under a display with a window manager.
appdata="$WINEPREFIX/drive_c/users/$wine_user/AppData/Roaming/Corvane"
cat >"$out/gui.sh" <<'EOF_GUI'
# Under Xvfb: a window manager, the installed Corvane.exe, its main window looked for by caption.
set -u
# Wine's desktop process belongs to a display: the one the command-line runs started had none.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
openbox >/dev/null 2>&1 &
wm=$!
(cd "$out/windows" && wine "$install_dir/Corvane.exe" >/dev/null 2>&1) &
found=""
for _ in $(seq 1 90); do
  if xwininfo -root -tree 2>/dev/null | grep -q "QM310 数显回弹仪 V1.1b"; then
    found=1
    break
  fi
  sleep 1
done
sleep 3
import -window root "$out/main-window.png" 2>/dev/null || true
wineserver -k || true
kill "$wm" 2>/dev/null || true
[ -n "$found" ]
EOF_GUI
out="$out" install_dir="$install_dir" xvfb-run -a -s "-screen 0 1280x900x24" bash "$out/gui.sh" ||
  fail "no window with the caption \"QM310 数显回弹仪 V1.1b\""
check "the main window showed (screenshot $out/main-window.png)"
[ -f "$appdata/Setting/Config.ini" ] || fail "no Setting\\Config.ini under %APPDATA%\\Corvane"
ls "$appdata/Report/测区" "$appdata/Report/构件" >/dev/null || fail "the templates were not copied to %APPDATA%\\Corvane"
check "Setting\\Config.ini and the templates are under %APPDATA%\\Corvane"
