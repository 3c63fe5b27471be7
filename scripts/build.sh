#!/usr/bin/env bash
# Configures (once) and builds into a build folder.
#   scripts/build.sh [--sanitize] [target...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

dir="$root/build"
opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
    shift
    dir="$root/build-asan"
    opts=(-DCMAKE_BUILD_TYPE=Debug -DKALVORA_SANITIZE=ON -DKALVORA_BUILD_BENCH=OFF)
fi

if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$dir" "${opts[@]}" >/dev/null
fi
jobs=${KALVORA_BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ $# -gt 0 ]; then
    cmake --build "$dir" --parallel "$jobs" --target "$@"
else
    cmake --build "$dir" --parallel "$jobs"
fi
