#!/usr/bin/env bash
# Builds the Debian package from the build folder into a temporary folder, extracts it with
# dpkg -x and checks what a user installs: the control fields, the file layout, the desktop entry,
# the file types and the AppStream metadata (through their validators), no maintainer scripts,
# and that the installed program makes its per-user application directory on the first start.
# Usage: check_package.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
source_dir="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check() { local why="$1"; shift; "$@" || fail "$why"; }

app_id=org.corvane.corvane
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; exit 1; }
version="$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")"
deb="$work/out/corvane_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "no package $deb; made: $(ls "$work/out")" >&2; exit 1; }

# Control fields: the name, the project's version, the libraries and what is only loaded at run time.
check "package name" test "$(dpkg-deb -f "$deb" Package)" = corvane
check "version $version" test "$(dpkg-deb -f "$deb" Version)" = "$version"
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
  usr/share/doc/corvane/template-format.md
)
# The command-line tool belongs in the package whenever it is built.
[ ! -e "$build/cli/corvane-cli" ] || expected+=(usr/bin/corvane-cli)
for file in "${expected[@]}"; do
  check "missing $file" test -f "$root/$file"
done
check "Corvane is not executable" test -x "$root/usr/bin/Corvane"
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
for glob in 'application/x-corvane-project:\*.prj' 'application/x-corvane-component:\*.Q31' 'application/x-corvane-component:\*.q31'; do
  check "mime glob $glob" grep -q "$glob" "$work/mime/globs2"
done

# Installed, the program's application directory is the per-user data folder: the first start
# makes its settings file and copies the templates in. The window stays open, so it is ended
# once that is done.
home="$work/home"
mkdir -p "$home"
HOME="$home" XDG_DATA_HOME="" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen "$root/usr/bin/Corvane" >"$work/run.log" 2>&1 &
pid=$!
data="$home/.local/share/Corvane"
for _ in $(seq 100); do
  [ -f "$data/Setting/Config.ini" ] && [ -f "$data/Report/测区/默认模版" ] && break
  sleep 0.2
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
check "settings file in $data" test -f "$data/Setting/Config.ini"
check "templates copied into $data/Report" diff -r "$share/corvane/Report" "$data/Report"

if ((failures)); then
  echo "$failures package checks failed" >&2
  exit 1
fi
echo "package $(basename "$deb") checked"
