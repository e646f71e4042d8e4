#!/usr/bin/env bash
# Builds Corvane for 64-bit Windows on Debian 12: the installer
# build-windows/Corvane-<version>-win64-setup.exe and the portable archive
# build-windows/Corvane-<version>-win64.zip. The toolchain (Qt, ICU, libxlsxwriter, GoogleTest
# cross-built from Debian's source packages) is built once per machine into a cache outside the
# checkout (scripts/windows/build-toolchain.sh). CORVANE_JOBS=N sets the build's jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${CORVANE_JOBS:-$(nproc)}

bash scripts/windows/install-deps.sh
prefix=$(bash scripts/windows/build-toolchain.sh | tail -n 1)

out="$root/build-windows"
build="$out/build"
export CORVANE_WINDOWS_PREFIX="$prefix"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:/usr/x86_64-w64-mingw32/lib/pkgconfig"
export PKG_CONFIG_PATH=""
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/windows/wine-run.sh" \
  -DICU_ROOT="$prefix" -DCORVANE_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"

version=$(cat "$build/windows/version.txt")
stage=$(bash scripts/windows/stage.sh "$build" "$prefix" "$out/stage" | tail -n 1)
bash scripts/windows/make-packages.sh "$stage" "$version" "$out"
