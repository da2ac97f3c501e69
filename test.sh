#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless (PostgreSQL cases on a throw-away cluster).
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
scripts/deps.sh
scripts/build.sh
pgdir=$(mktemp -d /tmp/kv-pg.XXXXXX)
trap '"$root/scripts/pgcluster.sh" stop "$pgdir"' EXIT
if pgenv=$(scripts/pgcluster.sh start "$pgdir"); then
    set -a; eval "$pgenv"; set +a
else
    echo "PostgreSQL cluster did not start; see $pgdir" >&2
    exit 1
fi
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure -j "$(nproc)" "$@"
