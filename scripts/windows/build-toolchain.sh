#!/usr/bin/env bash
# Builds the Windows toolchain's libraries once per machine: Qt (qtbase), ICU and libxlsxwriter
# cross-built with mingw-w64 from Debian's own source packages, and GoogleTest from the sources
# libgtest-dev installs. Prints the finished prefix on its last line.
#
# The prefix lives in a cache outside the checkout, keyed by the source package versions, the
# compiler's version and this script's and the cross file's hashes. It is marked finished (the
# file .complete) only when everything is installed, so a failed or interrupted build is never
# taken for a finished one: the next run removes it and starts afresh. (It is built in its final
# place because the installed configuration files name their prefix.)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cross_file="$root/cmake/windows/mingw-w64-x86_64.cmake"
jobs=${CORVANE_JOBS:-$(nproc)}
cache_root=${CORVANE_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/corvane-windows}
triplet=x86_64-w64-mingw32

log() { echo "[toolchain] $*" >&2; }

source_version() {
  apt-cache showsrc "$1" | awk '/^Version:/ { print $2 }' | sort -V | tail -n 1
}

qt_version=$(source_version qt6-base)
icu_version=$(source_version icu)
xlsx_version=$(source_version libxlsxwriter)
gtest_version=$(dpkg-query -W -f='${Version}' googletest 2>/dev/null || dpkg-query -W -f='${Version}' libgtest-dev)
gcc_version=$($triplet-g++-posix -dumpfullversion)
for v in qt_version icu_version xlsx_version; do
  [ -n "${!v}" ] || { log "no source package version for $v: is a deb-src entry configured?"; exit 1; }
done

key=$({
  echo "qt6-base $qt_version icu $icu_version libxlsxwriter $xlsx_version googletest $gtest_version gcc $gcc_version"
  sha256sum "$0" "$cross_file" | cut -d' ' -f1
} | sha256sum | cut -c1-16)
prefix="$cache_root/$key"
if [ -f "$prefix/.complete" ]; then
  log "using $prefix"
  echo "$prefix"
  exit 0
fi


work="$cache_root/work-$key"
rm -rf "$prefix" "$work"
mkdir -p "$prefix/share" "$work"
# The cross file is kept with the prefix: Qt's installed toolchain file chains to it by path.
cp "$cross_file" "$prefix/share/mingw-w64-x86_64.cmake"
cross_file="$prefix/share/mingw-w64-x86_64.cmake"
log "building into $prefix (qt6-base $qt_version, icu $icu_version, libxlsxwriter $xlsx_version)"
export CORVANE_WINDOWS_PREFIX="$prefix"
# pkg-config must never hand the cross build a library of the build machine.
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:/usr/$triplet/lib/pkgconfig"
export PKG_CONFIG_PATH=""

fetch() {   # package version folder
  (cd "$work" && apt-get source --download-only "$1=$2" >/dev/null 2>&1) ||
    { log "apt-get source $1=$2 failed"; exit 1; }
  local dsc
  dsc=$(ls "$work/$1_${2#*:}.dsc")
  dpkg-source --no-check -x "$dsc" "$work/$3" >/dev/null
}

build_icu() {
  fetch icu "$icu_version" icu
  # A native build first: the cross build runs its tools to make the data library.
  mkdir -p "$work/icu-native" "$work/icu-cross"
  (cd "$work/icu-native" && "$work/icu/source/configure" --disable-tests --disable-samples >/dev/null &&
    make -j "$jobs" >/dev/null)
  (cd "$work/icu-cross" &&
    "$work/icu/source/configure" --host=$triplet --with-cross-build="$work/icu-native" \
      --prefix="$prefix" --enable-shared --disable-static --disable-tests --disable-samples \
      --disable-extras --disable-layoutex CC=$triplet-gcc-posix CXX=$triplet-g++-posix >/dev/null &&
    make -j "$jobs" >/dev/null && make install >/dev/null)
  log "ICU done"
}

build_xlsxwriter() {
  fetch libxlsxwriter "$xlsx_version" libxlsxwriter
  cmake -S "$work/libxlsxwriter" -B "$work/libxlsxwriter-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$cross_file" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=ON -DZLIB_ROOT=/usr/$triplet >/dev/null
  cmake --build "$work/libxlsxwriter-build" -j "$jobs" >/dev/null
  cmake --install "$work/libxlsxwriter-build" >/dev/null
  log "libxlsxwriter done"
}

build_gtest() {
  cmake -S /usr/src/googletest -B "$work/googletest-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$cross_file" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -Dgtest_disable_pthreads=OFF >/dev/null
  cmake --build "$work/googletest-build" -j "$jobs" >/dev/null
  cmake --install "$work/googletest-build" >/dev/null
  log "GoogleTest done"
}

build_qt() {
  fetch qt6-base "$qt_version" qtbase
  # Debian's repacked source lacks the wintab headers, so tablet events are off; OpenGL keeps its
  # default (dynamic), which the Windows platform plugin needs. The program needs no network,
  # SQL, D-Bus or zstd.
  cmake -S "$work/qtbase" -B "$work/qtbase-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$cross_file" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DBUILD_SHARED_LIBS=ON \
    -DFEATURE_tabletevent=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_pkg_config=OFF >"$work/qtbase-configure.log" 2>&1 ||
    { tail -n 40 "$work/qtbase-configure.log" >&2; exit 1; }
  cmake --build "$work/qtbase-build" -j "$jobs" >"$work/qtbase-build.log" 2>&1 ||
    { grep -m 20 -B 2 -A 8 "error" "$work/qtbase-build.log" >&2; exit 1; }
  cmake --install "$work/qtbase-build" >/dev/null
  log "Qt done"
}

# ICU, libxlsxwriter and GoogleTest build beside Qt, which takes longest.
( build_icu && build_xlsxwriter && build_gtest ) &
side=$!
build_qt
wait "$side"

touch "$prefix/.complete"
rm -rf "$work"
log "finished $prefix"
echo "$prefix"
