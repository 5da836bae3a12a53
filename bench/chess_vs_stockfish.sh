#!/usr/bin/env bash
# Runs the chess engine benchmark (which also times stockfish's "go perft" on
# the same positions) and prints our perft speed beside stockfish's.
# Usage: bench/chess_vs_stockfish.sh [build-folder]
set -euo pipefail
build="${1:-build}"
bin="$build/bench/bench_chess_engine"
[ -x "$bin" ] || { echo "build $bin first (make build)"; exit 1; }
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
"$bin" --benchmark_format=console --benchmark_out="$out" --benchmark_out_format=json >&2
python3 - "$out" <<'PY'
import json, sys
runs = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
print("\nperft nodes/s        ours          stockfish     ours/stockfish")
for pos in ("start_d5", "kiwipete_d4"):
    ours = runs.get("BM_Perft/" + pos, {}).get("nodes_per_s")
    sf = runs.get("BM_StockfishPerft/" + pos + "/real_time", {}).get("nodes_per_s")
    ratio = f"{ours / sf:.3f}" if ours and sf else "-"
    print(f"{pos:<16} {ours or 0:>13,.0f} {sf or 0:>13,.0f}     {ratio}")
print("\nsearch depth   ms/move (mean, worst)   nodes/s")
for d in range(1, 8):
    b = runs.get(f"BM_SearchDepth/{d}/real_time")
    if b:
        print(f"{d:>5}        {b['ms_per_move']:>9.2f} {b['worst_ms']:>9.2f}   {b['nodes_per_s']:>12,.0f}")
stop = runs.get("BM_StopLatency/iterations:50")
if stop:
    print(f"\nstop latency: mean {stop['real_time']:.0f} us, worst {stop['worst_ms']:.2f} ms")
PY
