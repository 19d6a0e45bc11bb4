#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test, then each fuzz target
# for a short while and the benchmarks once (their figures are printed, not judged).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu"
bash scripts/fuzz.sh "${FUZZ_SECONDS:-30}"
for bench in build/bench/*_bench; do
  [ -x "$bench" ] && "$bench" --benchmark_min_time=0.05
done
ctest --test-dir build -j2 --output-on-failure --timeout 300
# Users run it under their own locale: a French one must change no number read or sent.
LC_ALL=fr_FR.UTF-8 LANG=fr_FR.UTF-8 ctest --test-dir build -j2 --output-on-failure --timeout 300
