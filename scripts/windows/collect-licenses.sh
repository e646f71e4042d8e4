#!/usr/bin/env bash
# The licences of everything the Windows program bundles, into <folder>: Qt (LGPL-3), ICU,
# libxlsxwriter from their Debian source packages (the versions the toolchain is built from),
# zlib, the GCC runtime and winpthreads from the Debian packages of the cross compiler.
#   collect-licenses.sh <folder>
set -euo pipefail
out=$1
cache_root=${CORVANE_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/corvane-windows}

source_version() {
  apt-cache showsrc "$1" | awk '/^Version:/ { print $2 }' | sort -V | tail -n 1
}

# From a source package: its Debian copyright file and the named licence files of the source.
from_source() {   # package folder-in-output license-path...
  local package=$1 name=$2
  shift 2
  local version
  version=$(source_version "$package")
  local work="$cache_root/licenses-$package-$version"
  if [ ! -f "$work/.complete" ]; then
    rm -rf "$work"
    mkdir -p "$work"
    (cd "$work" && apt-get source --download-only "$package=$version" >/dev/null 2>&1)
    local tarball debian
    tarball=$(ls "$work"/*.orig.tar.* | grep -v '\.asc$' | head -n 1)
    debian=$(ls "$work"/*.debian.tar.*)
    mkdir -p "$work/files"
    tar -xf "$debian" -C "$work/files" debian/copyright
    local top
    top=$( (tar -tf "$tarball" || true) | head -n 1 | cut -d/ -f1)
    for path in "$@"; do
      tar -xf "$tarball" -C "$work/files" --wildcards "$top/$path" 2>/dev/null || true
      if compgen -G "$work/files/$top/$path" >/dev/null; then
        cp -r "$work/files/$top"/$path "$work/files/"
      fi
    done
    rm -rf "${work:?}/files/$top" "$work"/*.tar.* "$work"/*.dsc
    touch "$work/.complete"
  fi
  mkdir -p "$out/$name"
  cp -r "$work/files/." "$out/$name/"
  rm -f "$out/$name/.complete"
}

rm -rf "$out"
mkdir -p "$out"
from_source qt6-base Qt 'LICENSES/*'
from_source icu ICU LICENSE
from_source libxlsxwriter libxlsxwriter License.txt
for package in libz-mingw-w64:zlib gcc-mingw-w64-base:GCC-runtime mingw-w64-common:winpthreads; do
  mkdir -p "$out/${package#*:}"
  cp "/usr/share/doc/${package%%:*}/copyright" "$out/${package#*:}/copyright"
done
cat >"$out/README.txt" <<'EOF'
Corvane for Windows bundles these libraries; each folder holds its licence.
Qt 6 (qtbase) is used under the GNU Lesser General Public License version 3 (Qt/LGPL-3.0-only.txt);
its libraries are the separate DLLs beside Corvane.exe and can be replaced.
ICU: the ICU licence. libxlsxwriter: BSD-2-Clause. zlib: the zlib licence.
The GCC runtime (libgcc, libstdc++): GPL-3 with the GCC Runtime Library Exception.
winpthreads (mingw-w64): MIT and BSD-style licences.
EOF
