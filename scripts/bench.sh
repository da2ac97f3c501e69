#!/usr/bin/env bash
# Runs the benchmarks at full length, on SQLite and on a throw-away PostgreSQL cluster, and prints the
# README's performance table: every figure line, with the machine and its load during the run. Run it
# pinned as the figures are to be taken (`taskset -c 2-7 scripts/bench.sh`); arguments name the
# benchmarks to run (bench_datapath ...), all of them when none. The whole output: build/bench/bench.log.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source scripts/messages.sh
message_prefix=bench
[ -f build/build.ninja ] || scripts/build.sh || fail "the build failed (see above)"
cmake --build build -j "$(nproc)" --target benchmarks || fail "building the benchmarks failed (see above)"
pgdir=$(mktemp -d /tmp/kv-pg.XXXXXX) || fail "cannot make a temporary folder for PostgreSQL"
trap '"$root/scripts/pgcluster.sh" stop "$pgdir"' EXIT
# The figures are a shop's: its PostgreSQL writes each commit to the disk before answering (the tests' cluster
# does not), as SQLite does.
if pgenv=$(scripts/pgcluster.sh start "$pgdir" --durable); then
    set -a
    eval "$pgenv"
    set +a
else
    say "no PostgreSQL cluster: the figures are SQLite's only"
fi
export QT_QPA_PLATFORM=offscreen
programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
    programs=(bench_datapath bench_billsave bench_goodslist bench_startup bench_relay bench_remote
              bench_billwrites bench_stockposting bench_dataset bench_dbgrid bench_report)
fi
log=build/bench/bench.log
: >"$log"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for program in "${programs[@]}"; do
    say "running $program"
    (cd build/bench && "./$program") 2>&1 | tee -a "$log" || fail "$program failed (see $log)"
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
echo
echo "$cpu, $(nproc) cores for the run, load average $load_before before and $load_after after"
echo
echo "| operation | median | p99 | raw operation | raw median | ratio |"
echo "|---|---|---|---|---|---|"
grep '^figure | ' "$log" | sed 's/^figure | /| /; s/$/ |/'
