#!/usr/bin/env bash
# Builds the fuzz targets (clang, AddressSanitizer + UBSan) into build-fuzz/ and runs each of
# them for SECONDS, one after the other. Stops with exit code 1 when a target found
# something; the input that shows it is kept in build-fuzz/befunde/.
#   fuzz/run.sh SECONDS [TARGET...]
# KALVORA_FUZZ_SEED fixes libFuzzer's seed (CI: the same inputs on every run, so that a run
# fails only for a change of the code); without it every run explores anew.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:?usage: fuzz/run.sh SECONDS [TARGET...]}"
shift

"$root/scripts/install-deps.sh" --fuzz
dir="$root/build-fuzz"
if [ ! -f "$dir/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKALVORA_FUZZ=ON -DKALVORA_BUILD_TESTS=OFF -DKALVORA_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$dir" --parallel "$(nproc 2>/dev/null || echo 2)" --target kalvora_fuzz

if [ $# -gt 0 ]; then
    targets=("$@")
else
    targets=()
    for f in "$root"/fuzz/fuzz_*.cpp; do
        targets+=("$(basename "$f" .cpp)")
    done
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
mkdir -p "$dir/befunde"
failed=()
for t in "${targets[@]}"; do
    corpus="$dir/corpus/$t"
    mkdir -p "$corpus"
    echo "== $t ($seconds s)"
    # New inputs go to the working corpus; the seeds are read only.
    seed=()
    if [ -n "${KALVORA_FUZZ_SEED:-}" ]; then
        seed=(-seed="$KALVORA_FUZZ_SEED")
    fi
    if "$dir/fuzz/$t" "${seed[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$dir/befunde/$t-" \
        "$corpus" "$root/fuzz/corpus/$t" 2>"$dir/$t.log"; then
        grep -E "^stat::number_of_executed_units|^Done" "$dir/$t.log" || true
    else
        tail -n 40 "$dir/$t.log"
        failed+=("$t")
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "Findings: ${failed[*]} (inputs in $dir/befunde/)" >&2
    exit 1
fi
