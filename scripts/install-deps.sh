#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test Solbargo.
# Safe to run again: apt-get skips what is already installed.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends \
  build-essential cmake ninja-build pkg-config git ca-certificates \
  qt6-base-dev qt6-svg-dev qt6-webengine-dev qt6-positioning-dev qt6-tools-dev \
  libqt6svg6 qt6-qpa-plugins libgl-dev \
  libcurl4-openssl-dev zlib1g-dev libdeflate-dev libssl-dev \
  libsimdjson-dev rapidjson-dev \
  libboost1.81-dev libsqlite3-dev \
  libgtest-dev libgmock-dev libbenchmark-dev \
  clang libclang-rt-14-dev \
  xvfb xauth xdotool imagemagick wrk \
  chromium locales
# The tests run a second time under a French locale; German is there for the number tables.
for locale in fr_FR de_DE; do
  locale -a | grep -qix "$locale.utf8" || $SUDO localedef -i "$locale" -f UTF-8 "$locale.UTF-8"
done
