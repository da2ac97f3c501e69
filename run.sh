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
for program in kavrel sedran; do
    if [ -x "$bin/$program" ]; then
        exec "$bin/$program" "$@"
    fi
done
echo "nothing to start yet: build/bin holds no program" >&2
