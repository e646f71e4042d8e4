#!/usr/bin/env bash
# Tests the Windows installer and the portable zip under Wine, in a fresh prefix of its own:
#   bash scripts/windows/test-installer.sh Corvane-VERSION-win64-setup.exe Corvane-VERSION-win64.zip
# An older version (built from the zip's files with make-packages.sh, plus a file only it has) is
# installed silently and upgraded by SETUP over the user's data; then the files, the marker, the
# uninstaller's registration, the file types and corvane-cli.exe are checked; installing and
# uninstalling must stop while Corvane.exe runs; the uninstaller is run as Windows runs it (its
# QuietUninstallString) and must leave nothing but the user's data. A second install moves to a
# /D= folder with a space and a Chinese name, with /DESKTOP, beside another program's .prj default,
# which must stay; a .prj owned by the machine or by the user's choice in Explorer stays too. Last
# the zip is unpacked and its corvane-cli.exe run. Each check is printed; the first failure ends
# the test with status 1. HOME is a temporary folder too, since Wine links the prefix's desktop and
# documents to it. No display is needed: silent installs open no window, and the programs run on
# Qt's offscreen platform where the build has it.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 Corvane-VERSION-win64-setup.exe Corvane-VERSION-win64.zip" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/../.." && pwd)"
setup="$(realpath "$1")"
archive="$(realpath "$2")"
if ! [[ "$(basename "$setup")" =~ ^Corvane-(.+)-win64-setup\.exe$ ]]; then
  echo "test-installer: $setup is not named Corvane-VERSION-win64-setup.exe" >&2
  exit 2
fi
version="${BASH_REMATCH[1]}"
top="Corvane-$version-win64"

work="$(mktemp -d "${TMPDIR:-/tmp}/corvane-wine.XXXXXX")"
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all HOME="$work/home" LC_ALL=C.UTF-8
# No Mono or Gecko prompts, and no menu entries or MIME types written into the real desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Silent installs open no window: no display is needed, and none (perhaps another's) is used.
unset DISPLAY XDG_DATA_HOME XDG_CONFIG_HOME XDG_DESKTOP_DIR
mkdir -p "$HOME"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
trap 'echo "FAIL  line $LINENO: $BASH_COMMAND" >&2' ERR

pass() { echo "ok    $1"; }
fail() { echo "FAIL  $1" >&2; exit 1; }
check() { local what="$1"; shift; if "$@"; then pass "$what"; else fail "$what"; fi; }
equal() { [ "$2" = "$3" ] && pass "$1" || fail "$1: \"$2\", expected \"$3\""; }

