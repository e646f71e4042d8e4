#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test through CTest and builds the
# Debian package (build/corvane_<version>-1_<arch>.deb); checks that two more builds of the
# commit give the same package bytes (scripts/check-reproducible.sh; CORVANE_SKIP_REPRODUCIBLE=1
# skips it); then builds the tests again under AddressSanitizer and UndefinedBehaviorSanitizer and
# runs them once more (set CORVANE_SKIP_SANITIZERS=1 to skip that second pass, CORVANE_JOBS=N to
# build and test with N jobs); then builds the Windows program and runs its tests under Wine
# (CORVANE_SKIP_WINDOWS=1 skips that).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=${CORVANE_JOBS:-$(nproc)}
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
# The Debian package, as a user installs it (CTest has checked its contents).
(cd build && cpack -G DEB)
if [ "${CORVANE_SKIP_REPRODUCIBLE:-0}" != "1" ]; then
  bash scripts/check-reproducible.sh "$jobs"
fi

if [ "${CORVANE_SKIP_SANITIZERS:-0}" != "1" ]; then
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVANE_SANITIZE=ON -DCORVANE_BENCH=OFF
  cmake --build build-sanitize -j "$jobs"
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
fi

# The Windows program, cross-built and tested under Wine (scripts/windows/test.sh);
# CORVANE_SKIP_WINDOWS=1 skips it.
if [ "${CORVANE_SKIP_WINDOWS:-0}" != "1" ]; then
  bash scripts/windows/test.sh
else
  echo "CORVANE_SKIP_WINDOWS=1: the Windows build and its tests under Wine are skipped"
fi
