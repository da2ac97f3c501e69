#!/usr/bin/env bash
# A throw-away PostgreSQL cluster on a free loopback port, set up as a shop's server is: the programs log in
# over TCP with a password, as an ordinary role that may create databases. The superuser only makes that
# role and is reached through the cluster's own socket folder alone.
#   start DIR [--durable]
#               makes and starts the cluster; prints the environment lines the tests and programs read
#               (KV_PG_HOST, KV_PG_PORT, KV_PG_USER, KV_PG_PASSWORD). The tests' cluster writes without
#               fsync, for speed; --durable keeps PostgreSQL's own durability (fsync and synchronous_commit
#               on), as a shop's server runs: the benchmarks take their figures so.
#   down DIR    stops the server (a fast shutdown: open sessions are ended), keeping its data
#   up DIR      starts it again on the same port
#   stop DIR    stops the server and removes DIR
# When a step fails it says which, with the step's log.
set -euo pipefail
here=$(dirname "$0")
source "$here/messages.sh"
message_prefix=pgcluster
usage="usage: pgcluster.sh start DIR [--durable] | down|up|stop DIR"
cmd=${1:-} dir=${2:-} durability=${3:-}
[ -n "$cmd" ] && [ -n "$dir" ] || fail "$usage"
case "$cmd $durability" in
"start --durable"|"start "|"down "|"up "|"stop ") ;;
*) fail "$usage" ;;
esac
bins=(/usr/lib/postgresql/*/bin)
[ -x "${bins[-1]}/initdb" ] || fail "PostgreSQL is not installed; scripts/deps.sh installs it"
bin=$(printf '%s\n' "${bins[@]}" | sort -V | tail -n 1)
role=kvshop
as_owner() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
show_log() {
    [ -f "$1" ] && tail -n 20 "$1" >&2
    return 0
}
server() { # pg_ctl start|stop ... on the cluster's port
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w "$@" >/dev/null 2>&1
}
run_on_port() {
    server -o "-p $1" start
}
case "$cmd" in
start)
    mkdir -p "$dir" || fail "cannot create $dir"
    dir=$(cd "$dir" && pwd)
    if [ "$(id -u)" -eq 0 ]; then chown postgres "$dir" || fail "cannot give $dir to the user postgres"; fi
    as_owner "$bin/initdb" -D "$dir/data" -U postgres -E UTF8 --locale=C.UTF-8 --auth-local=trust \
        --auth-host=scram-sha-256 >"$dir/initdb.log" 2>&1 ||
        { show_log "$dir/initdb.log"; fail "initdb failed (its log is above)"; }
    # Over TCP everyone gives a password; on the socket, which lies in DIR, only the superuser is let in.
    printf '%s\n' "local all postgres trust" "host all all 127.0.0.1/32 scram-sha-256" \
        "host all all ::1/128 scram-sha-256" >"$dir/data/pg_hba.conf"
    printf '%s\n' "listen_addresses = '127.0.0.1'" "unix_socket_directories = '$dir'" \
        "max_connections = 200" >>"$dir/data/postgresql.conf"
    [ "$durability" = --durable ] || echo "fsync = off" >>"$dir/data/postgresql.conf"
    # A port found free can be taken before the server binds it: try a few.
    started=
    for _ in 1 2 3 4 5; do
        port=$("$here/freeport.sh") || fail "found no free port"
        if run_on_port "$port"; then
            started=1
            break
        fi
    done
    [ -n "$started" ] || { show_log "$dir/server.log"; fail "the PostgreSQL server did not start (its log is above)"; }
    echo "$port" >"$dir/port"
    password=$(head -c 18 /dev/urandom | base64 | tr '+/' 'xy')
    as_owner "$bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$dir" -p "$port" -U postgres -d postgres \
        -c "create role $role login createdb password '$password'" >"$dir/role.log" 2>&1 ||
        { show_log "$dir/role.log"; fail "making the role $role failed (its log is above)"; }
    echo "KV_PG_HOST=127.0.0.1"
    echo "KV_PG_PORT=$port"
    echo "KV_PG_USER=$role"
    echo "KV_PG_PASSWORD=$password"
    ;;
down)
    server -m fast stop || { show_log "$dir/server.log"; fail "the PostgreSQL server did not stop (its log is above)"; }
    ;;
up)
    [ -f "$dir/port" ] || fail "$dir holds no cluster made by pgcluster.sh start"
    run_on_port "$(cat "$dir/port")" ||
        { show_log "$dir/server.log"; fail "the PostgreSQL server did not start again (its log is above)"; }
    ;;
stop)
    as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$dir"
    ;;
*)
    fail "$usage"
    ;;
esac
