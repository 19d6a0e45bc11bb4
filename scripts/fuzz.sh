#!/usr/bin/env bash
# Builds the libFuzzer targets (every fuzz/*_fuzzer.cpp) with clang and runs each for a
# while, with the dictionary of the payloads' markers and names (fuzz/payload.dict).
# Each starts from seeds that the project's own writer makes (solbargo-fuzz-seeds),
# from fuzz/seeds/<target>/, and from the real sample files when they are present
# ($SOLBARGO_FIXTURES, else ../shared/fixtures beside the checkout). Exits non-zero when a
# target finds a crash, a leak, undefined behaviour or a hang: the input is left in
# <build>/findings/ and the last line names the targets.
# Usage: scripts/fuzz.sh [seconds per target, default 30] [build folder, default build-fuzz]
set -euo pipefail

seconds=${1:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$root/build-fuzz}
fixtures=$(realpath -m "${SOLBARGO_FIXTURES:-$root/../shared/fixtures}")

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
  -DSOLBARGO_FUZZ=ON -DSOLBARGO_TESTS=OFF -DSOLBARGO_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo

targets=()
for source in "$root"/fuzz/*_fuzzer.cpp; do
  targets+=("$(basename "$source" .cpp)")
done
cmake --build "$build" -j2 --target "${targets[@]}" solbargo-fuzz-seeds

seeds="$build/seeds"
rm -rf "$seeds"
"$build/fuzz/solbargo-fuzz-seeds" "$seeds"
if [ -d "$fixtures/firedac" ]; then
  # The stream readers also start from the real streams.
  for target in binary_storage_fuzzer envelope_fuzzer; do
    find "$fixtures/firedac" -maxdepth 1 -iname '*.fds' -exec cp {} "$seeds/$target/" \;
  done
else
  echo "Real sample files not found in $fixtures/firedac: the fuzzers start from the project's own seeds only."
fi

failed=()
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
    failed+=("$target")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzz targets that found a fault: ${failed[*]} (inputs in $build/findings/)" >&2
  exit 1
fi
