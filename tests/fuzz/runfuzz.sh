#!/usr/bin/env bash
# runfuzz.sh TARGET CORPUS WORKDIR SECONDS: runs one fuzz target for SECONDS from the corpus in the tree;
# new inputs and the input of a crash go to WORKDIR. Fails when the target crashes, leaks or hangs.
set -euo pipefail
target=$1 corpus=$2 work=$3 seconds=$4
mkdir -p "$work/found" "$work/crashes"
exec "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$work/crashes/" -print_final_stats=1 "$work/found" "$corpus"
