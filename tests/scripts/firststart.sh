#!/usr/bin/env bash
# firststart.sh SOURCE BIN: the README's first command as a new user gives it. A fresh copy of what ./run.sh
# works with (no run/ in it) runs ./run.sh headless as the current user, with the programs already built in
# BIN. Passes once the back office shows its login dialog while the dispatcher and the data server run for
# it; fails with run.sh's output when run.sh ends first or nothing shows in time. Stops only the processes
# that run in the copy, and removes it. With KV_FIRSTSTART_DATABASE=postgres the shop's PostgreSQL database
# (on the cluster that KV_PG_* name) is made first as the README says, and run/Server.ini names it: run.sh
# then makes no SQLite file and says no password of its own (status 77, skipped, without KV_PG_PORT).
set -uo pipefail
source=$1 bin=$2
# Some 5 s on a quiet machine, 20 s beside a CPU hog, up to a minute on one as busy as a shared build
# machine gets.
wait_seconds=${KV_FIRSTSTART_WAIT:-150}
database=${KV_FIRSTSTART_DATABASE:-sqlite}
if [ "$database" = postgres ] && [ -z "${KV_PG_PORT:-}" ]; then
    echo "firststart: KV_PG_PORT names no PostgreSQL cluster; skipped"
    exit 77
fi

copy=$(mktemp -d /tmp/kv-firststart.XXXXXX) || { echo "firststart: no temporary folder" >&2; exit 1; }
log=$copy.log

# The processes whose working directory lies in the copy: run.sh's back office and what it started.
ours() {
    local link dir pid name
    while read -r link dir; do
        [[ $dir == "$copy" || $dir == "$copy"/* ]] || continue
        pid=${link#/proc/}
        pid=${pid%/cwd}
        read -r name <"/proc/$pid/comm" 2>/dev/null || continue
        echo "$pid $name"
    done < <(find /proc/[0-9]*/cwd -maxdepth 0 -printf '%p %l\n' 2>/dev/null)
}
stop_ours() {
    local pid name left
    while read -r pid name; do kill "$pid" 2>/dev/null; done < <(ours)
    for _ in $(seq 50); do
        left=$(ours)
        [ -z "$left" ] && break
        sleep 0.1
    done
    while read -r pid name; do kill -9 "$pid" 2>/dev/null; done < <(ours)
    rm -rf "$copy" "$log"
}
trap stop_ours EXIT
fail() {
    echo "firststart: $*" >&2
    echo "--- run.sh said:" >&2
    cat "$log" >&2
    # The dispatcher's own log says which step of a client's connection failed.
    for program_log in "$copy"/run/*.log; do
        [ -f "$program_log" ] || continue
        echo "--- ${program_log##*/}:" >&2
        cat "$program_log" >&2
    done
    exit 1
}

cp -r "$source/run.sh" "$source/scripts" "$source/report" "$copy/" || fail "cannot copy the scripts"
[ ! -e "$copy/run" ] || fail "the copy has a run/ already"
port=$("$source/scripts/freeport.sh") || fail "no free port"
if [ "$database" = postgres ]; then
    name=kv_firststart_$$
    KV_ADMIN_PASSWORD=firststart-Admin-1 "$bin/sedran-setup" --postgres --name "$name" >>"$log" 2>&1 ||
        fail "sedran-setup --postgres failed"
    mkdir "$copy/run" || fail "cannot make run/"
    printf '[database]\ndriver=postgres\nhost=%s\nport=%s\nname=%s\nuser=%s\n' "${KV_PG_HOST:-127.0.0.1}" \
        "$KV_PG_PORT" "$name" "${KV_PG_USER:-}" >"$copy/run/Server.ini" || fail "cannot write run/Server.ini"
    : >"$log" # what run.sh says comes next
fi

# A new user's environment, kept apart from every other installation and test on this machine.
(
    cd "$copy" || exit 1
    unset KV_ADMIN_PASSWORD KV_RUN_DIR KV_SOCKET_SECRET DISPLAY WAYLAND_DISPLAY
    export KV_BIN_DIR=$bin KV_PORT=$port QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="kv.ui.shown.info=true"
    export KV_CLASS_REGISTRY=$copy/classes.json KV_LOCAL_NAME_SUFFIX=firststart-$$
    exec ./run.sh </dev/null
) >"$log" 2>&1 &
run=$!

deadline=$((SECONDS + wait_seconds))
while ((SECONDS < deadline)); do
    grep -q 'dialog Form15 "用户登录(后台)"' "$log" && break
    if ! kill -0 "$run" 2>/dev/null; then
        wait "$run"
        fail "run.sh ended with status $? before the login dialog showed"
    fi
    sleep 0.1
done
grep -q 'dialog Form15 "用户登录(后台)"' "$log" || fail "no login dialog within $wait_seconds seconds"

running=$(ours)
for program in kavrel sockserver sedran; do
    grep -q " $program\$" <<<"$running" || fail "no $program runs in the copy; running there: ${running:-nothing}"
done
grep -q "^$run kavrel\$" <<<"$running" || fail "run.sh did not become the back office"
if [ "$database" = postgres ]; then
    [ ! -e "$copy/run/vkrjxc06.db" ] || fail "run.sh made an SQLite database beside the PostgreSQL one"
    ! grep -q "first password" "$log" || fail "run.sh said a first password of its own"
else
    [ -f "$copy/run/vkrjxc06.db" ] || fail "run/vkrjxc06.db was not made"
    grep -q "first password: " "$log" || fail "the first password was not shown"
fi
grep -q "listens on port $port" "$log" || fail "run.sh did not say the dispatcher's port"
echo "firststart: the back office shows its login; kavrel, sockserver and sedran run in the copy"
