#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless (PostgreSQL cases on a throw-away cluster).
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
source scripts/messages.sh
message_prefix=test
scripts/deps.sh || fail "installing the packages failed (see above)"
scripts/build.sh || fail "the build failed (see above)"
pgdir=$(mktemp -d /tmp/kv-pg.XXXXXX) || fail "cannot make a temporary folder for PostgreSQL"
trap '"$root/scripts/pgcluster.sh" stop "$pgdir"' EXIT
pgenv=$(scripts/pgcluster.sh start "$pgdir") || fail "the PostgreSQL test cluster did not start (see above)"
set -a
eval "$pgenv"
set +a
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure -j "$(nproc)" "$@" || fail "some tests failed (see above; the failing ones are listed last)"
