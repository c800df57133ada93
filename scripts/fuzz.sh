#!/usr/bin/env bash
# Builds every libFuzzer target of tests/fuzz/ with clang (build/fuzz) and runs each one for
# FUZZ_SECONDS (default 20). Seeds: tests/fuzz/corpus/<Target>/ when it exists, plus the folders
# listed in tests/fuzz/corpus/<Target>.seeds (paths from the repository root, one per line).
# New inputs and crash artifacts go to build/fuzz/runs/<Target>/. Fails if any target crashes.
#   scripts/fuzz.sh [TARGET...]          (default: every tests/fuzz/*.cpp)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build/fuzz"
SECONDS_EACH="${FUZZ_SECONDS:-20}"
JOBS="${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}"

if ! command -v clang++ >/dev/null; then
    echo "fuzz.sh: clang++ is needed (Debian packages clang, libclang-rt-14-dev)" >&2
    exit 1
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for src in "$ROOT"/tests/fuzz/*.cpp; do
        [ -e "$src" ] && targets+=("$(basename "$src" .cpp)")
    done
fi
if [ ${#targets[@]} -eq 0 ]; then
    echo "fuzz.sh: no fuzz targets in tests/fuzz" >&2
    exit 1
fi

if [ ! -f "$BUILD/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DSB_FUZZ=ON -DSB_BENCH=OFF -DSB_SANITIZE=ON >/dev/null
fi
cmake --build "$BUILD" -j "$JOBS" --target "${targets[@]}"

status=0
for target in "${targets[@]}"; do
    run="$BUILD/runs/$target"
    mkdir -p "$run/corpus" "$run/artifacts"
    seeds=()
    [ -d "$ROOT/tests/fuzz/corpus/$target" ] && seeds+=("$ROOT/tests/fuzz/corpus/$target")
    if [ -f "$ROOT/tests/fuzz/corpus/$target.seeds" ]; then
        while IFS= read -r line; do
            line="${line%%#*}"
            line="$(echo "$line" | xargs)"
            [ -n "$line" ] && [ -d "$ROOT/$line" ] && seeds+=("$ROOT/$line")
        done <"$ROOT/tests/fuzz/corpus/$target.seeds"
    fi
    echo "== $target: ${SECONDS_EACH}s, seeds: ${#seeds[@]} folder(s)"
    # The first folder collects new inputs; the seed folders are only read.
    if "$BUILD/tests/fuzz/$target" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$run/artifacts/" "$run/corpus" "${seeds[@]}" \
        >"$run/log.txt" 2>&1; then
        grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$run/log.txt" | tail -2 || true
    else
        echo "FAILED: $target (log: $run/log.txt, artifacts: $run/artifacts/)" >&2
        grep -E "ERROR|SUMMARY|Test unit written" "$run/log.txt" | head -5 >&2 || true
        status=1
    fi
done
exit $status
