#!/usr/bin/env bash
# Load run of the demo server: wrk with 50 keep-alive connections for 30 s on the catalogue
# of one category, in one session signed in as the customer, as a client keeps it. Prints
# wrk's figures (requests per second, latency percentiles), the error counts and the
# server's memory every 5 s.
# Needs a build (scripts/build.sh) and wrk (scripts/install-deps.sh).
# Settings: BUILD_DIR (build), DURATION (30), CONNECTIONS (50), THREADS (2), PORT (18090),
# CATEGORY (997), LOGIN (rbs-achats), PASSWORD (Fibre2024), CUSTOMER (CLT001, that login's
# account), GENERATE (articles all in family 3000, the "Autres" tile; empty for none).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
DURATION=${DURATION:-30}
CONNECTIONS=${CONNECTIONS:-50}
THREADS=${THREADS:-2}
PORT=${PORT:-18090}
CATEGORY=${CATEGORY:-997}
LOGIN=${LOGIN:-rbs-achats}
PASSWORD=${PASSWORD:-Fibre2024}
CUSTOMER=${CUSTOMER:-CLT001}
SERVER="$BUILD_DIR/demo-server/solbargo-demo-server"
command -v wrk >/dev/null || { echo "wrk is missing: run scripts/install-deps.sh" >&2; exit 2; }
[ -x "$SERVER" ] || { echo "no $SERVER: run scripts/build.sh" >&2; exit 2; }

WORK=$(mktemp -d)
SERVER_PID=""
cleanup() {
  [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null && wait "$SERVER_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

EXTRA=()
[ -n "${GENERATE:-}" ] && EXTRA=(--generate-family-articles "$GENERATE")
"$SERVER" --port "$PORT" --db "$WORK/demo.sqlite" --outbox "$WORK/outbox" \
  "${EXTRA[@]}" >"$WORK/stdout" 2>"$WORK/server.log" &
SERVER_PID=$!
for _ in $(seq 600); do grep -q listening "$WORK/stdout" 2>/dev/null && break; sleep 0.1; done
grep -q listening "$WORK/stdout" || { echo "the server did not start" >&2; cat "$WORK/server.log" >&2; exit 1; }

BASE="http://127.0.0.1:$PORT/datasnap/rest/TServerMethods1"
CRITERIA="and%20(F_Article.CL_No1%20in%20($CATEGORY))"
URL="$BASE/Get_ClientArticlesCatalogueNames/$CUSTOMER/$CRITERIA/"
# The catalogue answers a session signed in with that account only.
SESSION=$(curl -s -D - -o /dev/null "$BASE/Get_ClientArticlesUserNames/$LOGIN/$PASSWORD/" | tr -d '\r' \
  | sed -n 's/^Pragma: dssession=\([^,]*\),.*/\1/Ip')
[ -n "$SESSION" ] || { echo "no session from the server" >&2; exit 1; }
curl -s -f -o "$WORK/first.json" -H "Pragma: dssession=$SESSION" "$URL" || { echo "the catalogue was refused" >&2; exit 1; }
echo "catalogue reply: $(wc -c <"$WORK/first.json") bytes; session kept for the whole run"

rss() { awk '/VmRSS/ {print $2 " kB"}' "/proc/$SERVER_PID/status"; }
echo "server memory before: $(rss)"
( for _ in $(seq $((DURATION / 5))); do sleep 5; echo "server memory: $(rss)"; done ) &
SAMPLER=$!
wrk -t"$THREADS" -c"$CONNECTIONS" -d"${DURATION}s" --timeout 10s --latency -H "Pragma: dssession=$SESSION" "$URL" | tee "$WORK/wrk.txt"
wait "$SAMPLER" || true
echo "server memory after: $(rss)"
echo "requests logged: $(grep -c ' GET ' "$WORK/server.log"), of which not 200: $(grep ' GET ' "$WORK/server.log" | grep -c -v ' 200 ' || true)"
if grep -q -E "Non-2xx|Socket errors" "$WORK/wrk.txt"; then
  echo "errors during the run" >&2
  exit 1
fi
