#!/usr/bin/env bash
# Load measurement: a fresh telvira-server pinned to 2 cores, telvira-bot on the other cores.
# usage: alat/bot/ukur.sh BUILD_DIR "N1 N2 ..." [SECONDS] [extra server options...]
set -euo pipefail
BUILD=${1:?build dir}; LADDER=${2:-"100 200 500"}; SECS=${3:-10}; shift 3 || true
SERVER="$BUILD/server/telvira-server"; BOT="$BUILD/alat/bot/telvira-bot"
CORES=$(nproc); BOT_CORES="2-$((CORES - 1))"
for N in $LADDER; do
  D=$(mktemp -d)
  taskset -c 0,1 "$SERVER" --data="$D/data" --port=0 --senyap "$@" >"$D/out" 2>"$D/err" &
  SP=$!
  for _ in $(seq 50); do grep -q PORT "$D/out" 2>/dev/null && break; sleep 0.1; done
  P=$(awk '/PORT/{print $2}' "$D/out")
  echo "== N=$N server options: ${*:-(defaults)}"
  taskset -c "$BOT_CORES" "$BOT" --port="$P" --n="$N" --detik="$SECS" --pemanasan=${WARMUP:-5} --pid="$SP" --thread=12 || true
  kill -INT "$SP"; wait "$SP" || true
  grep -c "terlalu lambat" "$D/err" | sed 's/^/slow-client disconnects: /' || true
  rm -rf "$D"
done
