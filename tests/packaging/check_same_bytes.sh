#!/usr/bin/env bash
# Makes the Debian package of the build folder twice, the second time later and with the program
# rewritten in between (new file time, same bytes, as a second build of the commit leaves it),
# and checks the two are the same bytes: every time stamp in the package (archive members,
# control files, file times) is SOURCE_DATE_EPOCH's, not the packaging's or the build's.
# Usage: check_same_bytes.sh BUILD_DIR
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/package_support.sh"

make_package "$build" "$work/first"
first="$deb"
sleep 1.1
touch "$build/app/Corvane"
make_package "$build" "$work/second"
if ! cmp "$first" "$deb"; then
  ar tv "$first" >&2
  ar tv "$deb" >&2
  exit 1
fi
echo "the same bytes twice: $(basename "$deb")"
