#!/usr/bin/env bash
# Installs what is missing, builds and runs all tests.
#   scripts/test.sh             the normal build (build/), with the screen-reader tests
#                               (ctest -L orca runs those alone)
#   scripts/test.sh --sanitize  the AddressSanitizer + UBSan build (build-asan/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
mode=()
dir="$root/build"
if [ "${1:-}" = "--sanitize" ]; then
    mode=(--sanitize)
    dir="$root/build-asan"
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    "$root/scripts/install-deps.sh"
else
    # The normal build also runs the screen-reader tests (label orca).
    "$root/scripts/install-deps.sh" --test
fi
"$root/scripts/build.sh" "${mode[@]}"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc 2>/dev/null || echo 2)"
