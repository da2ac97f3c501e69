#!/usr/bin/env bash
# Prints a TCP port on which nothing listens on the loopback address, outside the range from which the
# system gives local ports to outgoing connections (/proc/sys/net/ipv4/ip_local_port_range): a port of that
# range that is free now may be taken by any program's connection before the server listens on it, as
# happened on a busy machine between the choice and the dispatcher's start.
set -euo pipefail
source "$(dirname "$0")/messages.sh"
message_prefix=freeport
first=32768 last=60999
read -r first last </proc/sys/net/ipv4/ip_local_port_range 2>/dev/null || true
if ((first > 21024)); then
    low=20000 high=$((first - 1))
elif ((last < 64511)); then
    low=$((last + 1)) high=65535
else
    low=20000 high=59999 # the whole range is the system's: a port of it is the best there is
fi
for _ in $(seq 200); do
    port=$((low + (RANDOM * 32768 + RANDOM) % (high - low + 1)))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
        echo "$port"
        exit 0
    fi
done
fail "every port tried is in use"
