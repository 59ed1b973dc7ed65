#!/usr/bin/env bash
# Starts (or stops, with "stop") a throw-away PostgreSQL server for the tests on
# 127.0.0.1:${VERINTO_PG_PORT:-55432}, trust authentication, data under /dev/shm or /tmp.
# Prints the locator the tests take in VERINTO_TEST_PG.
#
# The tests' server trades durability for speed (fsync, synchronous commits and full-page
# writes off). With VERINTO_PG_DURABLE=1 it starts one with PostgreSQL's default durability
# instead, as a shop's server runs, on its own port (55433 unless VERINTO_PG_PORT says) and
# data folder; the benchmarks measure PostgreSQL there (VERINTO_BENCH_PG), and the test command
# runs the database library's PostgreSQL tests there too. Stop and status
# take the same variables.
set -euo pipefail
DURABLE="${VERINTO_PG_DURABLE:-0}"
if [ "$DURABLE" = 1 ]; then PORT="${VERINTO_PG_PORT:-55433}"; else PORT="${VERINTO_PG_PORT:-55432}"; fi
# The fast server keeps its data in memory (/dev/shm) where that has room: it makes and drops
# a database of some 700 files for each test, and on a disk's file system the files' creating,
# copying and deleting cost it about a tenth more processor time and the tests as much more
# time.  Its data is thrown away anyway (fsync is off).  A test run held at most about 0.5 GB
# there; the room asked for is four times that, and as much memory again beside it.  A folder
# of either kind that already holds a server is kept; VERINTO_PG_DIR names another.
room_in_memory() { # at least 2 GB free in /dev/shm and 4 GB of memory available
  [ -d /dev/shm ] && [ -w /dev/shm ] || return 1
  local shm_kb mem_kb
  shm_kb="$(df -Pk /dev/shm 2>/dev/null | awk 'NR == 2 { print $4 }')"
  mem_kb="$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo 2>/dev/null)"
  [ "${shm_kb:-0}" -ge $((2 * 1024 * 1024)) ] && [ "${mem_kb:-0}" -ge $((4 * 1024 * 1024)) ]
}
if [ -n "${VERINTO_PG_DIR:-}" ]; then
  DIR="$VERINTO_PG_DIR"
elif [ "$DURABLE" != 1 ] && { [ -f "/dev/shm/verinto-pg-$PORT/PG_VERSION" ] ||
     { [ ! -f "/tmp/verinto-pg-$PORT/PG_VERSION" ] && room_in_memory; }; }; then
  DIR="/dev/shm/verinto-pg-$PORT"
else
  DIR="/tmp/verinto-pg-$PORT"
fi
BIN="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
[ -n "$BIN" ] || { echo "PostgreSQL is not installed" >&2; exit 1; }
AS=()
if [ "$(id -u)" -eq 0 ]; then AS=(runuser -u postgres --); fi

if [ "${1:-start}" = "status" ]; then
  [ -f "$DIR/PG_VERSION" ] && "${AS[@]}" "$BIN/pg_ctl" -D "$DIR" status >/dev/null 2>&1
  exit $?
fi

if [ "${1:-start}" = "stop" ]; then
  [ -f "$DIR/PG_VERSION" ] && "${AS[@]}" "$BIN/pg_ctl" -D "$DIR" -m fast stop >/dev/null 2>&1 || true
  exit 0
fi

if [ ! -f "$DIR/PG_VERSION" ]; then
  mkdir -p "$DIR"
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$DIR"
  "${AS[@]}" "$BIN/initdb" -D "$DIR" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >/dev/null
fi
OPTIONS="-p $PORT -k /tmp -c listen_addresses=127.0.0.1 -c max_connections=200"
if [ "$DURABLE" != 1 ]; then
  OPTIONS="$OPTIONS -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c wal_level=minimal -c max_wal_senders=0"
fi
if ! "${AS[@]}" "$BIN/pg_ctl" -D "$DIR" status >/dev/null 2>&1; then
  "${AS[@]}" "$BIN/pg_ctl" -D "$DIR" -l "$DIR/server.log" -w -o "$OPTIONS" start >/dev/null
fi
"${AS[@]}" "$BIN/psql" -h 127.0.0.1 -p "$PORT" -U postgres -tAc \
  "select 1 from pg_database where datname='verinto_test'" | grep -q 1 ||
  "${AS[@]}" "$BIN/psql" -h 127.0.0.1 -p "$PORT" -U postgres -qc "create database verinto_test" >/dev/null
# One role must give its password (every other login is trusted): the tests of refused
# logins, typed passwords and the client's password file use it.
HBA="$DIR/pg_hba.conf"
if ! grep -q '^host all verinto_pwtest ' "$HBA"; then
  "${AS[@]}" sed -i '1i host all verinto_pwtest 127.0.0.1/32 scram-sha-256' "$HBA"
  "${AS[@]}" "$BIN/pg_ctl" -D "$DIR" reload >/dev/null
fi
"${AS[@]}" "$BIN/psql" -h 127.0.0.1 -p "$PORT" -U postgres -d verinto_test -qc \
  "do \$\$ begin if not exists (select from pg_roles where rolname='verinto_pwtest') then
     create role verinto_pwtest login password 'verinto-pw'; end if; end \$\$;
   grant create on database verinto_test to verinto_pwtest" >/dev/null
echo "postgresql://postgres@127.0.0.1:$PORT/verinto_test"
