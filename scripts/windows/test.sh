#!/usr/bin/env bash
# The Windows program's tests, on Debian under Wine: builds the installer and the archive
# (scripts/build-windows.sh), runs the whole cross-built GoogleTest suite under Wine with the
# offscreen platform (a display from Xvfb for the few that need one), then the installer and the
# archive (install, registry, upgrade, uninstall: test-installer.sh) and the installed programs
# (test-programs.sh: corvane-cli's files byte for byte as Linux's, Corvane.exe's window and
# %APPDATA%\Corvane). Needs the Linux build in build/ for the comparison.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
jobs=${CORVANE_JOBS:-$(nproc)}

bash scripts/build-windows.sh
prefix=$(bash scripts/windows/build-toolchain.sh | tail -n 1)
export CORVANE_WINDOWS_PREFIX="$prefix"
version=$(cat build-windows/build/windows/version.txt)
setup="build-windows/Corvane-$version-win64-setup.exe"
archive="build-windows/Corvane-$version-win64.zip"

# The build's Wine prefix made once, before the test programs start under it side by side.
bash scripts/windows/wine-run.sh cmd /c exit 0 >/dev/null 2>&1 || true
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir build-windows/build --output-on-failure -j "$jobs"
bash scripts/windows/test-installer.sh "$setup" "$archive"
bash scripts/windows/test-programs.sh "$setup" "$root/build/cli/corvane-cli" build-windows/programs-test
ls -l "$setup" "$archive"
