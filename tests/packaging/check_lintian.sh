#!/usr/bin/env bash
# Runs lintian on the Debian package of the build folder, as Debian checks its own packages, and
# fails on any error or warning that the package's overrides (packaging/lintian-overrides, each
# with its reason) do not explain. The informational and pedantic tags are shown, not enforced.
# Skips (exit 77) where lintian is not installed.
# Usage: check_lintian.sh BUILD_DIR
set -euo pipefail
build="$1"
if ! command -v lintian >/dev/null; then
  echo "SKIP: lintian is not installed (scripts/install-deps.sh installs it)"
  exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/package_support.sh"
make_package "$build" "$work/out"

# As root (CI) lintian notes that it is not recommended; it checks the same. The overridden tags
# are shown too (O:, with their reasons); an E: or W: line is a tag nothing explains.
lintian --display-info --pedantic --show-overrides "$deb" 2>&1 | tee "$work/lintian.txt"
if grep -Eq '^[EW]: ' "$work/lintian.txt"; then
  echo "lintian found errors or warnings in $(basename "$deb")" >&2
  exit 1
fi
echo "lintian: no error or warning left in $(basename "$deb")"
