#!/usr/bin/env bash
# Checks the packages of build/packages/ (scripts/package.sh) as a new user gets them, in two
# fresh Debian 12 trees made by debootstrap: one installed by apt-get as usual, one with
# --no-install-recommends. In each, as an ordinary user on a virtual display, with a network
# of its own (its demo server and display meet no other program's):
#  - the demo server starts alone (the settings installed with it give the guest account);
#  - the menu entry's command starts Solbargo: "Continuer sans compte", an article goes into
#    the basket and the order preview opens; Solbargo is stopped and started again, and the
#    basket still holds the article, in the local database and on screen
#    (build/package-check-<install>.png: the basket, the preview, the basket after the restart);
#  - every file Solbargo and its browser processes have mapped (libraries, Qt's plugins, the
#    SQLite driver, fonts, translations) comes from a package the install brought, none from
#    the check's own tools installed after it, and the SQLite driver, Qt's French texts and
#    the style sheet's font are among them;
#  - `man solbargo` opens.
# Then lintian (Debian 12's, --pedantic) looks at every package made and must report no error
# and no warning. Needs root and the network; it is not part of scripts/test.sh. The bare tree
# and the packages downloaded are kept for the next run (in the folder given).
# Usage: scripts/check-package.sh [folder for the trees, default /var/tmp/solbargo-bookworm]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-/var/tmp/solbargo-bookworm}
packages=("$root"/build/packages/*.deb)
[ -e "${packages[0]}" ] || { echo "No package in build/packages: run scripts/package.sh first." >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "Run it as root (sudo): it makes Debian trees and enters them." >&2; exit 1; }

command -v debootstrap >/dev/null || apt-get install -y --no-install-recommends debootstrap
command -v ip >/dev/null || apt-get install -y --no-install-recommends iproute2

# A tree left mounted by an interrupted run is unmounted first: rm must never reach this
# machine's /proc, /sys or /dev through it, nor the packages downloaded.
remove_tree() {
  local target
  while read -r target; do
    umount -R "$target" 2>/dev/null || true
  done < <(findmnt -rno TARGET | grep -F "$1/" | sort -r)
  if findmnt -rno TARGET | grep -qF "$1/"; then
    echo "Something is still mounted in $1: unmount it, then run again." >&2
    exit 1
  fi
  rm -rf --one-file-system "$1"
}

if [ ! -d "$dir/base" ]; then
  remove_tree "$dir/base.new"
  debootstrap --variant=minbase bookworm "$dir/base.new" http://deb.debian.org/debian
  mv "$dir/base.new" "$dir/base"
fi
mkdir -p "$dir/archives/partial"

tree=""
mounted=()
enter() {
  tree=$1
  for fs in proc sys dev; do
    mount --rbind "/$fs" "$tree/$fs" && mount --make-rslave "$tree/$fs"
    mounted+=("$tree/$fs")
  done
  mount --bind "$dir/archives" "$tree/var/cache/apt/archives"
  mounted+=("$tree/var/cache/apt/archives")
}
leave() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -R "${mounted[i]}" || true; done
  mounted=()
}
trap leave EXIT
inside() { chroot "$tree" env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }
# The same, with a network of its own (a loopback alone): the demo server's port and the
# virtual display's socket cannot meet those of other programs of this machine.
alone() {
  unshare --net sh -c 'ip link set lo up && exec chroot "$0" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin "$@"' "$tree" "$@"
}

# What the user does, in the tree, on a virtual display; the screens go to ~/shot-*.png and
# the files Solbargo's processes have mapped to ~/mapped-files.
session='set -euo pipefail
cd ~
# Chromium'"'"'s sandbox needs user namespaces, which a chroot refuses; Xvfb has no GPU.
export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu"
solbargo-demo-server >demo-server.log 2>&1 &
server=$!
trap "kill \$server \${app:-} 2>/dev/null" EXIT
for _ in $(seq 120); do grep -qs "listening on" demo-server.log && break; sleep 1; done
grep -qs "listening on" demo-server.log || { cat demo-server.log; exit 1; }
command=$(sed -n "s/^Exec=//p" /usr/share/applications/solbargo.desktop)
start() {
  $command >>solbargo.log 2>&1 &
  app=$!
  window=$(xdotool search --sync --onlyvisible --name "^Solbargo\$")
  sleep 3
}
# A tap at x y of the 380 x 640 window, then time for what it does.
tap() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep "$3"; }
descendants() {
  local child
  for child in $(awk -v parent="$1" "{line = \$0; sub(/.*\\) /, \"\", line); split(line, f, \" \")
                                      if (f[2] == parent) {split(FILENAME, p, \"/\"); print p[3]}}" \
                   /proc/[0-9]*/stat 2>/dev/null); do
    echo "$child"
    descendants "$child"
  done
}
start
tap 189 424 8   # Continuer sans compte
tap 70 200 8    # Câble réseau
tap 234 201 6   # the first article'"'"'s basket button: its page
tap 296 20 4    # AJOUTER AU PANIER
tap 23 23 4     # back to the categories
tap 348 112 4   # the basket
import -window "$window" shot-1.png
tap 284 592 20  # COMMANDER: the order preview
import -window "$window" shot-2.png
for pid in $app $(descendants $app); do awk "\$6 ~ /^\\// && NF == 6 {print \$6}" /proc/$pid/maps; done |
  sort -u >mapped-files
