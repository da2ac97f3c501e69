#!/usr/bin/env bash
# Starts (start DIR) or stops (stop DIR) a throw-away PostgreSQL cluster on a free loopback port.
# start prints the environment lines the tests read (KV_PG_HOST, KV_PG_PORT, KV_PG_USER); when it fails it
# says which step, with the step's log.
set -euo pipefail
here=$(dirname "$0")
source "$here/messages.sh"
message_prefix=pgcluster
cmd=${1:-} dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || fail "usage: pgcluster.sh start|stop DIR"
bins=(/usr/lib/postgresql/*/bin)
[ -x "${bins[-1]}/initdb" ] || fail "PostgreSQL is not installed; scripts/deps.sh installs it"
bin=$(printf '%s\n' "${bins[@]}" | sort -V | tail -n 1)
as_owner() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
show_log() {
    [ -f "$1" ] && tail -n 20 "$1" >&2
    return 0
}
case "$cmd" in
start)
    mkdir -p "$dir" || fail "cannot create $dir"
    if [ "$(id -u)" -eq 0 ]; then chown postgres "$dir" || fail "cannot give $dir to the user postgres"; fi
    as_owner "$bin/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 ||
        { show_log "$dir/initdb.log"; fail "initdb failed (its log is above)"; }
    # A port found free can be taken before the server binds it: try a few.
    for _ in 1 2 3 4 5; do
        port=$("$here/freeport.sh") || fail "found no free port"
        if as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
            -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" start \
            >/dev/null 2>&1; then
            echo "KV_PG_HOST=127.0.0.1"
            echo "KV_PG_PORT=$port"
            echo "KV_PG_USER=postgres"
            exit 0
        fi
    done
    show_log "$dir/server.log"
    fail "the PostgreSQL server did not start (its log is above)"
    ;;
stop)
    as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$dir"
    ;;
*)
    fail "usage: pgcluster.sh start|stop DIR"
    ;;
esac
