#!/usr/bin/env bash
# Movement latency within one process against across two processes of a cluster, same bots.
#   alat/gugus/ukur.sh BUILD "N1 N2 ..." [SECONDS]
# For each N: one telvira-server alone (bots all on it), then a two-process cluster from
# mulai.sh (bot i on process i mod 2; latencies split by whether sender and receiver share one).
set -euo pipefail
BUILD=${1:?build dir}; LADDER=${2:-"100 200"}; SECS=${3:-10}
here="$(cd "$(dirname "$0")" && pwd)"
SERVER="$BUILD/server/telvira-server"; BOT="$BUILD/alat/bot/telvira-bot"
tunggu_port() { for _ in $(seq 100); do (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0; sleep 0.1; done; return 1; }
for N in $LADDER; do
  D=$(mktemp -d)
  "$SERVER" --data="$D/data" --port=0 --senyap >"$D/out" 2>"$D/err" &
  SP=$!
  for _ in $(seq 50); do grep -q PORT "$D/out" 2>/dev/null && break; sleep 0.1; done
  P=$(awk '/PORT/{print $2}' "$D/out")
  echo "== N=$N one process"
  "$BOT" --port="$P" --n="$N" --detik="$SECS" --pemanasan=3 --pid="$SP" --thread=6 | grep -E "bots=|latency|per client|cpu"
  kill -INT "$SP"; wait "$SP" || true
  rm -rf "$D"

  base=$((20000 + RANDOM % 20000))
  F=$(mktemp -d /tmp/telvira-gugus-ukur.XXXXXX)
  FOLDER="$F" "$here/mulai.sh" "$BUILD" 2 "$base" --senyap >/dev/null 2>&1 &
  CP=$!
  tunggu_port "$base"; tunggu_port $((base + 1))
  echo "== N=$N two processes through Redis (bot i on process i mod 2)"
  "$BOT" --port="$base,$((base + 1))" --n="$N" --detik="$SECS" --pemanasan=3 --thread=6 | grep -E "bots=|latency|per client"
  kill -TERM "$CP"; wait "$CP" || true
  rm -rf "$F"
done
