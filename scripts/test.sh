#!/usr/bin/env bash
# Installs what is missing, builds and runs all tests.
#   scripts/test.sh             the normal build (build/): every test, the screen-reader
#                               flows with the real Orca among them (label orca)
#   scripts/test.sh --sanitize  the AddressSanitizer + UBSan build (build-asan/); the
#                               screen-reader flows are not part of it
#   scripts/test.sh --orca      only the normal build's screen-reader flows
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
mode=()
dir="$root/build"
labels=()
if [ "${1:-}" = "--sanitize" ]; then
    mode=(--sanitize)
    dir="$root/build-asan"
    labels=(-LE orca)
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    "$root/scripts/install-deps.sh"
elif [ "${1:-}" = "--orca" ]; then
    labels=(-L orca)
    "$root/scripts/install-deps.sh" --test
else
    "$root/scripts/install-deps.sh" --test
fi
"$root/scripts/build.sh" "${mode[@]}"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$dir" "${labels[@]}" --output-on-failure --parallel "$(nproc 2>/dev/null || echo 2)"
