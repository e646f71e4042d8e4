#!/usr/bin/env bash
# Runs a Windows program of the build under Wine (wine64), as CTest's emulator and for the scripts: a
# Wine prefix of the build's own (made on first use), no Wine debug chatter, and the toolchain's
# DLL folders and Qt plug-ins on the search path so a program runs straight from the build tree.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${CORVANE_WINDOWS_PREFIX:?the toolchain prefix (scripts/windows/build-toolchain.sh)}"
export WINEPREFIX=$(readlink -m "${WINEPREFIX:-${CORVANE_WINE_PREFIX:-$here/../../build-windows/wine}}")
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
triplet=x86_64-w64-mingw32
gcc_dir="/usr/lib/gcc/$triplet/$($triplet-g++-posix -dumpversion)"
windows_path() { local p=${1//\//\\}; echo "Z:$p"; }
# The tests read PDFs and workbooks back with the build machine's tools, run by its sh
# (tests/support/test_environment.h): Wine starts Unix programs, and a ".exe" name on the search
# path lets a Windows program find sh.
tools=${CORVANE_WINDOWS_TOOLS:-$here/../../build-windows/unix-tools}
if [ ! -d "$tools" ]; then
  mkdir -p "$tools"
  ln -sf /bin/sh "$tools/sh.exe"
fi
export WINEPATH="$(windows_path "$(cd "$tools" && pwd)");$(windows_path "$CORVANE_WINDOWS_PREFIX/bin");$(windows_path "$gcc_dir");$(windows_path "/usr/$triplet/lib")"
export QT_PLUGIN_PATH="$(windows_path "$CORVANE_WINDOWS_PREFIX/plugins")"
# Qt's offscreen platform on Windows reads its fonts from one folder: the CJK and Latin faces the
# program uses, from the build machine's font packages.
fonts=${CORVANE_WINDOWS_FONTS:-$here/../../build-windows/fonts}
if [ ! -d "$fonts" ]; then
  mkdir -p "$fonts"
  for face in /usr/share/fonts/opentype/noto/Noto*CJK-Regular.ttc /usr/share/fonts/opentype/noto/Noto*CJK-Bold.ttc \
    /usr/share/fonts/truetype/arphic/uming.ttc /usr/share/fonts/opentype/urw-base35/Nimbus*.otf; do
    [ -f "$face" ] && ln -sf "$face" "$fonts/"
  done
fi
export QT_QPA_FONTDIR="$(windows_path "$(cd "$fonts" && pwd)")"
# Wine keeps the host's QT_* variables from Windows programs; it passes WINEQT_* on as QT_*.
for variable in $(compgen -e); do
  [[ $variable == QT_* ]] && export "WINE$variable=${!variable}"
done
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w || true
fi
exec wine "$@"
