#!/usr/bin/env bash
# Lays out a staged folder shaped like the Windows build's, with tiny stand-in programs instead of
# the cross-built Corvane, so that the installer and the zip can be built and tested in a minute:
#   bash scripts/windows/make-stand-in-stage.sh STAGE
# STAGE is replaced. The templates and the icon are the real ones; the libraries, plugins,
# translations, documents and licences are small placeholders with the real folder layout.
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 STAGE" >&2; exit 2; }
root="$(cd "$(dirname "$0")/../.." && pwd)"
stage="$1"
rm -rf "$stage"
mkdir -p "$stage"/{platforms,styles,translations,docs,licenses}

compiler=x86_64-w64-mingw32-g++-posix
source="$root/packaging/windows/stand-in/stand_in.cpp"
"$compiler" -std=c++20 -O2 -s -static -mwindows -DSTAND_IN_WINDOW -o "$stage/Corvane.exe" "$source" -lshell32
"$compiler" -std=c++20 -O2 -s -static -o "$stage/corvane-cli.exe" "$source" -lshell32

echo 'int stand_in_library() { return 0; }' | "$compiler" -x c++ -s -shared -o "$stage/Qt6Core.dll" -
cp "$stage/Qt6Core.dll" "$stage/platforms/qwindows.dll"
cp "$stage/Qt6Core.dll" "$stage/styles/qwindowsvistastyle.dll"
printf 'stand-in translation\n' > "$stage/translations/qtbase_zh_CN.qm"
printf 'stand-in document\n' > "$stage/docs/file-formats.md"
printf 'stand-in licence text\n' > "$stage/licenses/Qt-LGPL-3.0.txt"
printf 'stand-in licence text\n' > "$stage/licenses/zlib.txt"
cp -r "$root/Report" "$stage/Report"

icons="$(mktemp -d)"
trap 'rm -rf "$icons"' EXIT
for size in 16 32 48 256; do
  rsvg-convert -w $size -h $size -o "$icons/$size.png" "$root/packaging/icons/org.corvane.corvane.svg"
done
convert "$icons"/{16,32,48,256}.png "$stage/corvane.ico"
echo "stand-in stage: $stage"
