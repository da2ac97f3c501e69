#!/usr/bin/env bash
# Prints a TCP port between 20000 and 59999 on which nothing listens on the loopback address.
set -euo pipefail
source "$(dirname "$0")/messages.sh"
message_prefix=freeport
for _ in $(seq 200); do
    port=$((20000 + RANDOM % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
        echo "$port"
        exit 0
    fi
done
fail "every port tried is in use"
