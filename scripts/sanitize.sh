#!/usr/bin/env bash
# Builds everything with ASan and UBSan and runs every test on that build.
# Usage: scripts/sanitize.sh [build folder, default build-asan]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-asan}
bash "$root/scripts/install-deps.sh"
BUILD_DIR="$build" bash "$root/scripts/build.sh" -DSOLBARGO_SANITIZE=ON -DSOLBARGO_BENCH=OFF
# Qt WebEngine's Chromium deletes some objects with another size than it made them with, and
# leaves some alive at exit: both reports are about its code alone.
export ASAN_OPTIONS=new_delete_type_mismatch=0
export LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp
ctest --test-dir "$build" -j2 --output-on-failure
