#!/usr/bin/env bash
# Installs what is needed, builds everything, starts the demo server on this machine
# (unless a server already answers on 127.0.0.1:8040) and runs Solbargo against it.
# Closing the window stops the server this script started.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
build=${BUILD_DIR:-build}
cli="$build/cli/solbargo-cli"
# The folder the demo server uses by default, so that starting it by hand finds the same data.
data="${XDG_DATA_HOME:-$HOME/.local/share}/solbargo-demo-server"
mkdir -p "$data"

server_pid=""
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
}
trap stop_server EXIT

if "$cli" call EchoString ping >/dev/null 2>&1; then
  echo "A server already answers on 127.0.0.1:8040: Solbargo uses it."
else
  "$build/demo-server/solbargo-demo-server" --db "$data/demo.sqlite" --outbox "$data/outbox" &
  server_pid=$!
  for _ in $(seq 1 150); do
    "$cli" call EchoString ping >/dev/null 2>&1 && break
    if ! kill -0 "$server_pid" 2>/dev/null; then
      echo "The demo server did not start (is port 8040 taken?)." >&2
      exit 1
    fi
    sleep 0.2
  done
  echo "Demo server started: database $data/demo.sqlite, sent orders in $data/outbox"
fi

# Qt WebEngine (the order preview) refuses to start its sandbox as root.
if [ "$(id -u)" -eq 0 ]; then
  export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---no-sandbox}"
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here: Solbargo runs on a virtual X server (xvfb-run)."
  xvfb-run -a -s "-screen 0 1024x768x24" "$build/src/app/solbargo"
else
  "$build/src/app/solbargo"
fi
