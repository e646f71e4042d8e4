#!/usr/bin/env bash
# Lays out the Windows program in one folder, as the installer and the archive ship it:
# cmake --install of the Windows build (executables, templates, documents, qt.conf, icon), then
# every DLL the executables need (found by walking their imports through the toolchain's
# folders), Qt's plug-ins, Qt's Chinese translations and the third-party licences.
#   stage.sh <windows build folder> <toolchain prefix> <stage folder>
set -euo pipefail
build=$1
prefix=$2
stage=$3
here=$(cd "$(dirname "$0")" && pwd)
triplet=x86_64-w64-mingw32

rm -rf "$stage"
cmake --install "$build" --prefix "$stage" >/dev/null

# Qt's plug-ins the programs load: the Windows platform, the offscreen one of corvane-cli, the
# native style, images.
for plugin in platforms/qwindows.dll platforms/qoffscreen.dll styles/qwindowsvistastyle.dll imageformats/qico.dll \
  imageformats/qjpeg.dll imageformats/qgif.dll; do
  if [ -f "$prefix/plugins/$plugin" ]; then
    mkdir -p "$stage/plugins/$(dirname "$plugin")"
    cp "$prefix/plugins/$plugin" "$stage/plugins/$plugin"
  fi
done
[ -f "$stage/plugins/platforms/qwindows.dll" ] || { echo "stage: no qwindows.dll in $prefix/plugins" >&2; exit 1; }

# Every DLL an executable or a copied DLL imports, from the toolchain; system DLLs stay out.
search=("$prefix/bin" "/usr/lib/gcc/$triplet/$($triplet-g++-posix -dumpversion)" "/usr/$triplet/lib")
declare -A seen=()
queue=("$stage"/*.exe $(find "$stage/plugins" -name '*.dll'))
while ((${#queue[@]})); do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  while read -r dll; do
    key=${dll,,}
    [ -n "${seen[$key]:-}" ] && continue
    seen[$key]=1
    for dir in "${search[@]}"; do
      found=$(find "$dir" -maxdepth 1 -iname "$dll" -print -quit 2>/dev/null)
      if [ -n "$found" ]; then
        cp "$found" "$stage/"
        queue+=("$stage/$(basename "$found")")
        break
      fi
    done
  done < <($triplet-objdump -p "$file" | awk '/DLL Name:/ { print $3 }')
done

# The toolkit's Chinese texts; the .qm files are the same on every platform.
mkdir -p "$stage/translations"
cp /usr/share/qt6/translations/qtbase_zh_CN.qm /usr/share/qt6/translations/qt_zh_CN.qm "$stage/translations/"

bash "$here/collect-licenses.sh" "$stage/licenses"
echo "$stage"