# Runs a Windows program and waits until every process of the prefix has ended (an NSIS
# uninstaller returns at once and goes on from a copy of itself in %TEMP%).
run() { wine "$@" || fail "$(basename "${1//\\//}") $2 exits with 0"; wineserver -w; }
# A Wine helper program now and then fails to start while the previous prefix server winds down:
# the read-only queries below are tried three times.
retry() { local attempt; for attempt in 1 2 3; do "$@" && return 0; sleep 1; done; return 1; }
unix_path() { retry winepath -u "$1" 2>/dev/null; }

# A registry value as text, e.g. `Corvane`, `dword:00000001`; NAME empty for the default value.
# Read through `reg export` (UTF-16) since `reg query` prints non-ASCII text as '?' into a pipe.
registry_value() { retry read_registry_value "$@"; }
read_registry_value() {
  local key="$1" name="$2" line
  rm -f "$WINEPREFIX/drive_c/value.reg"
  wine reg export "$key" 'C:\value.reg' /y >/dev/null 2>&1 || return 1
  # The export names the key in full; awk gets both through the environment, unescaped.
  line="$(iconv -f UTF-16 -t UTF-8 "$WINEPREFIX/drive_c/value.reg" | tr -d '\r' |
    section="[HKEY_CURRENT_USER${key#HKCU}]" entry="$([ -n "$name" ] && printf '"%s"' "$name" || echo @)" awk '
      /^\[/ { inside = ($0 == ENVIRON["section"]) }
      inside && index($0, ENVIRON["entry"] "=") == 1 { print substr($0, length(ENVIRON["entry"]) + 2) }')"
  [ -n "$line" ] || return 1
  if [[ "$line" == \"*\" ]]; then
    line="${line:1:${#line}-2}"
    line="${line//\\\"/\"}"
    line="${line//\\\\/\\}"
  fi
  printf '%s' "$line"
}
key_absent() { ! wine reg query "$1" >/dev/null 2>&1; }
value_is() { equal "$1" "$(registry_value "$2" "$3" || echo '(none)')" "$4"; }

uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Corvane'
classes='HKCU\Software\Classes'
shell_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders'
link_name="Corvane 回弹数据分析.lnk"

wineboot -i >/dev/null 2>&1
wineserver -w
start_menu="$(unix_path "$(registry_value "$shell_folders" Programs)")"
desktop="$(unix_path "$(registry_value "$shell_folders" Desktop)")"
local_appdata="$(registry_value "$shell_folders" 'Local AppData')"
appdata="$(unix_path "$(registry_value "$shell_folders" AppData)")"
check "fresh Wine prefix with its shell folders" test -d "$start_menu" -a -d "$desktop" -a -d "$appdata"

# What the prefix holds before Corvane: after the last uninstall only the user's data may differ.
snapshot() {
  find -L "$WINEPREFIX/drive_c/users" -path '*/Temp' -prune -o -print | LC_ALL=C sort > "$1.files"
  wine reg export HKCU 'C:\snapshot.reg' /y >/dev/null 2>&1
  iconv -f UTF-16 -t UTF-8 "$WINEPREFIX/drive_c/snapshot.reg" | tr -d '\r' > "$1.reg"
}
snapshot "$work/before"

mkdir -p "$work/unpacked"
unzip -q "$archive" -d "$work/unpacked"
files="$work/unpacked/$top"
check "the zip holds only the top folder $top/" test "$(ls "$work/unpacked")" = "$top"
# The programs are Qt applications: without a display they run on Qt's offscreen platform, when
# the build brings it.
if [ -f "$files/platforms/qoffscreen.dll" ]; then export QT_QPA_PLATFORM=offscreen; fi

# The installed folder is the zip's folder plus the marker and the uninstaller, byte for byte.
check_installed_files() {
  local folder
  folder="$(unix_path "$1")"
  check "installed files are the zip's, byte for byte, in $1" \
    diff -r -x installed -x Uninstall.exe "$files" "$folder"
  check "uninstaller in the installed folder" test -f "$folder/Uninstall.exe"
  equal "marker beside Corvane.exe" "$(tr -d '\r' < "$folder/installed")" "installed by the Corvane installer"
}
check_registration() {
  local folder="$1"
  value_is "DisplayName" "$uninstall_key" DisplayName "Corvane 回弹数据分析"
  value_is "DisplayVersion" "$uninstall_key" DisplayVersion "$version"
  value_is "Publisher" "$uninstall_key" Publisher "Corvane"
  value_is "DisplayIcon" "$uninstall_key" DisplayIcon "$folder\\corvane.ico"
  value_is "InstallLocation" "$uninstall_key" InstallLocation "$folder"
  value_is "UninstallString" "$uninstall_key" UninstallString "\"$folder\\Uninstall.exe\""
  value_is "QuietUninstallString" "$uninstall_key" QuietUninstallString "\"$folder\\Uninstall.exe\" /S"
  value_is "NoModify" "$uninstall_key" NoModify "dword:00000001"
  value_is "NoRepair" "$uninstall_key" NoRepair "dword:00000001"
  local size
  size="$(registry_value "$uninstall_key" EstimatedSize || true)"
  [[ "$size" =~ ^dword:[0-9a-f]{8}$ && "$size" != dword:00000000 ]] && pass "EstimatedSize ($((16#${size#dword:})) KiB)" ||
    fail "EstimatedSize: \"$size\", expected a DWORD, not zero"
  value_is ".Q31 opens with Corvane.Q31" "$classes\\.Q31" "" "Corvane.Q31"
  value_is ".prj offers Corvane.Project under Open with" "$classes\\.prj\\OpenWithProgids" Corvane.Project ""
  local progid
  for progid in Corvane.Q31 Corvane.Project; do
    value_is "$progid opens in Corvane.exe" "$classes\\$progid\\shell\\open\\command" "" "\"$folder\\Corvane.exe\" \"%1\""
    value_is "$progid icon" "$classes\\$progid\\DefaultIcon" "" "$folder\\corvane.ico"
  done
  check "Start-menu entry $link_name" test -f "$start_menu/$link_name"
}
check_cli_runs() {
  local output
  output="$(wine "$1\\corvane-cli.exe" --help)" || fail "corvane-cli.exe --help in $1 exits with 0"
  check "corvane-cli.exe --help in $1 runs and prints" test -n "$output"
}
uninstall_quietly() {
  local command
  command="$(registry_value "$uninstall_key" QuietUninstallString)" || fail "QuietUninstallString to uninstall with"
  [[ "$command" =~ ^\"(.+)\"\ /S$ ]] || fail "QuietUninstallString is \"UNINSTALLER\" /S"
  run "${BASH_REMATCH[1]}" /S
}

echo "== upgrade in the default folder"
mkdir -p "$work/older"
cp -R "$files" "$work/older/stage"
echo "only in the older version" > "$work/older/stage/older-only.txt"
bash "$root/scripts/windows/make-packages.sh" "$work/older/stage" 0.0.1 "$work/older" >/dev/null
run "$work/older/Corvane-0.0.1-win64-setup.exe" /S
default_folder="$local_appdata\\Programs\\Corvane"
installed="$(unix_path "$default_folder")"
value_is "older version installed" "$uninstall_key" DisplayVersion "0.0.1"
mkdir -p "$appdata/Corvane/Setting" "$appdata/Corvane/Report/测区"
echo "[General]" > "$appdata/Corvane/Setting/Config.ini"
echo "the user's own template" > "$appdata/Corvane/Report/测区/我的模版"
cp -R "$appdata/Corvane" "$work/user-data"

run "$setup" /S
check "upgrade removed what only the older version had" test ! -e "$installed/older-only.txt"
check_installed_files "$default_folder"
check_registration "$default_folder"
value_is ".prj, which no program owned, opens with Corvane.Project" "$classes\\.prj" "" "Corvane.Project"
check "no desktop shortcut without /DESKTOP" test ! -e "$desktop/$link_name"
check "upgrade kept the user's data in %APPDATA%\\Corvane" diff -r "$work/user-data" "$appdata/Corvane"
check_cli_runs "$default_folder"

# A running program's files are locked: installing or uninstalling must stop and change nothing.
wine "$default_folder\\Corvane.exe" >/dev/null 2>&1 &
running=$!
sleep 3
check "Corvane.exe keeps running (to hold its files)" kill -0 "$running"
wine "$setup" /S && status=0 || status=$?
equal "installing over a running Corvane stops with exit code 2" "$status" 2
# Run in place (_?=), the uninstaller reports its exit code; waiting for the whole prefix would
# wait for Corvane.exe too.
wine "$default_folder\\Uninstall.exe" /S "_?=$default_folder" && status=0 || status=$?
equal "uninstalling a running Corvane stops with exit code 2" "$status" 2
check "and leaves it installed" test -f "$installed/installed" -a -f "$installed/Uninstall.exe"
value_is "and registered" "$uninstall_key" DisplayVersion "$version"
wine taskkill /f /im Corvane.exe >/dev/null
wait "$running" || true
wineserver -w
check_installed_files "$default_folder"
# The real program may have written its settings and templates on start: they are the user's too.
rm -rf "$work/user-data" && cp -R "$appdata/Corvane" "$work/user-data"

uninstall_quietly
check "uninstall removed the installed folder" test ! -e "$installed"
check "uninstall removed the Start-menu entry" test ! -e "$start_menu/$link_name"
for key in "$uninstall_key" "$classes\\Corvane.Q31" "$classes\\Corvane.Project" "$classes\\.Q31" "$classes\\.prj"; do
  check "uninstall removed $key" key_absent "$key"
done
check "uninstall kept the user's data" diff -r "$work/user-data" "$appdata/Corvane"
snapshot "$work/after"
# Left besides the data: %LOCALAPPDATA%\Programs, Windows' own folder for per-user programs.
check "nothing else is left in the user's files" diff <(grep -v -e '/AppData/Roaming/Corvane' -e '/AppData/Local/Programs$' "$work/after.files") \
  <(grep -v -e '/AppData/Local/Programs$' "$work/before.files")
# Besides the containers HKCU\Software\Classes and ...\Uninstall, which a Windows profile has
# from the start (a fresh Wine prefix has neither until something writes into them).
containers='^\[HKEY_CURRENT_USER\\Software\\(Classes|Microsoft\\Windows\\CurrentVersion\\Uninstall)\]$'
check "nothing else is left in the user's registry" diff <(grep -v -E -e "$containers" -e '^$' "$work/before.reg") \
  <(grep -v -E -e "$containers" -e '^$' "$work/after.reg")

echo "== /D= folder, /DESKTOP, and another program's .prj"
wine reg add "$classes\\.prj" /ve /d Other.Project /f >/dev/null
# With a space, which makes Wine quote the argument ("/D=C:\其他 程序\Corvane"), as PowerShell does.
other_folder='C:\其他 程序\Corvane'
installed="$WINEPREFIX/drive_c/其他 程序/Corvane"
run "$setup" /S
run "$setup" /S /DESKTOP "/D=$other_folder"
check_installed_files "$other_folder"
check_registration "$other_folder"
check "the install in the default folder went first (one Corvane per user)" test ! -e "$(unix_path "$default_folder")"
value_is "the other program's .prj default stays" "$classes\\.prj" "" "Other.Project"
check "desktop shortcut with /DESKTOP" test -f "$desktop/$link_name"
run "$setup" /S
check "installing again without /D= stays in $other_folder" test -f "$installed/installed" -a ! -e "$(unix_path "$default_folder")"
check "installing again keeps the desktop shortcut" test -f "$desktop/$link_name"
check_cli_runs "$other_folder"
uninstall_quietly
check "uninstall removed the installed folder" test ! -e "$installed"
check "uninstall removed the desktop shortcut" test ! -e "$desktop/$link_name"
value_is "uninstall left the other program's .prj default" "$classes\\.prj" "" "Other.Project"
check "uninstall took Corvane.Project out of Open with" key_absent "$classes\\.prj\\OpenWithProgids"

echo "== .prj owned elsewhere: by the machine, or by the user's choice in Explorer"
user_choice='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\FileExts\.prj\UserChoice'
wine reg delete "$classes\.prj" /f >/dev/null
for owner in 'HKLM\Software\Classes\.prj|' "$user_choice|ProgId"; do
  key="${owner%|*}" name="${owner#*|}"
  if [ -n "$name" ]; then value=(/v "$name"); else value=(/ve); fi
  wine reg add "$key" "${value[@]}" /d Other.Project /f >/dev/null
  run "$setup" /S
  value_is "with $key owning .prj, Corvane is not made its default" "$classes\.prj" "" "(none)"
  uninstall_quietly
  wine reg delete "$key" /f >/dev/null
done

echo "== the portable zip"
check "the zip's non-ASCII names carry the UTF-8 flag Windows reads" python3 - "$archive" <<'EOF'
import sys, zipfile
sys.exit(any(not info.flag_bits & 0x800 for info in zipfile.ZipFile(sys.argv[1]).infolist() if not info.filename.isascii()))
EOF
check "the zip has no installer marker (an unpacked copy keeps its working folder)" test ! -e "$files/installed"
mkdir -p "$WINEPREFIX/drive_c/便携"
unzip -q "$archive" -d "$WINEPREFIX/drive_c/便携"
check_cli_runs "C:\\便携\\$top"
echo "all installer and zip checks passed"
