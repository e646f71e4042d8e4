#!/usr/bin/env bash
# Builds the Debian package of the checked-out commit twice, each in a fresh clone of its own (at
# different paths, so the files have other paths and times) with its build folder inside, and
# checks that both packages are the same bytes: the build's time stamps come from
# SOURCE_DATE_EPOCH (the commit's time unless set), the build flags map the checkout's path away
# and nothing records a file's time. On a difference it names the files that differ. Only what
# the package holds is built; uncommitted changes are not part of the commit and not built.
# Usage: scripts/check-reproducible.sh [JOBS]
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${1:-${CORVANE_JOBS:-$(nproc)}}"
commit="$(git -C "$repo" rev-parse HEAD)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

checkouts=("$work/one/corvane" "$work/second-one/corvane")
for checkout in "${checkouts[@]}"; do
  git clone --quiet --shared --no-checkout "$repo" "$checkout"
  git -C "$checkout" checkout --quiet "$commit"
  log="$checkout.log"
  cmake -S "$checkout" -B "$checkout/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_BENCH=OFF >"$log" 2>&1
  cmake --build "$checkout/build" -j "$jobs" --target corvane_package_files >>"$log" 2>&1 || { cat "$log" >&2; exit 1; }
  (cd "$checkout/build" && cpack -G DEB -B "$checkout/out" >>"$log" 2>&1)
done
first=("${checkouts[0]}"/out/*.deb)
second=("${checkouts[1]}"/out/*.deb)
if cmp -s "${first[0]}" "${second[0]}"; then
  echo "reproducible: $(basename "${first[0]}") sha256 $(sha256sum <"${first[0]}" | cut -c1-16)"
  exit 0
fi
echo "the two builds of $commit differ" >&2
for i in 0 1; do
  dpkg-deb -R "${checkouts[i]}"/out/*.deb "$work/extracted-$i"
done
diff -rq "$work/extracted-0" "$work/extracted-1" >&2 || true
exit 1
