#!/usr/bin/env bash
# Builds the Debian package from the build folder into a temporary folder, extracts it with
# dpkg -x and checks what a user installs: the control fields, the file layout, the copyright
# file, the changelog and the manual pages, the desktop entry, the file types and the AppStream
# metadata (through their validators), no maintainer scripts, --version and --help without a
# display, and that the installed program makes its per-user application directory, brings back
# missing templates on every start, and shows its windows with the desktop entry's window class
# and an icon.
# Usage: check_package.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
source_dir="$2"
work="$(mktemp -d)"
x_server=""
trap '[ -z "$x_server" ] || kill "$x_server" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check() { local why="$1"; shift; "$@" || fail "$why"; }
source "$(dirname "$0")/package_support.sh"

app_id=org.corvane.corvane
make_package "$build" "$work/out"

# Control fields: the name, the build's version with the Debian revision, the libraries and what
# is only loaded at run time.
check "package name" test "$(dpkg-deb -f "$deb" Package)" = corvane
version="$(dpkg-deb -f "$deb" Version)"
program_version="$("$build/app/Corvane" --version)"
check "version $version is the program's ($program_version) with revision 1" test "Corvane ${version%-1}" = "$program_version"
check "file name" test "$(basename "$deb")" = "corvane_${version}_$(dpkg --print-architecture).deb"
depends="$(dpkg-deb -f "$deb" Depends)"
for needed in libc6 libqt6core6 libqt6widgets6 libqt6printsupport6 libqt6svg6 libicu qt6-translations-l10n fonts-noto-cjk fonts-arphic-uming fonts-urw-base35; do
  [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
dpkg-deb -e "$deb" "$work/control"
for script in preinst postinst prerm postrm; do
  [ ! -e "$work/control/$script" ] || fail "maintainer script $script"
done

root="$work/root"
dpkg -x "$deb" "$root"
share="$root/usr/share"
check "the shipped templates, all of them" diff -r "$source_dir/Report" "$share/corvane/Report"
expected=(
  usr/bin/Corvane
  "usr/share/applications/$app_id.desktop"
  "usr/share/mime/packages/$app_id.xml"
  "usr/share/metainfo/$app_id.metainfo.xml"
  "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
  usr/share/doc/corvane/copyright
  usr/share/doc/corvane/changelog.Debian.gz
  usr/share/man/man1/Corvane.1.gz
  usr/share/doc/corvane/template-format.md
)
# The command-line tool belongs in the package whenever it is built.
[ ! -e "$build/cli/corvane-cli" ] || expected+=(usr/bin/corvane-cli usr/share/man/man1/corvane-cli.1.gz)
for file in "${expected[@]}"; do
  check "missing $file" test -f "$root/$file"
done
check "Corvane is not executable" test -x "$root/usr/bin/Corvane"

# Debian's hardening in the programs: read-only relocations bound at start (-z relro -z now),
# the stack protector and _FORTIFY_SOURCE's checked functions; no compiler notes left.
for program in "$root"/usr/bin/*; do
  name="$(basename "$program")"
  check "$name: not bound now" bash -c "readelf -d '$program' | grep -q BIND_NOW"
  check "$name: no RELRO" bash -c "readelf -lW '$program' | grep -q GNU_RELRO"
  check "$name: no stack protector" bash -c "nm -D '$program' | grep -q ' U __stack_chk_fail@'"
  check "$name: not fortified" bash -c "nm -D '$program' | grep -Eq ' U __[a-z]+_chk@'"
  check "$name: .comment left" bash -c "! readelf -SW '$program' | grep -q '\.comment'"
done

# The policy files: the copyright file in the machine-readable format naming the licence the
# project states, the changelog's entry for exactly this version, the manual pages compressed
# without a time stamp and readable by man.
copyright="$root/usr/share/doc/corvane/copyright"
check "copyright format" grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright"
stated_licence="$(sed -n 's:.*<project_license>\(.*\)</project_license>.*:\1:p' "$source_dir/packaging/$app_id.metainfo.xml.in")"
check "copyright names the licence $stated_licence" grep -qx "License: $stated_licence" "$copyright"
changelog="$root/usr/share/doc/corvane/changelog.Debian.gz"
check "changelog entry of $version" test "$(zcat "$changelog" | dpkg-parsechangelog -l - -S Version 2>/dev/null)" = "$version"
for page in "$changelog" "$share"/man/man1/*.gz; do
  # Bytes 4 to 7 of a gzip header are its time stamp: zero for gzip -n.
  check "$page has a time stamp" test "$(od -An -tu4 -j4 -N4 "$page" | tr -d ' ')" = 0
done
for page in "$share"/man/man1/*.1.gz; do
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)"
  check "man page $(basename "$page"): $warnings" test -z "$warnings"
done

# --version and --help answer without a display and without importing a file of that name.
for option in --version --help; do
  answer="$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work/none" "$root/usr/bin/Corvane" "$option" 2>&1)" ||
    fail "Corvane $option failed: $answer"
  [ "$option" = --help ] || check "Corvane --version: $answer" test "$answer" = "$program_version"
  [ "$option" = --version ] || [[ "$answer" == *"--version"* ]] || fail "Corvane --help: $answer"
done
check "--version made an application directory" test ! -e "$work/none"
for size in 16 22 24 32 48 64 128 256; do
  png="$share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  if [ -f "$png" ]; then
    # Width and height are the big-endian words at bytes 16 and 20 of a PNG.
    read -r width height < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    check "icon ${size}x${size} is ${width}x${height}" test "$width $height" = "$size $size"
  else
    fail "missing icon $png"
  fi
done

# The desktop entry passes the files it is given and offers both file types.
desktop="$share/applications/$app_id.desktop"
check "desktop-file-validate" desktop-file-validate "$desktop"
check "Exec passes %F" grep -qx 'Exec=Corvane %F' "$desktop"
check "desktop types" grep -qx 'MimeType=application/x-corvane-project;application/x-corvane-component;' "$desktop"
check "appstreamcli validate" appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml"

# The file types resolve as the desktop will see them once update-mime-database has run.
cp -r "$share/mime" "$work/mime"
check "update-mime-database" update-mime-database "$work/mime"
# Project files have the low glob weight 10, so *.prj files that another type recognises (GIS
# projection files are text) stay that type; the instrument files have the default weight 50.
for glob in '10:application/x-corvane-project:\*.prj' '50:application/x-corvane-component:\*.Q31:cs' '50:application/x-corvane-component:\*.q31:cs'; do
  check "mime glob $glob" grep -qx "$glob" "$work/mime/globs2"
done

# Installed, the program's application directory is the per-user data folder: the first start
# makes its settings file and copies the templates in. Every later start copies what is missing
# again, without touching what is there: a deleted default comes back, an edited one stays. The
# window stays open, so it is ended once the folder is ready.
home="$work/home"
mkdir -p "$home"
data="$home/.local/share/Corvane"
start_installed() {
  HOME="$home" XDG_DATA_HOME="" XDG_RUNTIME_DIR="$work" "$@" "$root/usr/bin/Corvane" >>"$work/run.log" 2>&1 &
  pid=$!
}
end_when_ready() {
  for _ in $(seq 100); do
    [ -f "$data/Setting/Config.ini" ] && [ -f "$data/Report/测区/默认模版" ] && [ -f "$data/Report/构件/默认模版" ] && break
    sleep 0.2
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
start_installed env QT_QPA_PLATFORM=offscreen
end_when_ready
check "settings file in $data" test -f "$data/Setting/Config.ini"
check "templates copied into $data/Report" diff -r "$share/corvane/Report" "$data/Report"
rm "$data/Report/测区/默认模版"
echo "edited" >"$data/Report/构件/默认模版"
start_installed env QT_QPA_PLATFORM=offscreen
end_when_ready
check "a deleted template comes back" cmp "$share/corvane/Report/测区/默认模版" "$data/Report/测区/默认模版"
check "an edited template stays" test "$(cat "$data/Report/构件/默认模版")" = edited

# On a real X display: every window has the class the desktop entry's StartupWMClass names and
# carries an icon (_NET_WM_ICON).
if command -v Xvfb >/dev/null && command -v xwininfo >/dev/null && command -v xprop >/dev/null; then
  # Xvfb picks a free display and writes its number to the file.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  x_server=$!
  for _ in $(seq 50); do
    [ -s "$work/display" ] && break
    sleep 0.2
  done
  display_number="$(tr -dc 0-9 <"$work/display")"
  if [ -n "$display_number" ]; then
    start_installed env DISPLAY=":$display_number" QT_QPA_PLATFORM=xcb
    wm_class="$(sed -n 's/^StartupWMClass=//p' "$share/applications/$app_id.desktop")"
    window=""
    for _ in $(seq 100); do
      window="$(DISPLAY=":$display_number" xwininfo -root -tree 2>/dev/null | awk '/QM310/ && /\(".*" ".*"\)/ {print $1; exit}')"
      [ -n "$window" ] && break
      sleep 0.2
    done
    if [ -n "$window" ]; then
      classes="$(DISPLAY=":$display_number" xprop -id "$window" WM_CLASS)"
      check "window class $classes is not $wm_class" test "$classes" = "WM_CLASS(STRING) = \"Corvane\", \"$wm_class\""
      check "window without icon" bash -c "DISPLAY=:$display_number xprop -id $window _NET_WM_ICON | grep -q 'CARDINAL'"
    else
      fail "no main window on the X display"
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  else
    echo "note: Xvfb did not start; the window class and icon are not checked"
  fi
else
  echo "note: no Xvfb, xwininfo or xprop; the window class and icon are not checked"
fi

if ((failures)); then
  echo "$failures package checks failed" >&2
  exit 1
fi
echo "package $(basename "$deb") checked"
