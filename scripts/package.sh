#!/usr/bin/env bash
# Builds everything and makes the Debian package build/solbargo_<version>_<arch>.deb, its
# dependencies declared. Install it with `sudo apt-get install ./build/solbargo_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
bash scripts/install-deps.sh
bash scripts/build.sh
(cd "$build" && cpack -G DEB)
ls "$build"/solbargo_*.deb
