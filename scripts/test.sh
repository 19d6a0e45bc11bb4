#!/usr/bin/env bash
# Installs what is needed, builds everything, then runs every test (under the C locale, then
# again under a French one), each fuzz target for a while (FUZZ_SECONDS, default 30) and each
# benchmark once (its figures are printed, not judged). A stage runs even when one before it
# failed; the last lines sum up and name every failing test, fuzz target and benchmark, and
# the exit status is then non-zero. Full outputs stay in build/test-logs/.
set -uo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
bash scripts/install-deps.sh || exit 1
# Every warning is an error here (the werror preset builds into ./build, as scripts/build.sh does).
{ cmake --preset werror && cmake --build --preset werror; } || { echo "FAILED: the build (its errors are above)"; exit 1; }

export QT_QPA_PLATFORM=offscreen
# install-deps.sh made the French and German locales: a test that misses one fails.
export SOLBARGO_LOCALES_MADE=1
export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu"
fixtures=$(realpath -m "${SOLBARGO_FIXTURES:-../shared/fixtures}")/firedac
logs=build/test-logs
rm -rf "$logs"
mkdir -p "$logs"
summary=()
failed=()

# The house style is checked first; the rest runs whatever it says.
if bash scripts/check-style.sh 2>&1 | tee "$logs/style.txt"; then
  summary+=("house style: every tracked C++ file follows it")
else
  summary+=("house style: broken (see $logs/style.txt)")
  failed+=("the house style: the files are listed above and in $logs/style.txt")
fi

duration() { printf '%d min %02d s' $(($1 / 60)) $(($1 % 60)); }

# The tests once, under the locale given as variable assignments.
run_tests() {
  local label=$1 log="$logs/ctest-${1// /-}.txt" start=$SECONDS
  shift
  env "$@" ctest --test-dir build -j2 --output-on-failure --timeout 300 2>&1 | tee "$log"
  local total skipped names
  total=$(sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' "$log")
  skipped=$(grep -c '(Skipped)$' "$log")
  names=$(awk '/^The following tests FAILED:/ {f = 1; next}
               f && /^[[:space:]]+[0-9]+ - / {sub(/^[[:space:]]+[0-9]+ - /, ""); sub(/ \([^()]*\)$/, ""); print; next}
               {f = 0}' "$log")
  local line="tests, $label: ${total:-no} run, $skipped skipped"
  if [ -z "$total" ]; then
    failed+=("ctest under $label did not run (see $log)")
  elif [ -n "$names" ]; then
    line+=", $(wc -l <<<"$names") failed"
    while read -r name; do failed+=("test $name ($label)"); done <<<"$names"
  fi
  summary+=("$line ($(duration $((SECONDS - start))))")
}

run_tests "C locale" LC_ALL=C LANG=C
# Users run it under their own locale: a French one must change no number read or sent.
run_tests "fr_FR.UTF-8" LC_ALL=fr_FR.UTF-8 LANG=fr_FR.UTF-8
if [ ! -d "$fixtures" ]; then
  summary+=("real sample files not found in $fixtures: the tests that read them were skipped (SOLBARGO_FIXTURES names their folder)")
fi

start=$SECONDS
bash scripts/fuzz.sh "${FUZZ_SECONDS:-30}" 2>&1 | tee "$logs/fuzz.txt"
fuzz_status=${PIPESTATUS[0]}
finders=$(sed -n 's/^!! \([^ ]*\) found a fault.*/\1/p' "$logs/fuzz.txt")
if [ -n "$finders" ]; then
  for target in $finders; do failed+=("fuzzer $target (its input is in build-fuzz/findings/)"); done
elif [ "$fuzz_status" -ne 0 ]; then
  failed+=("the fuzz build (see $logs/fuzz.txt)")
fi
summary+=("fuzzers: $(grep -c '^== .*_fuzzer: ' "$logs/fuzz.txt") run for ${FUZZ_SECONDS:-30} s each, $(wc -w <<<"$finders") found a fault ($(duration $((SECONDS - start))))")

start=$SECONDS
benchmarks=0
while read -r bench; do
  benchmarks=$((benchmarks + 1))
  "$bench" --benchmark_min_time=0.05 2>&1 | tee -a "$logs/benchmarks.txt"
  [ "${PIPESTATUS[0]}" -eq 0 ] || failed+=("benchmark $(basename "$bench")")
done < <(find build/bench -name '*_bench' -type f -executable | sort)
summary+=("benchmarks: $benchmarks run ($(duration $((SECONDS - start))))")

echo
echo "== Summary ($(duration $((SECONDS - started))) in all)"
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  printf 'FAILED: %s\n' "${failed[@]}"
  exit 1
fi
echo "PASSED: every test, fuzz target and benchmark"
