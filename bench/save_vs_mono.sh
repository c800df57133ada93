#!/usr/bin/env bash
# Mono's BinaryFormatter and the game's own save path (GameSaveData -> bytes -> GameSaveData) in
# one sitting, on the same core, and the ratio of their round trips.
# Usage: bench/save_vs_mono.sh [BUILD_DIR]   (SB_BENCH_CORE picks the core, default 2)
# Needs mono-runtime and mono-mcs, the benchmarks built (SB_BENCH=ON) and ../shared/nrbf.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/release}"
core="${SB_BENCH_CORE:-2}"
nrbf="${NRBF_ROOT:-$root/../shared/nrbf}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mcs -nowarn:649,169,414 -optimize+ -target:library -out:"$work/SaveRef.dll" "$nrbf/peer/SaveRef.cs"
mcs -nowarn:649,169,414 -optimize+ -r:"$work/SaveRef.dll" -out:"$work/Bench.exe" "$nrbf/peer/Bench.cs"
date -u +"%Y-%m-%d %H:%M UTC, core $core"
(cd "$work" && taskset -c "$core" mono Bench.exe "$nrbf/vectors/full.dat" 20000 5) | tee "$work/mono.txt"
taskset -c "$core" "$build/bench/bench_GameSaveRecord" --benchmark_repetitions=9 \
    --benchmark_report_aggregates_only=true --benchmark_out="$work/ours.json" --benchmark_out_format=json |
    grep -E "median|^Bench|---"
python3 - "$work/mono.txt" "$work/ours.json" <<'PY'
import json, re, sys
mono = float(re.search(r"round trip \(serialize\+deserialize\):\s+median ([0-9.]+) us", open(sys.argv[1]).read()).group(1))
ours = {b["run_name"]: b["real_time"] for b in json.load(open(sys.argv[2]))["benchmarks"] if b.get("aggregate_name") == "median"}
for name in ("BM_GameSaveDataRoundTrip", "BM_GameSaveDataRoundTripCold", "BM_GameSaveDataRoundTripGeneral"):
    ns = ours[name]
    print(f"{name:34s} {ns / 1000:8.3f} us   {mono * 1000 / ns:7.0f} x Mono's {mono:.1f} us")
PY
