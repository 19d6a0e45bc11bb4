#!/usr/bin/env bash
# Builds the libFuzzer targets (every fuzz/*_fuzzer.cpp) with clang and runs each for a
# while on seeds made from the real sample files, with the dictionary of the payloads'
# markers and names (fuzz/payload.dict). Exits non-zero when a target finds a
# crash, a leak, undefined behaviour or a hang; the input is left in <build>/findings/.
# Usage: scripts/fuzz.sh [seconds per target, default 30] [build folder, default build-fuzz]
set -euo pipefail

seconds=${1:-30}
build=${2:-$(cd "$(dirname "$0")/.." && pwd)/build-fuzz}
root=$(cd "$(dirname "$0")/.." && pwd)
fixtures=${SOLBARGO_FIXTURES:-$root/../shared/fixtures}

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
  -DSOLBARGO_FUZZ=ON -DSOLBARGO_TESTS=OFF -DSOLBARGO_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo

targets=()
for source in "$root"/fuzz/*_fuzzer.cpp; do
  targets+=("$(basename "$source" .cpp)")
done
cmake --build "$build" -j2 --target "${targets[@]}"

# The binary storage reader starts from the real streams.
seeds="$build/seeds"
mkdir -p "$seeds/binary_storage_fuzzer"
find "$fixtures/firedac" -maxdepth 1 -iname '*.fds' -exec cp {} "$seeds/binary_storage_fuzzer/" \;

failed=0
mkdir -p "$build/findings"
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  inputs=("$corpus")
  for dir in "$seeds/$target" "$root/fuzz/seeds/$target"; do
    [ -d "$dir" ] && inputs+=("$dir")
  done
  echo "== $target: ${seconds}s"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -dict="$root/fuzz/payload.dict" -artifact_prefix="$build/findings/$target-" "${inputs[@]}"; then
    echo "!! $target found a fault: see $build/findings/" >&2
    failed=1
  fi
done
exit $failed
