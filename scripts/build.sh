#!/usr/bin/env bash
# Builds the tree in build/ (RelWithDebInfo, -Wall -Wextra, Ninja, libraries in batches: see README's
# Building), or with arguments only those targets and what they need (./run.sh builds just its programs);
# configures it first when build/ holds no configured tree. Later runs leave a configured tree's
# settings as they are: Ninja re-runs CMake by itself when a CMakeLists.txt changed.
# With ccache installed, compiles go through it. The cache lies outside the clone (ccache's own default) and
# paths are taken relative to the clone, so a fresh clone on the same machine reuses what an earlier one
# compiled; the settings travel with the compiler command, so a plain `ninja -C build` uses them too.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/messages.sh
message_prefix=build
ccache_settings=(CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
                 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime)
have_ccache=false
command -v ccache >/dev/null 2>&1 && have_ccache=true
if [ ! -f build/build.ninja ]; then
    options=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
    if $have_ccache; then
        launcher=(env "${ccache_settings[@]}" ccache)
        options+=("-DCMAKE_CXX_COMPILER_LAUNCHER=$(IFS=';'; echo "${launcher[*]}")")
    fi
    cmake -S . -B build "${options[@]}" >/dev/null ||
        fail "configuring with CMake failed (see the messages above); remove build/ and run again after fixing it"
fi
if $have_ccache; then
    export "${ccache_settings[@]}" # for trees configured with a bare ccache launcher
fi
targets=()
if [ $# -gt 0 ]; then targets=(--target "$@"); fi
cmake --build build -j "$(nproc)" "${targets[@]}" || fail "compiling failed (see the messages above)"
