#!/usr/bin/env bash
# The build's version from git (cmake/Version.cmake), configured in small throw-away projects:
# an exported tree without history, development commits without and after the release tag, the
# release commit itself; a later commit sorts after an earlier one in dpkg's order.
# Usage: check_version.sh SOURCE_DIR
set -euo pipefail
version_module="$(cd "$1" && pwd)/cmake/Version.cmake"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

tree="$work/tree"
mkdir -p "$tree"
printf 'cmake_minimum_required(VERSION 3.25)\nproject(T VERSION 1.1 LANGUAGES NONE)\ninclude("%s")\nfile(WRITE "${CMAKE_BINARY_DIR}/version" "${CORVANE_VERSION} ${CORVANE_IS_RELEASE}")\n' \
  "$version_module" >"$tree/CMakeLists.txt"
version_of_tree() {
  rm -rf "$work/build"
  cmake -S "$tree" -B "$work/build" >"$work/cmake.log" 2>&1 || { cat "$work/cmake.log" >&2; exit 1; }
  cat "$work/build/version"
}
commit() { git -C "$tree" -c user.name=t -c user.email=t@t commit -q --allow-empty -m "$1"; }
hash() { git -C "$tree" rev-parse --short=7 HEAD; }

expect() {
  local why="$1" expected="$2" actual
  actual="$(version_of_tree)"
  [ "$actual" = "$expected" ] || fail "$why: $actual, expected $expected"
}

expect "a tree without history" "1.1 OFF"
git -C "$tree" init -q
commit one
commit two
expect "two commits, no tag" "1.1+git2.g$(hash) OFF"
earlier="$(version_of_tree)"
git -C "$tree" tag v1.0
commit three
expect "after an older release's tag" "1.1+git3.g$(hash) OFF"
git -C "$tree" tag v1.1
expect "the release commit" "1.1 ON"
commit four
expect "one commit after the release" "1.1+git4.g$(hash) OFF"
later="$(version_of_tree)"
dpkg --compare-versions "${later% *}" gt "${earlier% *}" || fail "${later% *} does not sort after ${earlier% *}"
dpkg --compare-versions "${later% *}" gt 1.1 || fail "${later% *} does not sort after the release"

if ((failures)); then
  echo "$failures version checks failed" >&2
  exit 1
fi
echo "versions checked"
