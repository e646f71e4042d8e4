#!/usr/bin/env bash
# Installs what is missing, builds Corvane and starts it in a working folder of its own, which is
# its application directory: Setting/ is created there, and Report/ receives the bundled default
# templates (templates already there are kept). The folder is ~/Corvane unless one is given.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
work="${1:-$HOME/Corvane}"

bash "$repo/scripts/install-deps.sh"
cmake -S "$repo" -B "$repo/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$repo/build" -j "$(nproc)" --target Corvane

mkdir -p "$work"
cp -rn "$repo/Report" "$work/"
cd "$work"
exec "$repo/build/app/Corvane"
