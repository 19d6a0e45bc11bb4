#!/usr/bin/env bash
# Installs build/solbargo_*.deb (scripts/package.sh) with apt-get into a fresh Debian 12 made
# by debootstrap, then, as an ordinary user there, starts the demo server and the menu
# entry's Exec line on a virtual display and photographs the screen: build/menu-start.png.
# Needs root and the network. A second run reuses the tree.
# Usage: scripts/check-package.sh [folder of the Debian 12 tree, default /var/tmp/solbargo-bookworm]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tree=${1:-/var/tmp/solbargo-bookworm}
deb=$(ls "$root"/build/solbargo_*.deb)

command -v debootstrap >/dev/null || apt-get install -y --no-install-recommends debootstrap
[ -d "$tree/etc" ] || debootstrap --variant=minbase bookworm "$tree" http://deb.debian.org/debian
for fs in proc sys dev; do
  mountpoint -q "$tree/$fs" || { mount --rbind "/$fs" "$tree/$fs" && mount --make-rslave "$tree/$fs"; }
done
trap 'for fs in proc sys dev; do umount -R "$tree/$fs"; done' EXIT
cp /etc/resolv.conf "$tree/etc/"
cp "$deb" "$tree/tmp/"
inside() { chroot "$tree" env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }

inside apt-get update -q
inside apt-get install -y "/tmp/$(basename "$deb")"
# The check's own tools come after the package, so that they stand in for none of its dependencies.
inside apt-get install -y -q --no-install-recommends xvfb xauth imagemagick
inside id client >/dev/null 2>&1 || inside useradd -m client
cat >"$tree/home/client/menu-start.sh" <<'EOF'
cd ~
solbargo-demo-server --config /usr/share/solbargo/solbargo-demo-server.ini >demo-server.log 2>&1 &
server=$!
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/solbargo.desktop)
xvfb-run -a -s "-screen 0 600x700x24" bash -c \
  "$exec_line >solbargo.log 2>&1 & app=\$!; sleep 12; import -window root menu-start.png; kill \$app"
kill $server
EOF
inside su - client -c "bash menu-start.sh"
cp "$tree/home/client/menu-start.png" "$root/build/menu-start.png"
echo "The installed Solbargo as its menu entry starts it: $root/build/menu-start.png"
