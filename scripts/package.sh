#!/usr/bin/env bash
# Makes the Debian packages solbargo, solbargo-demo-server and solbargo-cli (with their
# -dbgsym packages) from debian/, with dpkg-buildpackage, into build/packages/. The build
# runs on a copy of this checkout there, so that nothing is written beside it. Install them
# with `sudo apt-get install ./build/packages/solbargo*_amd64.deb`; scripts/check-package.sh
# checks them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/${BUILD_DIR:-build}/packages
export DEBIAN_FRONTEND=noninteractive
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

# The packaging tools, then what debian/control says the build needs.
command -v dh >/dev/null && command -v dpkg-buildpackage >/dev/null ||
  { $SUDO apt-get update && $SUDO apt-get install -y --no-install-recommends debhelper dpkg-dev; }
(cd "$root" && dpkg-checkbuilddeps 2>/dev/null) ||
  { $SUDO apt-get update && $SUDO apt-get build-dep -y --no-install-recommends "$root"; }

version=$(cd "$root" && dpkg-parsechangelog -S Version)
source=$out/solbargo-${version%-*}
rm -rf "$out"
mkdir -p "$source"
tar -C "$root" --exclude-vcs --exclude='./build*' --exclude='./obj-*' -cf - . | tar -C "$source" -xf -
(cd "$source" && dpkg-buildpackage -b -us -uc -J2)
ls "$out"/*.deb
