#!/usr/bin/env bash
# scriptfailures.sh SOURCE BIN: the scripts stop with a line that says why, never silently. Each case runs a
# script where it must fail and expects a non-zero status and, as the last line on standard error, the
# script's own message.
set -uo pipefail
source=$1 bin=$2
scratch=$(mktemp -d /tmp/kv-scriptfailures.XXXXXX) || { echo "scriptfailures: no temporary folder" >&2; exit 1; }
trap 'rm -rf "$scratch"' EXIT

mkdir -p "$scratch/empty" "$scratch/badport" "$scratch/badport-env" "$scratch/pg-away"
: >"$scratch/badport/vkrjxc06.db"
printf '[socket]\nport=abc\n' >"$scratch/badport/Server.ini"
: >"$scratch/badport-env/vkrjxc06.db"
pg_away=$("$source/scripts/freeport.sh") || { echo "scriptfailures: no free port" >&2; exit 1; }
printf '[database]\ndriver=postgres\nport=%s\nuser=kv\n' "$pg_away" >"$scratch/pg-away/Server.ini"

# name | environment | command | the last line on standard error starts with
cases=(
    "programs folder missing|KV_BIN_DIR=$scratch/none|$source/run.sh|run: KV_BIN_DIR=$scratch/none is no folder"
    "programs missing|KV_BIN_DIR=$scratch/empty|$source/run.sh|run: no program $scratch/empty/kavrel"
    "no display|KV_BIN_DIR=$bin QT_QPA_PLATFORM=|$source/run.sh|run: no display"
    "run folder cannot be made|KV_BIN_DIR=$bin KV_RUN_DIR=/proc/kv-run|$source/run.sh|run: cannot create the folder /proc/kv-run"
    "port in Server.ini no number|KV_BIN_DIR=$bin KV_RUN_DIR=$scratch/badport|$source/run.sh|run: $scratch/badport/Server.ini [socket] port=abc is no port number"
    "KV_PORT no number|KV_BIN_DIR=$bin KV_RUN_DIR=$scratch/badport-env KV_PORT=21x|$source/run.sh|run: KV_PORT=21x is no port number"
    "PostgreSQL not there|KV_BIN_DIR=$bin KV_RUN_DIR=$scratch/pg-away|$source/run.sh|run: the PostgreSQL database that $scratch/pg-away/Server.ini [database] names is not ready"
    "setting into a missing folder||$source/scripts/inisetting.sh $scratch/none/Server.ini socket port 1|inisetting: stopped unexpectedly"
    "setting without arguments||$source/scripts/inisetting.sh|inisetting: usage"
    "cluster without arguments||$source/scripts/pgcluster.sh|pgcluster: usage"
)

failed=0
for case in "${cases[@]}"; do
    IFS='|' read -r name environment command expected <<<"$case"
    # shellcheck disable=SC2086 # the environment and the command are words on purpose
    stderr=$(env -u KV_PORT -u KV_RUN_DIR -u KV_BIN_DIR -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen $environment $command \
        </dev/null 2>&1 >/dev/null)
    status=$?
    last=$(tail -n 1 <<<"$stderr")
    if [ "$status" -eq 0 ] || [[ $last != "$expected"* ]]; then
        echo "FAIL $name: status $status, said: ${stderr:-nothing}" >&2
        failed=1
    else
        echo "PASS $name: $last"
    fi
done
# With PostgreSQL named, run.sh made no SQLite database of its own.
if [ -e "$scratch/pg-away/vkrjxc06.db" ]; then
    echo "FAIL PostgreSQL not there: run.sh made an SQLite database" >&2
    failed=1
fi
exit $failed
