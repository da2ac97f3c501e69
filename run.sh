#!/usr/bin/env bash
# Installs what is missing, builds, and starts the back office on the embedded SQLite database in run/.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh
mkdir -p run
cd run
bin=../build/bin
if [ ! -f vkrjxc06.db ] && [ -x "$bin/sedran-setup" ]; then
    "$bin/sedran-setup" --sqlite .
fi

# The dispatcher's port 211 needs privileges; without them run/Server.ini [socket] port names a free high
# port, which the dispatcher and the clients read alike.
socket_port() { sed -n '/^\[socket\]/,/^\[/s/^port[[:space:]]*=[[:space:]]*\([0-9]*\).*/\1/p' Server.ini 2>/dev/null | head -n 1; }
port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
port=$(socket_port)
if [ "$(id -u)" -ne 0 ] && [ "${port:-211}" -lt 1024 ]; then
    port=$((20000 + RANDOM % 40000))
    while port_in_use "$port"; do port=$((20000 + RANDOM % 40000)); done
    touch Server.ini
    if grep -q '^\[socket\]' Server.ini; then
        sed -i '/^\[socket\]/,/^\[/{/^port[[:space:]]*=/d}' Server.ini
        sed -i "s/^\[socket\]/[socket]\nport=$port/" Server.ini
    else
        printf '\n[socket]\nport=%s\n' "$port" >>Server.ini
    fi
    echo "the dispatcher listens on port $port (run/Server.ini [socket] port)"
fi

# The dispatcher finds the data server through its class registration.
if [ -x "$bin/sedran" ]; then
    "$bin/sedran" -regserver
fi
for program in kavrel sedran; do
    if [ -x "$bin/$program" ]; then
        exec "$bin/$program" "$@"
    fi
done
echo "nothing to start yet: build/bin holds no program" >&2
