#!/usr/bin/env bash
# Configures and builds the tree in build/. With ccache installed, compiles go through it; the cache lies
# outside the clone (ccache's own default), and paths are taken relative to the clone, so a fresh clone on
# the same machine reuses what an earlier one compiled.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
if command -v ccache >/dev/null 2>&1; then
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
    export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null || {
    echo "build: configuring with CMake failed (see the messages above)" >&2
    exit 1
}
cmake --build build -j "$(nproc)" || {
    echo "build: compiling failed (see the messages above)" >&2
    exit 1
}
