#!/usr/bin/env bash
# Starts one world served by several telvira-server processes on this machine: a Redis for the
# exchange, a throwaway PostgreSQL for the accounts, and N servers on consecutive ports sharing
# one session secret. Everything listens on 127.0.0.1 and lives in one folder; Ctrl-C (or the
# end of the script's parent) stops it all.
#
#   alat/gugus/mulai.sh BUILD [N=2] [PORT=8765] [extra server options...]
#
# Environment: FOLDER (default a new temp folder), REDIS_PORT (default PORT+100),
# PG_PORT (default PORT+101). Without Redis or PostgreSQL installed, run scripts/setup first.
set -euo pipefail

build="${1:?usage: mulai.sh BUILD [N] [PORT] [options...]}"
n="${2:-2}"
port="${3:-8765}"
shift $(( $# < 3 ? $# : 3 ))
server="$build/server/telvira-server"
[ -x "$server" ] || { echo "mulai.sh: $server not built" >&2; exit 1; }
folder="${FOLDER:-$(mktemp -d /tmp/telvira-gugus.XXXXXX)}"
redis_port="${REDIS_PORT:-$((port + 100))}"
pg_port="${PG_PORT:-$((port + 101))}"
pg_bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)"
[ -n "$pg_bin" ] && command -v redis-server >/dev/null || { echo "mulai.sh: run scripts/setup first" >&2; exit 1; }
mkdir -p "$folder"
chmod 711 "$folder"  # the postgres user must reach its own subfolders

# PostgreSQL refuses to run as root: then its cluster belongs to the postgres user.
as_pg=()
[ "$(id -u)" -eq 0 ] && as_pg=(runuser -u postgres --)

pids=()
stop() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  [ -f "$folder/pg/postmaster.pid" ] && "${as_pg[@]}" "$pg_bin/pg_ctl" -D "$folder/pg" -m fast -w stop >/dev/null 2>&1 || true
}
trap stop EXIT
trap 'exit 130' INT TERM

redis-server --bind 127.0.0.1 --port "$redis_port" --save "" --appendonly no --daemonize no \
  --logfile "$folder/redis.log" &
pids+=($!)

if [ ! -d "$folder/pg" ]; then
  mkdir -p "$folder/pg" "$folder/pg-sock"
  [ ${#as_pg[@]} -gt 0 ] && chown postgres "$folder/pg" "$folder/pg-sock"
  chmod 700 "$folder/pg" "$folder/pg-sock"
  "${as_pg[@]}" "$pg_bin/initdb" -D "$folder/pg" --auth=trust -U telvira >/dev/null
fi
"${as_pg[@]}" "$pg_bin/pg_ctl" -D "$folder/pg" -l "$folder/pg-sock/pg.log" -w \
  -o "-p $pg_port -k $folder/pg-sock -c listen_addresses=''" start >/dev/null
conninfo="host=$folder/pg-sock port=$pg_port user=telvira dbname=postgres"

# One secret for all: a session from one process is good on every other.
secret="$folder/rahasia.key"
[ -f "$secret" ] || (umask 077; head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n' > "$secret"; echo >> "$secret")

for i in $(seq 0 $((n - 1))); do
  "$server" --data="$folder/s$i" --port=$((port + i)) --redis=127.0.0.1:"$redis_port" --postgres="$conninfo" \
    --rahasia="$secret" --id-proses="s$i" "$@" >"$folder/s$i.log" 2>&1 &
  pids+=($!)
done
echo "gugus: $n servers on ports $port-$((port + n - 1)), redis $redis_port, postgres $pg_port, folder $folder"
echo "gugus: logs in $folder/*.log; Ctrl-C stops everything"
wait -n "${pids[@]}" || true
echo "gugus: a process ended; stopping" >&2
