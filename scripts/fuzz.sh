#!/usr/bin/env bash
# Builds every libFuzzer target (fuzz_*) with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs each for a bounded time, keeping corpora and any crash
# inputs under fuzz-out/<target>/. Usage: scripts/fuzz.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
repo="$(pwd)"

seconds="${1:-60}"
case "$seconds" in
  ''|*[!0-9]*) echo "usage: $0 [seconds per target]" >&2; exit 2 ;;
esac

build="$repo/build-fuzz"
out="$repo/fuzz-out"

gui=()
# The report-template target needs the Qt parts; build them whenever Qt is installed.
if [ -f /usr/lib/x86_64-linux-gnu/cmake/Qt6/Qt6Config.cmake ] || pkg-config --exists Qt6Core 2>/dev/null; then
  gui=(-DCORVANE_GUI=ON)
else
  gui=(-DCORVANE_GUI=OFF)
fi

CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCORVANE_FUZZ=ON -DCORVANE_SANITIZE=ON -DCORVANE_BENCH=OFF "${gui[@]}" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null

mapfile -t targets < <(cmake --build "$build" --target help | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\):.*/\1/p' | grep -v '_autogen' | sort -u)
if ((${#targets[@]} == 0)); then
  echo "no fuzz_* targets found" >&2
  exit 1
fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

# Targets that write scratch files run far faster on a memory file system.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

failed=()
for target in "${targets[@]}"; do
  binary="$(find "$build/fuzz" -type f -name "$target" -perm -u+x | head -n 1)"
  if [ -z "$binary" ]; then
    echo "$target: no binary" >&2
    failed+=("$target")
    continue
  fi
  corpus="$out/$target/corpus"
  crashes="$out/$target/crashes"
  mkdir -p "$corpus" "$crashes"
  seeds=()
  # A seeds/ folder beside a target's sources, when present, starts its corpus.
  seed_dir="$(dirname "$(grep -rl --include=CMakeLists.txt "add_executable($target" "$repo/fuzz" | head -n 1)")/seeds"
  [ -d "$seed_dir" ] && seeds=("$seed_dir")
  # The shipped templates are the template loader's seeds: valid inputs to mutate from.
  [ "$target" = fuzz_template_loader ] && seeds+=("$repo/Report/构件" "$repo/Report/测区")
  echo "== $target for ${seconds}s"
  if ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$repo/fuzz/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$crashes/" -print_final_stats=1 "$corpus" "${seeds[@]}" \
      >"$out/$target/log.txt" 2>&1; then
    echo "$target: clean, $(find "$corpus" -type f | wc -l) corpus entries"
    grep -E '^stat::number_of_executed_units' "$out/$target/log.txt" || true
  else
    echo "$target: FAILED, see $out/$target/log.txt and $crashes" >&2
    tail -n 30 "$out/$target/log.txt" >&2
    failed+=("$target")
  fi
done

if ((${#failed[@]})); then
  echo "failing targets: ${failed[*]}" >&2
  exit 1
fi
echo "all ${#targets[@]} fuzz targets clean"
