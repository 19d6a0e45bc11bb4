#!/usr/bin/env bash
# Installs the Debian packages needed to build, run, test and package Solbargo. Only what is
# missing is installed: when everything is there, this takes about a second and touches
# neither the network nor apt's lists.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

packages=(
  build-essential cmake ninja-build pkg-config git ca-certificates file
  qt6-base-dev qt6-svg-dev qt6-declarative-dev qt6-webengine-dev qt6-positioning-dev qt6-tools-dev libxcb1-dev
  libqt6svg6 qt6-qpa-plugins libgl-dev librsvg2-bin
  libcurl4-openssl-dev zlib1g-dev libdeflate-dev libssl-dev
  libsimdjson-dev rapidjson-dev
  libboost1.81-dev libsqlite3-dev libqt6sql6-sqlite libzip-dev libxlsxwriter-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format libclang-rt-14-dev
  xvfb xauth xdotool imagemagick wrk desktop-file-utils appstream dbus-daemon man-db poppler-utils
  at-spi2-core gir1.2-atspi-2.0 python3-gi
  chromium locales qt6-translations-l10n qt6-l10n-tools
)
declare -A installed=()
while read -r package status; do
  [ "$status" = installed ] && installed[$package]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for package in "${packages[@]}"; do
  [ -n "${installed[$package]:-}" ] || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing ${missing[*]}"
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The tests run a second time under a French locale; German is there for the number tables.
locales=$(locale -a)
for locale in fr_FR de_DE; do
  grep -qix "$locale.utf8" <<<"$locales" || $SUDO localedef -i "$locale" -f UTF-8 "$locale.UTF-8"
done