kill $app
wait $app || true
start
tap 189 424 8   # Continuer sans compte
tap 348 112 4   # the basket
import -window "$window" shot-3.png
kill $app
wait $app || true'

# Which package each installed file comes from, under merged /usr: "path package" lines.
owners() {
  inside sh -c 'for list in /var/lib/dpkg/info/*.list; do
                  package=${list##*/}; package=${package%.list}; package=${package%:*}
                  sed "s|^/\(bin\|sbin\|lib\|lib64\)/|/usr/\1/|; s|\$| $package|" "$list"
                done'
}

check() {
  local install=$1
  shift
  echo "== Debian 12, the packages installed ${*:-with their recommends}"
  remove_tree "$dir/$install"
  cp -a "$dir/base" "$dir/$install"
  enter "$dir/$install"
  cp /etc/resolv.conf "$tree/etc/"
  mkdir -p "$tree/tmp/packages"
  cp "${packages[@]}" "$tree/tmp/packages/"

  inside apt-get update -q
  inside sh -c "apt-get install -y -q $* /tmp/packages/solbargo_*.deb /tmp/packages/solbargo-demo-server_*.deb \
                /tmp/packages/solbargo-cli_*.deb"
  inside dpkg-query -W -f='${Package}\n' >"$tree/root/brought-by-the-install"
  # The check's own tools, once what the install brought is written down.
  inside apt-get install -y -q --no-install-recommends xvfb xauth xdotool imagemagick sqlite3 man-db
  inside useradd -m client
  printf '%s\n' "$session" >"$tree/home/client/session.sh"
  alone su - client -c 'xvfb-run -a -s "-screen 0 600x700x24" bash session.sh'

  local home=$tree/home/client
  local lines
  lines=$(inside sqlite3 /home/client/.local/share/Solbargo/solbargo.sqlite \
    "SELECT b.account || ' ' || l.reference || ' x' || l.quantity
     FROM account_basket_line l JOIN account_basket b ON b.id = l.basket" 2>&1 || true)
  inside convert /home/client/shot-1.png /home/client/shot-2.png /home/client/shot-3.png +append /tmp/shots.png
  cp "$tree/tmp/shots.png" "$root/build/package-check-$install.png"
  echo "Photographed: $root/build/package-check-$install.png"
  [ "$lines" = "INVITE CAB0200 x1" ] ||
    { echo "FAILED: the basket after the restart holds \"$lines\", not the article added" >&2; exit 1; }
  echo "The basket after the restart: $lines"

  owners >"$tree/root/owners"
  local outsiders
  outsiders=$(awk 'FILENAME ~ /brought-by-the-install$/ {brought[$1] = 1; next}
                   FILENAME ~ /owners$/ {owner[$1] = $2; next}
                   ($0 in owner) && !(owner[$0] in brought) {print "  " $0 " (" owner[$0] ")"}' \
    "$tree/root/brought-by-the-install" "$tree/root/owners" "$home/mapped-files")
  if [ -n "$outsiders" ]; then
    echo "FAILED: Solbargo used files of packages its install did not bring:" >&2
    echo "$outsiders" >&2
    exit 1
  fi
  for needed in sqldrivers/libqsqlite.so translations/qtbase_fr.qm DejaVuSansCondensed.ttf libsolbargo-browser.so \
    qtwebengine_resources.pak; do
    grep -q "/$needed\$" "$home/mapped-files" || { echo "FAILED: Solbargo did not load $needed" >&2; exit 1; }
  done
  echo "All $(wc -l <"$home/mapped-files") files Solbargo mapped came with its install."

  inside sh -c 'MANWIDTH=80 man solbargo 2>&1 | head -4'
  leave
}

check with-recommends
check without-recommends --no-install-recommends

# Debian 12's lintian, in the last tree, over every package made (the -dbgsym ones too).
enter "$dir/without-recommends"
inside apt-get install -y -q --no-install-recommends lintian
echo "== lintian --pedantic"
if ! inside su client -c 'cd /tmp/packages && lintian --pedantic --display-info --fail-on error,warning *.deb'; then
  echo "FAILED: lintian reports an error or a warning (above)" >&2
  exit 1
fi
leave
echo "lintian: no error, no warning."
echo "PASSED: with and without recommends, the basket kept across a restart ($root/build/package-check-*.png)"
