#!/usr/bin/env bash
# Checks the written house rules on every tracked C++ file and names each file that breaks
# one: the layout of .clang-format (Debian 12's clang-format), lines of at most 120 columns,
# and headers of src/ named from src/ ("basket/Basket.h"), never by a bare or relative name.
# Exits non-zero when any file breaks a rule. `--fix` rewrites the layout in place.
set -uo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.h.in')
status=0

if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
fi

unformatted=()
for file in "${files[@]}"; do
  clang-format --style=file "$file" | cmp -s - "$file" || unformatted+=("$file")
done
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "Not laid out as .clang-format says (bash scripts/check-style.sh --fix):"
  printf '  %s\n' "${unformatted[@]}"
  status=1
fi

# Columns are characters, not bytes: French texts hold accented letters.
long=$(LC_ALL=C.UTF-8 grep -nE '^.{121,}' "${files[@]}" | cut -d: -f1,2 | sed 's/^/  /')
if [ -n "$long" ]; then
  echo "Lines past 120 columns:"
  echo "$long"
  status=1
fi

# Generated headers live in the build's src/ and are named the same way.
generated='^(common/SolbargoVersion\.h|server/proxy/TServerMethods1Client\.h)$'
misnamed=()
for file in $(printf '%s\n' "${files[@]}" | grep '^src/'); do
  while IFS= read -r name; do
    [ -f "src/$name" ] || [[ $name =~ $generated ]] || misnamed+=("$file: \"$name\"")
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" | grep -v '\.moc$')
done
if [ ${#misnamed[@]} -gt 0 ]; then
  echo "Includes not named from src/:"
  printf '  %s\n' "${misnamed[@]}"
  status=1
fi

[ $status -eq 0 ] && echo "House style: every tracked C++ file follows it"
exit $status
