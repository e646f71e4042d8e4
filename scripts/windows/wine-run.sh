#!/usr/bin/env bash
# Runs a Windows program of the build under wine64, as CTest's emulator and for the scripts: a
# Wine prefix of the build's own (made on first use), no Wine debug chatter, and the toolchain's
# DLL folders and Qt plug-ins on the search path so a program runs straight from the build tree.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${CORVANE_WINDOWS_PREFIX:?the toolchain prefix (scripts/windows/build-toolchain.sh)}"
export WINEPREFIX=${WINEPREFIX:-${CORVANE_WINE_PREFIX:-$here/../../build-windows/wine}}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
triplet=x86_64-w64-mingw32
gcc_dir="/usr/lib/gcc/$triplet/$($triplet-g++-posix -dumpversion)"
windows_path() { local p=${1//\//\\}; echo "Z:$p"; }
export WINEPATH="$(windows_path "$CORVANE_WINDOWS_PREFIX/bin");$(windows_path "$gcc_dir");$(windows_path "/usr/$triplet/lib")"
export QT_PLUGIN_PATH="$(windows_path "$CORVANE_WINDOWS_PREFIX/plugins")"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w || true
fi
exec wine64 "$@"
