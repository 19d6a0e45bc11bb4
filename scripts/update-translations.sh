#!/usr/bin/env bash
# Brings translations/*.ts up to date with the texts of src/: new texts come in unfinished (to
# be translated with Qt Linguist, `linguist translations/solbargo_en.ts`, or by hand), texts no
# longer in the code go away. The test translations_tests fails while any text is unfinished.
# A file named as argument starts a language: scripts/update-translations.sh translations/solbargo_de.ts
set -euo pipefail
shopt -s nullglob
cd "$(dirname "$0")/.."
lupdate=${LUPDATE:-$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)}
[ -x "$lupdate" ] || { echo "lupdate is missing: scripts/install-deps.sh installs it (qt6-l10n-tools)" >&2; exit 1; }
"$lupdate" -source-language fr -no-obsolete -locations relative -extensions cpp,h src -ts translations/solbargo_*.ts "$@"
