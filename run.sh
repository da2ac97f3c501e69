#!/usr/bin/env bash
# Installs what is missing, builds, and starts the back office on the embedded SQLite database in run/, or
# on the PostgreSQL database that run/Server.ini [database] names.
# KV_RUN_DIR names another folder to work in (created when missing). KV_BIN_DIR names a folder of programs
# built already (such as build/bin of another clone): then nothing is installed or built. KV_PORT names the
# dispatcher's port for this run instead of Server.ini's [socket] port.
set -euo pipefail
cd "$(dirname "$0")"
here=$(pwd)
source scripts/messages.sh
message_prefix=run
programs=(kavrel sockserver sedran sedran-setup tolvin)

if [ -n "${KV_BIN_DIR:-}" ]; then
    bin=$(cd "$KV_BIN_DIR" && pwd) || fail "KV_BIN_DIR=$KV_BIN_DIR is no folder"
    say "using the programs in $bin; nothing is installed or built"
else
    scripts/deps.sh || fail "installing the packages failed (see above)"
    # Only the programs it starts and what they need: the tests, benchmarks and fuzz targets wait for
    # ./test.sh.
    scripts/build.sh "${programs[@]}" || fail "the build failed (see above)"
    bin=$here/build/bin
fi
for program in "${programs[@]}"; do
    [ -x "$bin/$program" ] || fail "no program $bin/$program; run scripts/build.sh and read its messages"
done
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
    fail "no display: start it from a desktop session, or under a virtual display (xvfb-run ./run.sh)"
fi

run_dir=${KV_RUN_DIR:-run}
mkdir -p "$run_dir" || fail "cannot create the folder $run_dir; check its parent's permissions"
cd "$run_dir" || fail "cannot enter the folder $run_dir"

# With [database] driver=postgres the shop's PostgreSQL database is made once by hand (README, "PostgreSQL"):
# no SQLite file and no password of its own are made beside it, only its being there is checked.
driver=$("$here/scripts/inisetting.sh" Server.ini database driver) || fail "cannot read $run_dir/Server.ini"
if [ "${driver,,}" = postgres ]; then
    "$bin/sedran-setup" --check Server.ini ||
        fail "the PostgreSQL database that $run_dir/Server.ini [database] names is not ready (see above)"
elif [ ! -f vkrjxc06.db ]; then
    say "creating the database $run_dir/vkrjxc06.db"
    "$bin/sedran-setup" --sqlite . || fail "creating the database failed (see above); remove $run_dir/vkrjxc06.db if it was left half made, then run ./run.sh again"
fi

# The report templates become the shop's own once copied: the designer edits them there, so only the
# missing ones are copied in.
mkdir -p report || fail "cannot create the folder $run_dir/report"
for template in "$here"/report/*.fr3; do
    [ -e "report/${template##*/}" ] || cp "$template" report/ || fail "cannot copy ${template##*/} into $run_dir/report"
done

# The dispatcher's port 211 needs privileges; without them Server.ini [socket] port names a free high port,
# which the dispatcher and the clients read alike. KV_PORT, which they read too, stands above it.
if [ -n "${KV_PORT:-}" ]; then
    [[ $KV_PORT =~ ^[0-9]+$ ]] || fail "KV_PORT=$KV_PORT is no port number"
    port=$KV_PORT
    say "the dispatcher listens on port $port (KV_PORT)"
else
    port=$("$here/scripts/inisetting.sh" Server.ini socket port) || fail "cannot read $run_dir/Server.ini"
    [[ ${port:-211} =~ ^[0-9]+$ ]] || fail "$run_dir/Server.ini [socket] port=$port is no port number; correct or remove it"
    if [ "$(id -u)" -ne 0 ] && [ "${port:-211}" -lt 1024 ]; then
        privileged=${port:-211}
        port=$("$here/scripts/freeport.sh") || fail "found no free port for the dispatcher"
        "$here/scripts/inisetting.sh" Server.ini socket port "$port" ||
            fail "cannot write $run_dir/Server.ini; check its permissions"
        say "wrote [socket] port=$port into $run_dir/Server.ini: port $privileged needs root; the dispatcher and the clients read this one"
    fi
    say "the dispatcher listens on port ${port:-211}"
fi

# The dispatcher finds the data server through its class registration.
"$bin/sedran" -regserver || fail "registering the data server failed (see above)"
say "starting the back office; log in as 管理员"
exec "$bin/kavrel" "$@"
